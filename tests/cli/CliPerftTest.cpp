#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

// A Black man on (2,2) with two ways to capture twice (see the moves tests).
const std::string kFork = "00000000/00000000/00010100/00000000/00010000/00200000/00000000/00000000";
// A Black man on (0,0) shut in by White men on (1,1) and (2,2).
const std::string kBlocked =
    "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000";

struct PerftCase {
    const char* what;
    std::vector<std::string> options;
    int depth;
    std::uint64_t total;
};

// Names the case in failure messages.
std::ostream& operator<<(std::ostream& os, const PerftCase& c) {
    return os << c.what;
}

// English draughts from the 8x8 start: men capture forward only, kings step one square,
// captures are compulsory.
const std::vector<std::string> kEnglish{"--rules", "captureMandatory"};

const PerftCase kCases[] = {
    {"english 1", kEnglish, 1, 7},
    {"english 2", kEnglish, 2, 49},
    {"english 3", kEnglish, 3, 302},
    {"english 4", kEnglish, 4, 1469},
    {"english 5", kEnglish, 5, 7361},
    {"depth 0 counts the position itself", kEnglish, 0, 1},
    {"a side without a turn counts nothing", {"--board", kBlocked}, 3, 0},
    // Black's two double captures are its only turns.
    {"two captures", {"--board", kFork}, 1, 2},
};

std::vector<std::string> PerftArgs(const PerftCase& c, bool divide) {
    std::vector<std::string> args{"perft", "--depth", std::to_string(c.depth)};
    args.insert(args.end(), c.options.begin(), c.options.end());
    if (divide) args.push_back("--divide");
    return args;
}

class CliPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(CliPerft, PrintsTheTotalAlone) {
    const auto run = RunCli(PerftArgs(GetParam(), false));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::to_string(GetParam().total) + "\n");
    // The timing goes to stderr, never into the answer.
    EXPECT_FALSE(run.err.empty());
}

TEST_P(CliPerft, DivideLinesFollowTheMovesAndAddUpToTheTotal) {
    const PerftCase& c = GetParam();
    const auto run = RunCli(PerftArgs(c, true));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::to_string(c.total));

    std::vector<std::string> moveArgs{"moves"};
    moveArgs.insert(moveArgs.end(), c.options.begin(), c.options.end());
    const auto roots = c.depth == 0 ? std::vector<std::string>{} : Lines(RunCli(moveArgs).out);
    ASSERT_EQ(lines.size(), roots.size() + 1);
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        // "<turn> <count>": the turn itself may hold spaces, the count follows the last one.
        const std::size_t space = lines[i].rfind(' ');
        ASSERT_NE(space, std::string::npos) << lines[i];
        EXPECT_EQ(lines[i].substr(0, space), roots[i]);
        sum += std::stoull(lines[i].substr(space + 1));
    }
    // At depth 0 there is no root turn: the total is the position itself.
    if (c.depth > 0) {
        EXPECT_EQ(sum, c.total);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliPerft, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PerftCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Two plies from the start the sides cannot touch each other yet, so every first turn of
// Black is answered by all seven of White's.
TEST(CliPerftDivide, EveryOpeningHasSevenReplies) {
    const auto run = RunCli({"perft", "--depth", "2", "--divide", "--rules", "captureMandatory"});
    ASSERT_EQ(run.status, 0);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 8u);
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i].substr(lines[i].size() - 2), " 7");
    EXPECT_EQ(lines[0], "0,2-1,3 7");
    EXPECT_EQ(lines[7], "49");
}

// The counting options against the published tables, and the ring capture that counts
// once with --unique (a Black man takes the four White men around (2,4) either way round).
TEST(CliPerftCounting, BulkAndUniqueMatchThePublishedTables) {
    const std::string international =
        "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen";
    const std::string ring =
        "0000000001/0000000000/0000000000/0000000000/0101000000/0000000000/0101000000/"
        "0020000000/0000000000/0000000000";
    struct Case {
        std::vector<std::string> args;
        std::uint64_t total;
    };
    const Case cases[] = {
        {{"--depth", "9", "--rules", "captureMandatory", "--bulk"}, 3963680},
        {{"--depth", "8", "--size", "10", "--rules", international, "--bulk", "--unique"}, 6483961},
        {{"--depth", "6", "--size", "10", "--rules", international, "--unique"}, 167140},
        // Without --unique both ways round are counted, as the moves list shows them.
        {{"--depth", "8", "--size", "10", "--rules", international, "--bulk"}, 6483971},
        {{"--depth", "1", "--size", "10", "--rules", international, "--board", ring}, 2},
        {{"--depth", "1", "--size", "10", "--rules", international, "--board", ring, "--unique"},
         1},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"perft"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const std::string& a : c.args) shown += a + ' ';
        SCOPED_TRACE(shown);
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::to_string(c.total) + "\n");
    }

    // --divide with --unique lists the one capture that counts.
    const auto run = RunCli({"perft", "--depth", "1", "--size", "10", "--rules", international,
                             "--board", ring, "--unique", "--divide"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        Lines(RunCli({"moves", "--size", "10", "--rules", international, "--board", ring}).out)[0] +
            " 1");
    EXPECT_EQ(lines[1], "1");
}

}  // namespace
