#include "persistence/StageCatalogue.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <string>

#include "rules/MoveNotation.h"

namespace {

using Assets::Script::CheckersLogic;
using Assets::Script::Role;

// Three stages of two levels, each of a board size and family of its own.
constexpr const char* kSmall =
    "# a comment line, then a blank one\n"
    "\n"
    "easy 1 8x8 american B:W10:B3,9,13,K16,21,27 shot 3 7 3-7 10x3 16-11 3-7 11x2\n"
    "easy 2 6x6 american W:WK2,K5,6,16:BK14 win 3 6 5-8 14-12 8x15\r\n"
    "hard 1 10x10 international W:W11,34,K35,37,39,40,47,49,50:B14,15,24,25 shot 1 3 35x5\n";

StageCatalogue parsed(const std::string& text) {
    auto catalogue = StageCatalogue::Parse(text, "stages.txt");
    EXPECT_TRUE(catalogue) << catalogue.error().message;
    return catalogue ? std::move(*catalogue) : StageCatalogue{};
}

// What the game reads of a stage: its card's line, its goal, its board with the person to
// move, and the solution as turns it can play one after the other.
TEST(StageCatalogue, ReadsEachStageAsTheGamePlaysIt) {
    const StageCatalogue catalogue = parsed(kSmall);
    EXPECT_EQ(catalogue.size(), 3u);
    ASSERT_EQ(catalogue.stagesOf(GameModeType::EASY).size(), 2u);
    EXPECT_TRUE(catalogue.stagesOf(GameModeType::MEDIUM).empty());
    EXPECT_TRUE(catalogue.stagesOf(GameModeType::TWOPLAYER).empty());
    EXPECT_FALSE(catalogue.complete());

    const CatalogueStage* shot = catalogue.stage(GameModeType::EASY, 1);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->id(), 0);
    EXPECT_EQ(shot->cardLabel(), "8\u00d78 American");
    EXPECT_EQ(shot->goalText(), "Find the winning shot");
    EXPECT_EQ(shot->par, 3);
    EXPECT_EQ(shot->depth, 7);
    EXPECT_FALSE(shot->ruleSet().flyingKing);
    EXPECT_FALSE(shot->ruleSet().captureBackward);
    ASSERT_EQ(shot->solutionTurns.size(), 5u);
    CheckersLogic logic = shot->startPosition();
    EXPECT_EQ(logic.BoardSize(), 8);
    EXPECT_EQ(logic.RedPieces(), 6);
    EXPECT_EQ(logic.BlackPieces(), 1);
    // The solution plays from the position, the person (Black) first.
    Role side = CatalogueStage::kPerson;
    for (const auto& turn : shot->solutionTurns) {
        const auto legal = logic.GetLegalMoves(side);
        EXPECT_NE(std::find(legal.begin(), legal.end(), turn), legal.end());
        logic.MakeMoveSeq(turn);
        side = Assets::Script::Opponent(side);
    }
    EXPECT_EQ(logic.CheckEndGameGetWinner(CatalogueStage::kComputer), CatalogueStage::kPerson);

    const CatalogueStage* win = catalogue.stage(GameModeType::EASY, 2);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->cardLabel(), "6\u00d76 American");
    EXPECT_EQ(win->goalText(), "Win the game");
    const CatalogueStage* international = catalogue.stage(GameModeType::HARD, 1);
    ASSERT_NE(international, nullptr);
    EXPECT_EQ(international->cardLabel(), "10\u00d710 International");
    EXPECT_TRUE(international->ruleSet().flyingKing);
    EXPECT_TRUE(international->ruleSet().captureMandatoryMaxMen);
    EXPECT_EQ(catalogue.stage(GameModeType::HARD, 2), nullptr);
    EXPECT_EQ(catalogue.stage(GameModeType::EASY, 0), nullptr);

    // Each line reads back as the file gave it.
    EXPECT_EQ(StageCatalogue::FormatLine(*shot),
              "easy 1 8x8 american B:W10:B3,9,13,K16,21,27 shot 3 7 3-7 10x3 16-11 3-7 11x2");
}

