/*
 * Reads a text script of timed input actions and feeds them to the window's input as if a person
 * had made them. Loading reads a file of limited size and hands its text to the parser, which
 * checks it line by line, stops at the first mistake, and sorts the actions by frame. Playing is
 * then a single walk through that sorted list: a stored position moves forward as frames are
 * reached, so an action is delivered once. Callers should therefore pass frame numbers that do not
 * go backwards.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "base/OutsideFile.h"
#include "platform/sdl/WindowInput.h"

namespace {

using Kind = InputScript::Action::Kind;

// Script fingers get system ids of their own, far from any real touch screen's.
constexpr std::int64_t kScriptFingerBase = std::int64_t{1} << 40;

// The words are views into the line, so the script's text must outlive them. Counting '\r' as a
// blank lets files with Windows line ends parse the same way.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// Succeeds only if the whole word is a number: for "12x" reading stops at the x, short of the end,
// and the word is refused. Values too large for T fail through ec.
template <typename T>
bool number(std::string_view word, T& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    if constexpr (std::is_floating_point_v<T>) {
        // "nan" and "inf" read as numbers, but no window point is one.
        if (!std::isfinite(out)) return false;
    }
    return ec == std::errc() && ptr == end;
}

// Which arguments follow the action's name: a finger number, then X and Y. The parser derives the
// expected word count from it.
struct Shape {
    Kind kind;
    bool finger;
    bool point;
};

const std::unordered_map<std::string_view, Shape>& shapes() {
    // Built on the first call and kept. The keys are views of string literals, which last as long
    // as the program.
    static const std::unordered_map<std::string_view, Shape> table{
        {"click", {Kind::Click, false, true}},
        {"mouse-down", {Kind::MouseDown, false, true}},
        {"mouse-up", {Kind::MouseUp, false, true}},
        {"mouse-move", {Kind::MouseMove, false, true}},
        {"tap", {Kind::Tap, false, true}},
        {"touch-down", {Kind::TouchDown, true, true}},
        {"touch-move", {Kind::TouchMove, true, true}},
        {"touch-up", {Kind::TouchUp, true, true}},
        {"quit", {Kind::Quit, false, false}},
    };
    return table;
}

// The names a script gives keys.
struct KeyName {
    platform::Key key;
    bool shift;
    // Turns the entry into a Back action, which play sends without looking at the key, so the
    // Enter stored with it has no effect.
    bool back;
};

const std::unordered_map<std::string_view, KeyName>& keys() {
    using platform::Key;
    static const std::unordered_map<std::string_view, KeyName> table{
        {"back", {Key::Enter, false, true}},    {"left", {Key::Left, false, false}},
        {"right", {Key::Right, false, false}},  {"up", {Key::Up, false, false}},
        {"down", {Key::Down, false, false}},    {"enter", {Key::Enter, false, false}},
        {"space", {Key::Space, false, false}},  {"tab", {Key::Tab, false, false}},
        {"shift-tab", {Key::Tab, true, false}}, {"u", {Key::U, false, false}},
        {"h", {Key::H, false, false}},
    };
    return table;
}

}  // namespace

std::optional<InputScript> InputScript::parse(std::string_view text, std::string* error) {
    InputScript script;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) -> std::optional<InputScript> {
        if (error != nullptr) *error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    std::size_t start = 0;
    // The test is <= so that a last line without a newline is read, and empty text gives one blank
    // line and thus an empty script. At the last line end is text.size(), so start becomes one
    // more and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const auto words = wordsOf(line);
        if (words.empty() || words[0].front() == '#') continue;

        Action a;
        a.line = lineNumber;
        // The word count is tested before words[1] is read, and guards words[2] below as well.
        if (words[0] != "frame" || words.size() < 3 || !number(words[1], a.frame) || a.frame < 1)
            return fail("expected 'frame N ACTION ...' with N from 1");
        const std::string_view verb = words[2];
        std::size_t argc = 3;
        if (verb == "key") {
            // A missing or extra word ends up as "not found" too, so one message answers both
            // mistakes.
            const auto key = words.size() == 4 ? keys().find(words[3]) : keys().end();
            if (key == keys().end())
                return fail(
                    "the keys are back, left, right, up, down, enter, space, tab, "
                    "shift-tab, u and h");
            a.kind = key->second.back ? Kind::Back : Kind::Key;
            a.key = key->second.key;
            a.shift = key->second.shift;
            argc = 4;
        } else {
            auto it = shapes().find(verb);
            if (it == shapes().end()) return fail("unknown action '" + std::string(verb) + "'");
            const Shape shape = it->second;
            a.kind = shape.kind;
            // The three fixed words are "frame", N and the action. "frame 5 touch-down 1 270 480"
            // needs 3 + 1 + 2 = 6, "frame 9 quit" needs 3.
            const std::size_t wanted = 3 + (shape.finger ? 1 : 0) + (shape.point ? 2 : 0);
            if (words.size() != wanted)
                return fail("'" + std::string(verb) + "' takes " +
                            (shape.finger ? "a finger and " : "") +
                            (shape.point ? "X Y" : "nothing"));
            // Reading the finger moves argc on by one, so X and Y are found at words 4 and 5 after
            // a finger and at 3 and 4 without one.
            if (shape.finger && !number(words[argc++], a.finger))
                return fail("the finger must be a whole number");
            if (shape.point && (!number(words[argc], a.at.x) || !number(words[argc + 1], a.at.y)))
                return fail("X and Y must be numbers such as 270 or 480.5 (not nan or inf)");
            argc = wanted;
        }
        if (words.size() != argc) return fail("too many words");
        script.actions_.push_back(a);
    }
    // Stable, so actions of the same frame keep the order they were written in; a mouse-down and
    // mouse-up on one frame must not swap. Play relies on the ascending frames.
    std::stable_sort(script.actions_.begin(), script.actions_.end(),
                     [](const Action& p, const Action& q) { return p.frame < q.frame; });
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& file, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::optional<InputScript> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    // Not blocking: a pipe with no writer must not hang the start.
    auto opened = checkers::openForReading(file);
    if (!opened && opened.error().absent()) return refuse("cannot read " + file + ": no such file");
    if (!opened) return refuse(opened.error().message);
    if (opened->size > kLargestFile)
        return refuse(file + " holds " + std::to_string(opened->size) +
                      " bytes: a script may hold at most " + std::to_string(kLargestFile));
    // Read one byte past the limit, so that a file growing meanwhile is caught too.
    auto text = checkers::readToEnd<std::string>(*opened, file, kLargestFile + 1);
    if (!text) return refuse(text.error().message);
    if (text->size() > kLargestFile)
        return refuse(file + " holds more than " + std::to_string(kLargestFile) +
                      " bytes: a script may hold at most " + std::to_string(kLargestFile));
    std::string why;
    auto script = parse(*text, &why);
    if (!script && error != nullptr) *error = file + ": " + why;
    return script;
}

// Returns true on the call in which a quit action was played. The loop does not stop there, so
// other actions already due are still delivered first.
bool InputScript::play(std::int64_t frame, platform::WindowInput& input) {
    bool quit = false;
    // Actions of frames that were skipped (a script started late) play now, in order.
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        const Action& a = actions_[next_++];
        const std::int64_t finger = kScriptFingerBase + a.finger;
        switch (a.kind) {
            // Press and release go in together, within one call; a script that wants a held button
            // uses mouse-down and mouse-up on different frames.
            case Kind::Click:
                input.mouseDown(a.at);
                input.mouseUp(a.at);
                break;
            case Kind::MouseDown:
                input.mouseDown(a.at);
                break;
            case Kind::MouseUp:
                input.mouseUp(a.at);
                break;
            case Kind::MouseMove:
                input.mouseMove(a.at);
                break;
            case Kind::Tap:
                // Uses the id just below those of fingers numbered from 0, so a tap does not
                // disturb a finger the script is holding down.
                input.fingerDown(kScriptFingerBase - 1, a.at);
                input.fingerUp(kScriptFingerBase - 1, a.at);
                break;
            case Kind::TouchDown:
                input.fingerDown(finger, a.at);
                break;
            case Kind::TouchMove:
                input.fingerMove(finger, a.at);
                break;
            case Kind::TouchUp:
                input.fingerUp(finger, a.at);
                break;
            case Kind::Back:
                input.back();
                break;
            case Kind::Key:
                input.key(a.key, a.shift);
                break;
            case Kind::Quit:
                quit = true;
                break;
        }
    }
    return quit;
}
