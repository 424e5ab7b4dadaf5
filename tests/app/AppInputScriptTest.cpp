/*
 * Checks the text scripts that feed input to the program, from reading their lines to what a game
 * frame sees of them. Parsing is judged by the resulting action list, or by the message left in
 * `why` when a line is refused. Playing goes through a fixture that owns one WindowInput: each
 * frame() call lets the script push its events in, then reads them out as a fresh InputState.
 * Because that WindowInput lasts for the whole test, a press or a finger carries over between
 * calls, so they run in rising frame order. Loading is tried on real files and on things that are
 * not regular files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "platform/input/InputState.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/WindowInput.h"

using namespace platform;

namespace {

using Kind = InputScript::Action::Kind;

TEST(AppInputScriptTest, ReadsEveryActionAndPlaysThemInFrameOrder) {
    std::string why;
    // Twelve lines, of which the comment and the blank one give no action, leave the ten counted
    // below. The CRLF ending, the stray spaces and the frame 40 line ahead of the frame 30 ones
    // must do no harm.
    auto script = InputScript::parse(
        "# a comment\n"
        "\n"
        "frame 40 key back\n"
        "frame 30 click 270 480\r\n"
        "  frame 30   tap 10.5 20  \n"
        "frame 50 touch-down 3 100 200\n"
        "frame 52 touch-move 3 110 210\n"
        "frame 55 touch-up 3 110 210\n"
        "frame 60 mouse-down 1 2\n"
        "frame 61 mouse-move 3 4\n"
        "frame 62 mouse-up 5 6\n"
        "frame 90 quit\n",
        &why);
    ASSERT_TRUE(script) << why;
    const auto& a = script->actions();
    ASSERT_EQ(a.size(), 10u);
    // Sorted by frame; lines of one frame keep their order.
    EXPECT_EQ(a[0].kind, Kind::Click);
    EXPECT_EQ(a[0].frame, 30);
    EXPECT_EQ(a[0].at, (Vec2{270, 480}));
    EXPECT_EQ(a[1].kind, Kind::Tap);
    EXPECT_EQ(a[1].at, (Vec2{10.5f, 20}));
    EXPECT_EQ(a[2].kind, Kind::Back);
    EXPECT_EQ(a[3].kind, Kind::TouchDown);
    EXPECT_EQ(a[3].finger, 3);
    // Lines count from 1 in the text as written, comment and blank included, so sorting by frame
    // does not change them.
    EXPECT_EQ(a[3].line, 6);
    EXPECT_EQ(a[9].kind, Kind::Quit);
}

TEST(AppInputScriptTest, BadLinesAreRejectedWithTheirLineNumber) {
    struct Case {
        const char* text;
        // Only the start of the expected message, so a case may stop short of the full wording.
        const char* error;
    };
    const Case cases[] = {
        {"click 1 2", "line 1: expected 'frame N ACTION ...'"},
        {"frame 0 click 1 2", "line 1: expected 'frame N ACTION ...' with N from 1"},
        {"frame x click 1 2", "line 1: expected"},
        {"\nframe 3 jump 1 2", "line 2: unknown action 'jump'"},
        {"frame 3 click 1", "line 1: 'click' takes X Y"},
        {"frame 3 click 1 2 3", "line 1: 'click' takes X Y"},
        {"frame 3 touch-down 1 2", "line 1: 'touch-down' takes a finger and X Y"},
        {"frame 3 touch-down a 1 2", "line 1: the finger must be a whole number"},
        {"frame 3 click 1 y", "line 1: X and Y must be numbers"},
        // Numbers to from_chars, but no point of a window.
        {"frame 3 click nan 2", "line 1: X and Y must be numbers"},
        {"frame 3 click 1 inf", "line 1: X and Y must be numbers"},
        {"frame 3 mouse-move -infinity 2", "line 1: X and Y must be numbers"},
        {"frame 3 touch-down 1 NAN 2", "line 1: X and Y must be numbers"},
        {"frame 3 key escape", "line 1: the keys are back, left, right, up, down, enter"},
        {"frame 3 key", "line 1: the keys are back"},
        {"frame 3 key left right", "line 1: the keys are back"},
        {"frame 3 quit now", "line 1: 'quit' takes nothing"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so that a message from the one before cannot satisfy the check.
        std::string why;
        EXPECT_FALSE(InputScript::parse(c.text, &why)) << c.text;
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test.
        EXPECT_EQ(why.rfind(c.error, 0), 0u) << c.text << " gave: " << why;
    }
    std::string why;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", &why));
    EXPECT_NE(why.find("/nonexistent/script.txt"), std::string::npos);
}

// What the game sees over a few frames when a script plays through a window of exactly
// the game's shape (window points = screen pixels, y flipped).
class AppInputScriptPlayTest : public ::testing::Test {
protected:
    AppInputScriptPlayTest() { input.setMapping(Letterbox::fit(540, 960), 540, 960); }

    // One frame: the script's actions for it, then the frame's input.
    InputState frame(InputScript& script, std::int64_t n, bool* quit = nullptr) {
        // The script must play before fillFrame, or its events would miss the frame they were
        // written for.
        const bool q = script.play(n, input);
        if (quit != nullptr) *quit = q;
        InputState state;
        input.fillFrame(state);
        return state;
    }

    WindowInput input;
};

TEST_F(AppInputScriptPlayTest, AClickShowsDownInItsFrameAndUpInTheNext) {
    auto script = InputScript::parse("frame 2 click 270 480\nframe 4 quit\n");
    ASSERT_TRUE(script);
    EXPECT_FALSE(frame(*script, 1).mouseDown());
    const InputState down = frame(*script, 2);
    EXPECT_TRUE(down.mouseDown());
    // The height is flipped, but 480 is the middle of 960 and stays 480.
    EXPECT_EQ(down.mousePosition(), (Vec2{270, 480}));
    // Frame 3 has no line of its own: the release comes from the click of frame 2.
    EXPECT_TRUE(frame(*script, 3).mouseUp());
    bool quit = false;
    frame(*script, 4, &quit);
    EXPECT_TRUE(quit);
}

TEST_F(AppInputScriptPlayTest, ScriptedFingersGoThroughEveryTouchPhase) {
    auto script = InputScript::parse(
        "frame 1 touch-down 7 100 160\n"
        "frame 3 touch-move 7 120 260\n"
        "frame 4 touch-up 7 120 260\n");
    ASSERT_TRUE(script);
    std::vector<TouchPhase> phases;
    std::vector<Vec2> where;
    // Frame 2 has no line, so the resting finger reports Stationary; by frame 5 it has gone, which
    // leaves four phases from five frames.
    for (int n = 1; n <= 5; ++n) {
        const InputState s = frame(*script, n);
        for (const Touch& t : s.touches()) {
            phases.push_back(t.phase);
            where.push_back(t.position);
            EXPECT_EQ(t.fingerId, 0) << "the game numbers fingers from 0";
        }
    }
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                               TouchPhase::Moved, TouchPhase::Ended}));
    // Script heights run from the top and the game's from the bottom: 960 - 160 = 800, and 960 -
    // 260 = 700 for the move.
    EXPECT_EQ(where[0], (Vec2{100, 800}));
    EXPECT_EQ(where[2], (Vec2{120, 700}));
}

TEST_F(AppInputScriptPlayTest, ActionsOfFramesAlreadyPassedPlayAtOnce) {
    auto script = InputScript::parse("frame 2 key back\n");
    ASSERT_TRUE(script);
    // The first call is already at frame 5, so the line for frame 2 is overdue; the next call
    // shows that it plays once only.
    EXPECT_TRUE(frame(*script, 5).backPressed());
    EXPECT_FALSE(frame(*script, 6).backPressed());
}

}  // namespace

// A script file is read only when it is a regular file of at most 1 MB: a device or a pipe
// would be read for ever, a huge file into memory.
TEST(AppInputScriptLoadTest, OnlyARegularFileOfAtMostOneMegabyteIsRead) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("checkers-script-load-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string line = "frame 1 click 1 2\n";
    // Writes a file of exactly `size` bytes: as many whole lines as fit, then '#' padding that
    // reads as a comment and adds no action. At the limit, 58254 lines of 18 bytes make 1048572,
    // and four '#' fill the rest.
    auto writeOfSize = [&](const std::string& name, std::size_t size) {
        std::string text;
        while (text.size() + line.size() <= size) text += line;
        text.append(size - text.size(), '#');
        std::ofstream((dir / name).string(), std::ios::binary) << text;
        return (dir / name).string();
    };
    const std::string atLimit = writeOfSize("limit.txt", InputScript::kLargestFile);
    const std::string overLimit = writeOfSize("over.txt", InputScript::kLargestFile + 1);
    const std::string fifo = (dir / "fifo").string();
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang: its kind
    // has to be found out before it is opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    std::string why;
    const auto read = InputScript::load(atLimit, &why);
    ASSERT_TRUE(read) << why;
    // The whole division drops the padding and gives 58254, which shows that the limit itself is
    // allowed and the file is read to its end.
    EXPECT_EQ(read->actions().size(), InputScript::kLargestFile / line.size());

    struct Refused {
        std::string file;
        const char* message;
    };
    const Refused refused[] = {
        {overLimit, "holds 1048577 bytes: a script may hold at most 1048576"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {fifo, "is not a regular file"},
        {dir.string(), "is not a regular file"},
    };
    for (const Refused& r : refused) {
        // Emptied so that each refusal has to write its own message.
        why.clear();
        EXPECT_FALSE(InputScript::load(r.file, &why)) << r.file;
        EXPECT_NE(why.find(r.message), std::string::npos) << r.file << ": " << why;
    }
    std::filesystem::remove_all(dir);
}

namespace {

TEST_F(AppInputScriptPlayTest, KeysPlayOneAFrameInOrderWithShiftForShiftTab) {
    std::string why;
    auto script = InputScript::parse(
        "frame 2 key left\nframe 2 key right\nframe 2 key up\nframe 2 key down\n"
        "frame 2 key enter\nframe 2 key space\nframe 2 key tab\nframe 2 key shift-tab\n"
        "frame 2 key u\nframe 2 key h\nframe 2 key back\n",
        &why);
    ASSERT_TRUE(script) << why;
    ASSERT_EQ(script->actions().size(), 11u);
    EXPECT_EQ(script->actions()[10].kind, Kind::Back);
    EXPECT_EQ(script->actions()[0].kind, Kind::Key);

    // Ten keys from eleven lines, as back is not among them; shift-tab arrives as Tab with the
    // shift flag set.
    const std::vector<std::pair<Key, bool>> expected{
        {Key::Left, false},  {Key::Right, false}, {Key::Up, false},  {Key::Down, false},
        {Key::Enter, false}, {Key::Space, false}, {Key::Tab, false}, {Key::Tab, true},
        {Key::U, false},     {Key::H, false}};
    // The back key has a queue of its own and shows in the first frame, beside the first key.
    InputState first = frame(*script, 2);
    EXPECT_TRUE(first.backPressed());
    std::vector<std::pair<Key, bool>> seen;
    for (const KeyPress& k : first.keyPresses()) seen.emplace_back(k.key, k.shift);
    // The nine keys left after frame 2 need frames 3 to 11; the three frames beyond would reveal a
    // key played twice.
    for (std::int64_t f = 3; f < 3 + 12; ++f) {
        const InputState s = frame(*script, f);
        EXPECT_FALSE(s.backPressed());
        EXPECT_LE(s.keyPresses().size(), 1u) << "one key a frame";
        for (const KeyPress& k : s.keyPresses()) seen.emplace_back(k.key, k.shift);
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