// A line the game could not play is refused with the file, the line and the reason.
TEST(StageCatalogue, RefusesWhatTheGameCouldNotPlay) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"easy 1 8x8 american B:W10:B3 shot 1\n", "stages.txt:1: expects LEVEL NUMBER"},
        {"novice 1 8x8 american B:W10:B3 shot 1 3 3-7\n", "the level 'novice' is none of"},
        {"easy 301 8x8 american B:W10:B3 shot 1 3 3-7\n", "the stage number '301' is not"},
        {"easy 1 9x9 american B:W10:B3 shot 1 3 3-7\n", "the size '9x9' is none of"},
        {"easy 1 8x8 custom B:W10:B3 shot 1 3 3-7\n", "the rules 'custom' are neither"},
        {"easy 1 8x8 american B:W10:B33 shot 1 3 3-7\n", "no square 33"},
        {"easy 1 8x8 american W:W10:B3 shot 1 3 10-14\n", "the person's colour 'B' must be"},
        {"easy 1 8x8 american B:W10:B3 draw 1 3 3-7\n", "the goal 'draw' is neither"},
        {"easy 1 8x8 american B:W10:B3 shot 0 3 3-7\n", "the par '0' is not"},
        {"easy 1 8x8 american B:W10:B3 shot 1 65 3-7\n", "the depth '65' is not"},
        {"easy 1 8x8 american B:W20:B1-13 shot 1 3 13-17\n", "more than the 12"},
        {"easy 1 8x8 american B:W10:B3,30 shot 1 3 3-7\n", "where it would have been crowned"},
        {"easy 1 8x8 american B:W10:B3 shot 1 3 3-12\n", "solution turn 1 '3-12'"},
        {"easy 1 8x8 american B:W10:B3,9,13,K16,21,27 shot 3 7 3-7 10x3 16-11 3-7 11x2 7-10\n",
         "solution turn 6 '7-10' follows the end of the game"},
        {"easy 1 8x8 american B:W10:B3 shot 1 3 3-7\neasy 1 8x8 american B:W10:B3 shot 1 3 3-8\n",
         "stages.txt:2: easy stage 1 given twice"},
        {"easy 2 8x8 american B:W10:B3 shot 1 3 3-7\n", "easy has no stage 1 before stage 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto catalogue = StageCatalogue::Parse(c.text, "stages.txt");
        ASSERT_FALSE(catalogue);
        EXPECT_NE(catalogue.error().message.find(c.message), std::string::npos)
            << catalogue.error().message;
    }
}

// The file is read from the asset folder; a missing one says so as an absent file.
TEST(StageCatalogue, LoadsTheFileOfTheAssetFolder) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stage-catalogue-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a scratch folder";
    const std::filesystem::path folder = pattern;
    const std::string path = StageCatalogue::PathIn(folder.string());
    EXPECT_EQ(path, (folder / "stages.txt").string());

    const auto absent = StageCatalogue::Load(path);
    ASSERT_FALSE(absent);
    EXPECT_TRUE(absent.error().absent());

    std::ofstream(path) << kSmall;
    const auto loaded = StageCatalogue::Load(path);
    ASSERT_TRUE(loaded) << loaded.error().message;
    EXPECT_EQ(loaded->size(), 3u);
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// The catalogue the game ships reads whole: every level has stages, numbered from 1, each
// with a solution its turns play out. What the analysis engine proves of it is checked by the
// stage proof's suite.
TEST(StageCatalogue, TheGamesCatalogueReads) {
    const auto catalogue = StageCatalogue::Load(CHECKERS_STAGE_CATALOGUE);
    ASSERT_TRUE(catalogue) << catalogue.error().message;
    for (const GameModeType level :
         {GameModeType::EASY, GameModeType::MEDIUM, GameModeType::HARD, GameModeType::EXPERT}) {
        SCOPED_TRACE(StageCatalogue::LevelWord(level));
        const auto& stages = catalogue->stagesOf(level);
        ASSERT_FALSE(stages.empty());
        for (std::size_t i = 0; i < stages.size(); ++i) {
            EXPECT_EQ(stages[i].level, level);
            EXPECT_EQ(stages[i].number, static_cast<int>(i) + 1);
            EXPECT_EQ(stages[i].solutionTurns.size(), stages[i].solution.size());
            EXPECT_FALSE(stages[i].solutionTurns.empty());
        }
    }
}

}  // namespace
