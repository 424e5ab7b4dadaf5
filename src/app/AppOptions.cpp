#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>

#include "base/PrintableText.h"

namespace {

// "540x960" → 540, 960; sizes from 90 × 160 (the window's smallest) to 16384.
bool parseWindow(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto whole = [](std::string_view s, int& out) {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && ptr == s.data() + s.size();
    };
    const std::string_view all(text);
    if (!whole(all.substr(0, x), width) || !whole(all.substr(x + 1), height)) return false;
    return width >= 90 && height >= 160 && width <= 16384 && height <= 16384;
}

// --frames: a whole number of frames, 1 or more.
CLI::Validator frameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long long value = 0;
            const char* last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            if (text.empty() || error != std::errc() || end != last || value < 1)
                return "expects a whole number of frames, 1 or more, got '" + text + "'";
            return {};
        },
        "N (1 or more)");
}

}  // namespace

AppOptions AppOptions::parse(int argc, const char* const* argv, std::optional<int>& exitCode,
                             std::string& message) {
    AppOptions o;
    CLI::App app{
        "Checkers: the game. You play the red pieces (the Black side) against the computer, "
        "which plays the black pieces (the White side); with two players, player one has the "
        "red pieces and player two the black ones."};
    app.set_version_flag("--version", "checkers " CHECKERS_VERSION,
                         "Print the program's name and version, then exit");
    std::string window;
    app.add_option("--data-dir", o.dataDir,
                   "Folder for preferences, saved games and the log (default: "
                   "$CHECKERS_DATA_DIR, else $XDG_DATA_HOME/checkers/data, else "
                   "~/.local/share/checkers/data)");
    app.add_option("--assets", o.assetsDir,
                   "Folder of the game's pictures and sounds (default: assets beside the program, "
                   "else ../share/checkers/assets from it)");
    app.add_option("--window", window, "Window size in points, WxH (default 540x960)");
    app.add_option("--frames", o.frames, "Quit cleanly after N frames")->check(frameCount());
    app.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG file");
    app.add_option("--input", o.inputScript,
                   "Play scripted input from FILE (lines like 'frame 30 click 270 480')");
    app.add_flag("--mute", o.mute, "No sound");
    app.add_option("--scene", o.scene, "Start the registered scene NAME instead of the splash");
    app.add_flag("--stats", o.stats, "Print frame-time figures on standard error at the end");
    app.add_flag("--verbose", o.verbose,
                 "Print every line of the log on standard error, not only warnings and errors "
                 "(the log file in the data folder has every line either way)");
    app.add_flag("--fixed-step", o.fixedStep, "Count every frame as 1/60 s (reproducible runs)");
    app.add_flag("--unpaced", o.unpaced, "Run frames back to back, without sleeping");
    app.add_option("--ai-seed", o.aiSeed,
                   "Seed the Easy computer's random choice with N (0-59) instead of the local "
                   "clock's seconds, so a scripted game plays the same every time")
        ->check(CLI::Range(0, 59));
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        exitCode = 0;
        message = e.what();
        return o;
    } catch (const CLI::ParseError& e) {
        exitCode = e.get_exit_code() == 0 ? 0 : 2;
        // What is echoed from the command line keeps its control characters escaped.
        message =
            e.get_exit_code() == 0 ? app.help() : "checkers: " + checkers::printable(e.what());
        return o;
    }
    if (app.count("--data-dir") > 0 && o.dataDir.empty()) {
        exitCode = 2;
        message =
            "checkers: --data-dir: the folder name is empty: give a folder, or leave the option "
            "out to use $CHECKERS_DATA_DIR or the usual place under the home folder";
        return o;
    }
    if (!window.empty() && !parseWindow(window, o.windowWidth, o.windowHeight)) {
        exitCode = 2;
        message = "checkers: --window wants WIDTHxHEIGHT, from 90x160 to 16384x16384, not '" +
                  checkers::printable(window) + "'";
    }
    return o;
}
