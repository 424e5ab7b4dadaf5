/*
 * Turns the command line into an AppOptions value, or into an exit code and a text to print. Each
 * option is bound straight to a field of that value, so one that isn't given keeps the field's
 * default. Small validators check the numbers while the CLI11 parser runs. The window size and an
 * empty data folder are checked after it, since they need more than one option's plain conversion.
 * Parser errors are reworded in the game's own style, and text echoed from the user is made
 * printable before it goes into a message.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "base/CommandLineText.h"
#include "base/PrintableText.h"
#include "platform/sdl/SdlBackend.h"

namespace {

// The largest window the game opens (see SdlBackendOptions::kLargestSide).
constexpr int kLargestSide = platform::SdlBackendOptions::kLargestSide;
std::string windowSizes() {
    // Used by both the help and the error text, so the two agree. The 90x160 here is written out
    // again in parseWindow's test; change them together.
    return "from 90x160 to " + std::to_string(kLargestSide) + "x" + std::to_string(kLargestSide);
}

// "540x960" → 540, 960; sizes from 90 × 160 (the window's smallest) to the largest.
bool parseWindow(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // from_chars skips no blanks and takes no plus sign, and the end check refuses leftovers:
    // "960x2" stops at the x and fails, as does an empty half.
    auto whole = [](std::string_view s, int& out) {
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && ptr == s.data() + s.size();
    };
    const std::string_view all(text);
    // The width is stored before the height is read, so "700x" fails with width already 700.
    // Callers must not use the sizes after false.
    if (!whole(all.substr(0, x), width) || !whole(all.substr(x + 1), height)) return false;
    // Both bounds are inclusive and each side has its own minimum: 160x90 is refused because its
    // height is under 160.
    return width >= 90 && height >= 160 && width <= kLargestSide && height <= kLargestSide;
}

// --frames: a whole number of frames, 1 or more.
CLI::Validator frameCount() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            long long value = 0;
            const char* last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            // A number too large for long long arrives as an error code, and "12a" leaves `end`
            // short of `last`; both are refused, as is 0, which in AppOptions means no frame
            // limit.
            if (text.empty() || error != std::errc() || end != last || value < 1)
                return "expects a whole number of frames, 1 or more, got '" + text + "'";
            // An empty string tells the parser that the value is accepted; any other text is the
            // error.
            return {};
        },
        "");
}

// A whole number from `min` to `max`, written plainly ("07" is seven).
CLI::Validator wholeNumberIn(int min, int max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            int value = 0;
            const char* last = text.data() + text.size();
            const auto [end, error] = std::from_chars(text.data(), last, value);
            if (text.empty() || error != std::errc() || end != last || value < min || value > max)
                return "expects a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got '" + text + "'";
            // The option parser would read a leading zero as octal.
            text = std::to_string(value);
            return {};
        },
        "");
}

// The help, broken to fit a terminal of 80 columns.
class WrappedHelp : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string name,
                          CLI::AppFormatMode mode) const override {
        return checkers::wrapHelp(CLI::Formatter::make_help(app, std::move(name), mode));
    }
};

// The words no option took: an unknown option, or arguments (everything after "--" is one),
// which the game takes none of.
std::string describeExtras(const CLI::App& app, int argc, const char* const* argv) {
    std::vector<std::string> words;
    // A bare "--" is only the mark that ends the options, so it is not reported as a word of its
    // own.
    for (std::string& word : app.remaining())
        if (word != "--") words.push_back(std::move(word));
    if (words.empty()) return {};
    const std::vector<std::string> arguments = checkers::wordsAfterMark(argc, argv);
    const std::string& first = words.front();
    // A word that starts with a dash but was typed after "--" is an argument, so it must not be
    // called an unknown option. Only the first leftover word decides which message is given.
    const bool afterMark = std::find(arguments.begin(), arguments.end(), first) != arguments.end();
    if (first.size() > 1 && first.front() == '-' && !afterMark)
        return "unknown option '" + first + "' (checkers --help lists the options)";
    std::string quoted;
    // Builds the list with its separators: a and b become 'a', 'b', and the message then says
    // "arguments" rather than "argument".
    for (const std::string& word : words) quoted += (quoted.empty() ? "'" : ", '") + word + "'";
    return std::string("unexpected argument") + (words.size() == 1 ? " " : "s ") + quoted +
           ": the game takes options only (checkers --help lists them)";
}

}  // namespace

AppOptions AppOptions::parse(int argc, const char* const* argv, std::optional<int>& exitCode,
                             std::string& message) {
    // Declared before the parser, which keeps references to these fields and writes through them
    // while parsing.
    AppOptions o;
    CLI::App app{
        "Checkers: the game. You play the red pieces (the Black side) against the computer, "
        "which plays the black pieces (the White side); with two players, player one has the "
        "red pieces and player two the black ones.",
        "checkers"};
    app.formatter(std::make_shared<WrappedHelp>());
    app.set_version_flag("--version", "checkers " CHECKERS_VERSION,
                         "Print the program's name and version, then exit");
    std::string window;
    app.add_option("--data-dir", o.dataDir,
                   "Folder for preferences, saved games and the log (default: "
                   "$CHECKERS_DATA_DIR, else $XDG_DATA_HOME/checkers/data, else "
                   "~/.local/share/checkers/data)")
        ->type_name("DIR");
    app.add_option("--assets", o.assetsDir,
                   "Folder of the game's pictures and sounds (default: assets beside the program, "
                   "else ../share/checkers/assets from it)")
        ->type_name("DIR");
    app.add_option("--window", window,
                   "Window size in points, WxH, " + windowSizes() + " (default 540x960)")
        ->type_name("WxH");
    app.add_option("--frames", o.frames, "Quit cleanly after N frames (1 or more)")
        ->check(frameCount())
        ->type_name("N");
    app.add_option("--screenshot", o.screenshot, "Save the last frame as a PNG file")
        ->type_name("FILE");
    app.add_option("--input", o.inputScript,
                   "Play scripted input from FILE (lines like 'frame 30 click 270 480')")
        ->type_name("FILE");
    app.add_flag("--mute", o.mute, "No sound");
    // The name is not checked here; CheckersApp::run compares it with the registered scenes before
    // a window opens.
    app.add_option("--scene", o.scene, "Start the registered scene NAME instead of the splash")
        ->type_name("NAME");
    app.add_flag("--stats", o.stats, "Print frame-time figures on standard error at the end");
    app.add_flag("--verbose", o.verbose,
                 "Print every line of the log on standard error, not only warnings and errors "
                 "(the log file in the data folder has every line either way)");
    app.add_flag("--fixed-step", o.fixedStep, "Count every frame as 1/60 s (reproducible runs)");
    app.add_flag("--unpaced", o.unpaced, "Run frames back to back, without sleeping");
    // The default of -1 lies outside the accepted range, so it can only mean that the option was
    // not given.
    app.add_option("--ai-seed", o.aiSeed,
                   "Seed the Easy computer's random choice with N (0-59) instead of the local "
                   "clock's seconds, so a scripted game plays the same every time")
        ->check(wholeNumberIn(0, 59))
        ->type_name("N");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForVersion& e) {
        // This handler has to stand before the ParseError one, which is a base class of
        // CallForVersion and would otherwise catch it and print the help.
        exitCode = 0;
        message = e.what();
        return o;
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as an exception, with code 0. The library's various
        // error codes all become 2.
        exitCode = e.get_exit_code() == 0 ? 0 : 2;
        if (e.get_exit_code() == 0) {
            message = app.help();
            return o;
        }
        std::string why;
        if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr)
            why = describeExtras(app, argc, argv);
        // Covers every other parser error, and leftovers for which describeExtras found no word to
        // name.
        if (why.empty()) why = checkers::plainParserMessage(e.what());
        // What is echoed from the command line keeps its control characters escaped.
        message = "checkers: " + checkers::printable(why);
        return o;
    }
    // An empty dataDir otherwise stands for the option left out, so the count is what tells an
    // explicitly empty name from no option at all.
    if (app.count("--data-dir") > 0 && o.dataDir.empty()) {
        exitCode = 2;
        message =
            "checkers: --data-dir: the folder name is empty: give a folder, or leave the option "
            "out to use $CHECKERS_DATA_DIR or the usual place under the home folder";
        return o;
    }
    // The sizes go directly into the result. On failure one of them may already have changed, but
    // the exit code tells the caller not to start.
    if (!window.empty() && !parseWindow(window, o.windowWidth, o.windowHeight)) {
        exitCode = 2;
        message = "checkers: --window wants WIDTHxHEIGHT, " + windowSizes() + ", not '" +
                  checkers::printable(window) + "'";
    }
    return o;
}
