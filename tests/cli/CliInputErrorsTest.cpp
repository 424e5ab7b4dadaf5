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
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
}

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
};

INSTANTIATE_TEST_SUITE_P(Table, CliBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(CliHelp, PrintsUsageAndSucceeds) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"perft", "--help"}}) {
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
    }
    EXPECT_NE(RunCli({"perft", "--help"}).out.find("--depth"), std::string::npos);
}

}  // namespace
