#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::RunCli;

namespace {

struct OnlyTurnCase {
    const char* what;
    std::vector<std::string> options;
    std::string turn;
};

// Names the case in failure messages.
std::ostream& operator<<(std::ostream& os, const OnlyTurnCase& c) {
    return os << c.what;
}

const OnlyTurnCase kOnlyTurns[] = {
    // A Black man on the edge square (0,2) with a far-away White man: one step.
    {"Black edge man",
     {"--board", "00000001/00000000/00000000/00000000/00000000/20000000/00000000/00000000"},
     "0,2-1,3"},
    // A White man on the edge square (7,5) with a far-away Black man.
    {"White edge man",
     {"--turn", "white", "--board",
      "00000000/00000000/00000001/00000000/00000000/00000000/00000000/20000000"},
     "7,5-6,4"},
    // The capture is compulsory and has one continuation.
    {"forced double capture",
     {"--board", "01000000/00000000/00000100/00000000/00010000/00200000/00000000/00000000"},
     "2,2-4,4x3,3 4,4-6,6x5,5"},
};

class CliAiOnlyTurn : public ::testing::TestWithParam<OnlyTurnCase> {};

TEST_P(CliAiOnlyTurn, EveryLevelPlaysTheOnlyTurn) {
    for (int level = 0; level <= 3; ++level) {
        std::vector<std::string> args{"ai", "--level", std::to_string(level)};
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 0) << "level " << level << ": " << run.err;
        EXPECT_EQ(run.out, GetParam().turn + "\n") << "level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CliAiOnlyTurn, ::testing::ValuesIn(kOnlyTurns),
                         [](const ::testing::TestParamInfo<OnlyTurnCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST(CliAi, SideWithoutTurnExitsOneAndPrintsNothing) {
    const std::vector<std::vector<std::string>> positions = {
        // A Black man on (0,0) shut in by White men on (1,1) and (2,2).
        {"--board", "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000"},
        // White to move with no White piece left.
        {"--turn", "white", "--board",
         "00000000/00000000/00000000/00000000/00000000/00200000/00000000/00000000"},
    };
    for (const auto& position : positions) {
        for (int level : {0, 3}) {
            std::vector<std::string> args{"ai", "--level", std::to_string(level)};
            args.insert(args.end(), position.begin(), position.end());
            const auto run = RunCli(args);
            EXPECT_EQ(run.status, 1) << position.back();
            EXPECT_EQ(run.out, "") << position.back();
        }
    }
}

// With captures optional, taking White's last piece wins at once; a searching level sees
// the win and takes it rather than stepping aside.
TEST(CliAi, SearchingLevelTakesTheWinningCapture) {
    for (int level = 1; level <= 3; ++level) {
        const auto run =
            RunCli({"ai", "--level", std::to_string(level), "--rules", "none", "--board",
                    "00000000/00000000/00000000/00000000/00010000/00200000/00000000/"
                    "00000000"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "2,2-4,4x3,3\n") << "level " << level;
    }
}

}  // namespace
