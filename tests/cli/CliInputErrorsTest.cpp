#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::RunCli;

namespace {

// An 8x8 board with a Black man on (2,2) only.
const std::string kRows8 =
    "00000000/00000000/00000000/00000000/00000000/00200000/00000000/00000000";

// The label in what also becomes the test's name, so it has to be unique within the table.
struct BadInput {
    const char* what;
    std::vector<std::string> args;
    // A word the one-line message must contain to name what is wrong.
    std::string named;
};

// Names the case in failure messages.
std::ostream& operator<<(std::ostream& os, const BadInput& c) {
    return os << c.what;
}

class CliBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CliBadInput, RefusesWithOneLineAndStatusTwo) {
    const BadInput& c = GetParam();
    const auto run = RunCli(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // Fatal, because back() below is undefined on an empty string.
    ASSERT_FALSE(run.err.empty());
    // Exactly one newline, and the next check puts it at the end, so together they prove a single
    // complete line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // Whatever the input held, the line carries no control character but its end.
    EXPECT_EQ(std::count_if(run.err.begin(), run.err.end(),
                            [](char ch) {
                                // Where char is signed, a byte from 0x80 up would be negative and
                                // count as below 0x20; the cast keeps such bytes out of the count.
                                const auto b = static_cast<unsigned char>(ch);
                                return b < 0x20 || b == 0x7f;
                            }),
              1)
        << run.err;
}

// An 8x8 board (row notation) with `piece` on each of the given squares.
std::string Board8(const std::vector<std::pair<int, int>>& squares, char piece) {
    std::string rows = kRows8;
    // A row takes nine characters, eight digits and a slash, and the top row y = 7 comes first.
    // The man on (2,2) is therefore at (7 - 2) * 9 + 2 = 47, which is 9 * 5 + 2.
    rows[9 * 5 + 2] = '0';  // without kRows8's own man
    // Square (3,7) lands on index 3 and (4,0) on index 67. Both coordinates must lie in 0 to 7, as
    // nothing checks them: x = 8 would overwrite a slash.
    for (const auto& [x, y] : squares) rows[static_cast<std::size_t>((7 - y) * 9 + x)] = piece;
    return rows;
}

// The dark squares of rows y0 ... y1 of an 8x8 board.
std::vector<std::pair<int, int>> DarkSquares(int y0, int y1) {
    // A square is dark when x + y is even, so even rows start at x = 0 and odd rows at x = 1, four
    // squares to a row. Rows 0 to 3 give sixteen squares, more than the twelve pieces a side may
    // have.
    std::vector<std::pair<int, int>> squares;
    for (int y = y0; y <= y1; ++y)
        for (int x = y % 2; x < 8; x += 2) squares.emplace_back(x, y);
    return squares;
}

// Here index counts rows from the top, so 5 is the row y = 2 that holds the man. Exactly eight
// characters are replaced whatever the length of row, so a row of seven or nine digits changes
// that row's length and leaves the slashes in place.
std::string WithRow(int index, const std::string& row) {
    std::string rows = kRows8;
    rows.replace(static_cast<std::size_t>(index) * 9, 8, row);
    return rows;
}

const BadInput kBadInputs[] = {
    {"no subcommand", {}, "subcommand"},
    {"unknown subcommand", {"play"}, "play"},
    {"option before the subcommand", {"--size", "8", "moves"}, "--size"},
    {"unknown option", {"moves", "--colour", "red"}, "--colour"},
    {"stray argument", {"moves", "extra"}, "extra"},
    {"too few rows", {"moves", "--board", "00000000/00000000"}, "rows"},
    {"too many rows", {"moves", "--board", kRows8 + "/00000000"}, "rows"},
    {"row too short", {"moves", "--board", WithRow(3, "0000000")}, "digits"},
    {"row too long", {"moves", "--board", WithRow(3, "000000000")}, "digits"},
    {"digit above 4", {"moves", "--board", WithRow(5, "00500000")}, "0-4"},
    {"not a digit", {"moves", "--board", WithRow(5, "00b00000")}, "0-4"},
    {"piece on a light square", {"moves", "--board", WithRow(5, "01000000")}, "playable"},
    {"rows of another size", {"moves", "--size", "6", "--board", kRows8}, "rows"},
    {"size 7", {"moves", "--size", "7"}, "--size"},
    {"size 12", {"perft", "--depth", "1", "--size", "12"}, "--size"},
    {"size not a number", {"moves", "--size", "eight"}, "--size"},
    {"size without value", {"moves", "--size"}, "--size"},
    {"size twice", {"moves", "--size", "6", "--size", "8"}, "--size"},
    {"unknown rule flag", {"moves", "--rules", "captureMandatory,flyingQueen"}, "flyingQueen"},
    {"empty rule list", {"moves", "--rules", ""}, "--rules"},
    {"none among flags", {"moves", "--rules", "none,flyingKing"}, "none"},
    {"unknown side", {"moves", "--turn", "red"}, "--turn"},
    {"side in capitals", {"ai", "--level", "1", "--turn", "Black"}, "--turn"},
    {"negative depth", {"perft", "--depth", "-1"}, "--depth"},
    {"depth not a number", {"perft", "--depth", "two"}, "--depth"},
    {"depth missing", {"perft", "--divide"}, "--depth"},
    {"level above 3", {"ai", "--level", "4"}, "--level"},
    {"negative level", {"ai", "--level", "-1"}, "--level"},
    {"fractional level", {"ai", "--level", "1.5"}, "--level"},
    {"level missing", {"ai"}, "--level"},
    {"match without White level", {"match", "--black", "1"}, "--white"},
    {"match level above 3", {"match", "--black", "5", "--white", "1"}, "--black"},
    {"no games", {"match", "--black", "1", "--white", "1", "--games", "0"}, "--games"},
    {"turn limit not a number",
     {"match", "--black", "1", "--white", "1", "--max-turns", "x"},
     "--max-turns"},
    {"bad board in a match", {"match", "--black", "1", "--white", "1", "--board", "0/0"}, "rows"},
    // Bounded work.
    {"depth above 20", {"perft", "--depth", "21"}, "--depth: expects a whole number from 0 to 20"},
    {"huge depth", {"perft", "--depth", "1000"}, "from 0 to 20, got '1000'"},
    {"games above 10000",
     {"match", "--black", "0", "--white", "0", "--games", "10001"},
     "--games: expects a whole number from 1 to 10000"},
    // Words no command takes, named even when empty or unprintable.
    {"empty stray argument", {"perft", "--depth", "0", ""}, "perft: unexpected argument ''"},
    {"stray arguments", {"moves", "a", "b"}, "moves: unexpected arguments 'a', 'b'"},
    {"stray argument with an escape", {"moves", "\x1b[2J"}, "'\\x1b[2J'"},
    {"unknown option with a newline", {"moves", "--x\ny"}, "unknown option '--x\\x0ay'"},
    {"unknown subcommand with a bell", {"pl\ay"}, "'pl\\x07y'"},
    {"arguments after save show", {"save", "show", "a", "b"}, "save show: unexpected argument 'b'"},
    // After "--" every word is an argument, named by the command it was given to.
    {"options after the end of options",
     {"moves", "--", "--size", "6"},
     "checkers-cli: moves: unexpected arguments '--size', '6' (checkers-cli moves --help"},
    {"arguments after the end of options",
     {"save", "show", "--", "a", "b"},
     "checkers-cli: save show: unexpected argument 'b' ("},
    // The parser's own phrases, said as ours are.
    {"a switch given a value",
     {"perft", "--depth", "1", "--bulk=x"},
     "checkers-cli: --bulk: 'x' is not a value it takes"},
    {"pdn without a subcommand", {"pdn"}, "pdn: missing subcommand: use check or to-snapshot"},
    {"unknown pdn subcommand",
     {"pdn", "show"},
     "pdn: unknown subcommand 'show': use check or to-snapshot"},
    // save's own subcommands are listed.
    {"save without a subcommand",
     {"save"},
     "save: missing subcommand: use show, write-snapshot "
     "or write-stages"},
    {"unknown save subcommand",
     {"save", "load"},
     "save: unknown subcommand 'load': use show, "
     "write-snapshot or write-stages"},
    {"option before the save subcommand", {"save", "--file", "x"}, "save: unknown option '--file'"},
    {"save show without a file", {"save", "show"}, "save show: FILE is required"},
    {"save show of an empty name", {"save", "show", ""}, "save show: the file name is empty"},
    {"snapshot to an empty name",
     {"save", "write-snapshot", "", "--mode", "1", "--size", "8", "--time", "1", "--red", "0",
      "--black", "0"},
     "save write-snapshot: the file name is empty"},
    {"stages to an empty name",
     {"save", "write-stages", ""},
     "save write-stages: the file name is empty"},
    // Boards no game can reach.
    {"thirteen Black men",
     {"moves", "--board", Board8(DarkSquares(0, 3), '2')},
     "board square 0,0 holds one Black piece too many: a side has at most 12 men and kings on an "
     "8x8 board"},
    {"thirteen White pieces",
     {"moves", "--board", Board8(DarkSquares(3, 6), '3')},
     "board square 1,3 holds one White piece too many"},
    {"Black man on the crowning row",
     {"moves", "--board", Board8({{2, 2}, {3, 7}}, '2')},
     "board square 3,7 holds a Black man (2) on the top row"},
    {"White man on the crowning row",
     {"ai", "--level", "0", "--board", Board8({{4, 0}}, '1')},
     "board square 4,0 holds a White man (1) on the bottom row"},
    {"impossible board for a snapshot",
     {"save", "write-snapshot", "x.dat", "--mode", "1", "--size", "8", "--board",
      Board8({{1, 7}}, '2'), "--time", "1", "--red", "0", "--black", "0"},
     "board square 1,7"},
};

INSTANTIATE_TEST_SUITE_P(Table, CliBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "size 7" becomes "size_7". Two labels that differ only in
                             // punctuation would end up with the same name, which it refuses.
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(CliHelp, PrintsUsageAndSucceeds) {
    // Help is expected both before and after a subcommand, and on standard output, unlike the
    // refusals above.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"perft", "--help"}}) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    }
    // Help for a subcommand must list that subcommand's own options.
    EXPECT_NE(RunCli({"perft", "--help"}).out.find("--depth"), std::string::npos);
}

}  // namespace
