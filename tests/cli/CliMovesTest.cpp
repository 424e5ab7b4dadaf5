#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

struct MovesCase {
    const char* what;
    std::vector<std::string> options;
    std::vector<std::string> turns;
};

// Names the case in failure messages.
std::ostream& operator<<(std::ostream& os, const MovesCase& c) {
    return os << c.what;
}

// A Black man on (2,2) that captures (3,3) and then either (5,5), landing on (6,6), or
// (3,5), landing on (2,6).
const std::string kFork = "00000000/00000000/00010100/00000000/00010000/00200000/00000000/00000000";
// A Black man on (2,2) that captures (3,3) and then (5,5); a Black man on (7,1) that captures
// (6,2) and stops on (5,3).
const std::string kLongAndShort =
    "00000000/00000000/00000100/00000000/00010000/00200010/00000002/00000000";
// A Black man on (0,0) shut in by White men on (1,1) and (2,2).
const std::string kBlocked =
    "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000";
// White men only.
const std::string kNoBlack =
    "00000000/00000000/00000100/00000000/00010000/00000000/00000000/00000000";

const MovesCase kCases[] = {
    {"start Black",
     {},
     {"0,2-1,3", "2,2-3,3", "2,2-1,3", "4,2-5,3", "4,2-3,3", "6,2-7,3", "6,2-5,3"}},
    // White men move toward y = 0; the board is scanned from y = 0, so row 5 comes first.
    {"start White",
     {"--turn", "white"},
     {"1,5-2,4", "1,5-0,4", "3,5-4,4", "3,5-2,4", "5,5-6,4", "5,5-4,4", "7,5-6,4"}},
    {"start 6x6", {"--size", "6"}, {"1,1-2,2", "1,1-0,2", "3,1-4,2", "3,1-2,2", "5,1-4,2"}},
    {"start 10x10",
     {"--size", "10"},
     {"1,3-2,4", "1,3-0,4", "3,3-4,4", "3,3-2,4", "5,3-6,4", "5,3-4,4", "7,3-8,4", "7,3-6,4",
      "9,3-8,4"}},
    // Leading zeros are decimal, not octal.
    {"size 010",
     {"--size", "010"},
     {"1,3-2,4", "1,3-0,4", "3,3-4,4", "3,3-2,4", "5,3-6,4", "5,3-4,4", "7,3-8,4", "7,3-6,4",
      "9,3-8,4"}},
    {"size 08",
     {"--size", "08"},
     {"0,2-1,3", "2,2-3,3", "2,2-1,3", "4,2-5,3", "4,2-3,3", "6,2-7,3", "6,2-5,3"}},
    // The continuation through (6,6) comes first: (+1,+1) is scanned before (-1,+1).
    {"two-step captures, mandatory",
     {"--board", kFork},
     {"2,2-4,4x3,3 4,4-6,6x5,5", "2,2-4,4x3,3 4,4-2,6x3,5"}},
    {"two-step captures, optional",
     {"--board", kFork, "--rules", "none"},
     {"2,2-4,4x3,3 4,4-6,6x5,5", "2,2-4,4x3,3 4,4-2,6x3,5", "2,2-1,3"}},
    // The longer capture goes first although the man on (7,1) is found first.
    {"longest first",
     {"--board", kLongAndShort, "--rules", "captureMandatory"},
     {"2,2-4,4x3,3 4,4-6,6x5,5", "7,1-5,3x6,2"}},
    {"most captures only",
     {"--board", kLongAndShort, "--rules", "captureMandatory,captureMandatoryMaxMen"},
     {"2,2-4,4x3,3 4,4-6,6x5,5"}},
    // The families of the game's settings: American Standard lets any capture be chosen,
    // International only the one taking the most pieces.
    {"american",
     {"--board", kLongAndShort, "--rules", "american"},
     {"2,2-4,4x3,3 4,4-6,6x5,5", "7,1-5,3x6,2"}},
    {"international",
     {"--board", kLongAndShort, "--rules", "international"},
     {"2,2-4,4x3,3 4,4-6,6x5,5"}},
    {"blocked side", {"--board", kBlocked}, {}},
    {"side without pieces", {"--board", kNoBlack}, {}},
};

class CliMoves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(CliMoves, ListsTheLegalTurnsInOrder) {
    std::vector<std::string> args{"moves"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const auto run = RunCli(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out), GetParam().turns);
    // Nothing at all, not even an empty line, when the side has no turn.
    if (GetParam().turns.empty()) {
        EXPECT_EQ(run.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliMoves, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MovesCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
