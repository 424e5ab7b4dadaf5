// The window's size: asked for on the command line within what the game opens, and never
// grown past its largest by a resize.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "platform/core/Log.h"
#include "platform/objects/World.h"
#include "platform/sdl/SdlBackend.h"

namespace {

struct Parsed {
    AppOptions options;
    std::optional<int> exitCode;
    std::string message;
};

Parsed parse(std::vector<std::string> args) {
    args.insert(args.begin(), "checkers");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    Parsed p;
    p.options =
        AppOptions::parse(static_cast<int>(argv.size()), argv.data(), p.exitCode, p.message);
    return p;
}

// From 90 x 160 up to 3840 on each side, where the game's memory stays under about 256 MB;
// --help says so.
TEST(AppWindowSizeTest, TheCommandLineAsksForAWindowTheGameOpens) {
    struct Case {
        const char* size;
        bool taken;
    };
    const Case cases[] = {
        {"90x160", true},  {"3840x3840", true}, {"2160x3840", true}, {"89x160", false},
        {"90x159", false}, {"3841x960", false}, {"540x3841", false}, {"16384x16384", false},
    };
    for (const Case& c : cases) {
        const Parsed p = parse({"--window", c.size});
        EXPECT_EQ(!p.exitCode.has_value(), c.taken) << c.size << ": " << p.message;
        if (c.taken) {
            EXPECT_EQ(std::to_string(p.options.windowWidth) + "x" +
                          std::to_string(p.options.windowHeight),
                      c.size);
        } else {
            EXPECT_EQ(p.exitCode, 2) << c.size;
            EXPECT_NE(p.message.find("from 90x160 to 3840x3840"), std::string::npos) << p.message;
        }
    }
    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The help is broken at 80 columns: the words may stand on two lines.
    std::string words;
    for (const char c : help.message) {
        const bool space = c == ' ' || c == '\n';
        if (!space || (!words.empty() && words.back() != ' ')) words += space ? ' ' : c;
    }
    EXPECT_NE(words.find("from 90x160 to 3840x3840"), std::string::npos) << help.message;
}

// A window dragged (or asked) larger than the largest stops there, and so does the game's
// picture in it.
TEST(AppWindowSizeTest, AResizeStopsAtTheLargestWindow) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::SdlBackendOptions o;
    o.windowWidth = 20000;
    o.windowHeight = 500;
    o.paced = false;
    o.mute = true;
    o.logSink = [](platform::Log::Level, const std::string&) {};
    auto backend = std::make_unique<platform::SdlBackend>(o);
    backend->frame();
    EXPECT_EQ(backend->letterbox().outputWidth, 3840);
    EXPECT_EQ(backend->letterbox().outputHeight, 500);
    backend->resizeWindow(9000, 16000);
    backend->frame();
    EXPECT_EQ(backend->letterbox().outputWidth, 3840);
    EXPECT_EQ(backend->letterbox().outputHeight, 3840);
    EXPECT_EQ(backend->world().screen().height, 3840);
    EXPECT_EQ(backend->world().screen().width, 2160);
}

}  // namespace
