// checkers-cli why: the reason for the last press, as the board gives it, and the refusals
// of presses that are not squares of the board.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::RunCli;

namespace {

// Runs the command-line program's `why` command as a separate process and checks what it prints
// and its exit status. A table pairs options with the answer expected for the last press; each row
// becomes a test that demands status 0, an empty error stream and exactly that answer. Input that
// is no usable press or board is tried in one looped test, which demands status 2, no output and a
// single error line. An answer such as "this piece has no move" therefore still counts as success.
struct WhyCase {
    const char* what;
    std::vector<std::string> options;
    std::string answer;
};

// GoogleTest prints a parameter through this operator, which it finds because it shares WhyCase's
// namespace; otherwise it would dump the struct's bytes.
std::ostream& operator<<(std::ostream& os, const WhyCase& c) {
    return os << c.what;
}

// Black men on (2,2) and (6,2); the man on (2,2) can take the White man on (3,3).
const std::string kOneCapture =
    "00000000/00000000/00000000/00000000/00010000/00200020/00000000/00000000";
// The Black man on (2,2) takes (3,3), then (5,5) or (3,5).
const std::string kBranching =
    "00000000/00000000/00010100/00000000/00010000/00200000/00000000/00000000";
// 6 x 6: a Black man on (2,2) with a White man behind it on (1,1).
const std::string kManBehind6 = "000000/000000/000000/002000/010000/000000";
// 10 x 10: a Black king on (2,2) alone.
const std::string kKing10 =
    "0000000000/0000000000/0000000000/0000000000/0000000000/0000000000/0000000000/"
    "0040000000/0000000000/0000000000";

// The boards above are copied in here during start-up, so they must stay defined before this
// table. Their rows run from the highest y down: in kOneCapture the fifth group is y = 3, and its
// '1' at index 3 is the man on (3,3). Some rows share a board and presses and differ only in
// `--rules`, so the rule alone changes the answer.
const WhyCase kCases[] = {
    {"a piece of the start that can move", {"--press", "2,2"}, "legal"},
    {"a step of the start", {"--press", "2,2", "--press", "3,3"}, "legal"},
    {"an empty square", {"--press", "3,3"}, "that square is empty"},
    {"the other side's piece", {"--press", "1,5"}, "that piece belongs to the other side"},
    {"White to move presses its own piece", {"--turn", "white", "--press", "1,5"}, "legal"},
    {"a piece shut in behind its own men", {"--press", "1,1"}, "this piece has no move"},
    {"the computer is to move", {"--press", "2,2", "--computer"}, "it is the computer's turn"},
    {"a step while a capture is compulsory",
     {"--board", kOneCapture, "--press", "6,2"},
     "a capture is compulsory: the piece on 2,2 can take"},
    {"a landing halfway through a capture",
     {"--board", kBranching, "--press", "2,2", "--press", "4,4"},
     "legal"},
    {"a step, captures optional",
     {"--board", kOneCapture, "--rules", "captureBackward,flyingKing", "--press", "6,2"},
     "legal"},
    {"a capture backward, allowed",
     {"--size", "6", "--board", kManBehind6, "--press", "2,2", "--press", "0,0"},
     "legal"},
    {"a capture backward, not allowed",
     {"--size", "6", "--board", kManBehind6, "--rules", "captureMandatory", "--press", "2,2",
      "--press", "0,0"},
     "this man moves forward only"},
    {"a flying king far along its diagonal",
     {"--size", "10", "--board", kKing10, "--press", "2,2", "--press", "6,6"},
     "legal"},
    {"a short king far along its diagonal",
     {"--size", "10", "--board", kKing10, "--rules", "captureMandatory", "--press", "2,2",
      "--press", "6,6"},
     "that square is not on the piece's path"},
};

class CliWhy : public ::testing::TestWithParam<WhyCase> {};

TEST_P(CliWhy, PrintsTheReasonForTheLastPress) {
    std::vector<std::string> args{"why"};
    // The order of the options matters: the first `--press` picks the piece, the second its
    // target.
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const auto run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, GetParam().answer + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, CliWhy, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WhyCase>& info) {
                             std::string name = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // names must be unique, so two `what` texts may not differ in
                             // punctuation alone. "a capture backward, allowed" becomes
                             // "a_capture_backward__allowed". The cast keeps negative char values
                             // out of isalnum, where they are undefined.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

struct BadPress {
    const char* what;
    std::vector<std::string> options;
    // Only the start of the expected error line; the bad board's row stops after "--board: " and
    // leaves the detail open.
    std::string message;
};

TEST(CliWhy, RefusesPressesThatAreNoSquareOfTheBoard) {
    const BadPress cases[] = {
        {"no press", {}, "checkers-cli: why: --press is required"},
        {"not a square",
         {"--press", "2-2"},
         "checkers-cli: why: --press: '2-2' is not a square X,Y"},
        {"a missing number",
         {"--press", ",2"},
         "checkers-cli: why: --press: ',2' is not a square X,Y"},
        {"a negative number",
         {"--press", "-1,2"},
         "checkers-cli: why: --press: '-1,2' is not a square X,Y"},
        {"off a 6 x 6 board",
         {"--size", "6", "--press", "6,0"},
         "checkers-cli: why: --press: 6,0 is off the board: X and Y go from 0 to 5"},
        {"three presses",
         {"--press", "2,2", "--press", "3,3", "--press", "4,4"},
         "checkers-cli: why: --press: at most two presses (a piece, then a square), got 3"},
        {"a bad board", {"--board", "0", "--press", "2,2"}, "checkers-cli: --board: "},
    };
    for (const BadPress& c : cases) {
        std::vector<std::string> args{"why"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_EQ(run.out, "") << c.what;
        // Searching backwards from position 0 can match only at the start, so 0 means the prefix
        // is there.
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << c.what << ": " << run.err;
        // The first newline must also be the last character. On empty text both sides are npos and
        // agree, so the prefix check above is what catches silence.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << c.what << ": one line";
    }
}

}  // namespace
