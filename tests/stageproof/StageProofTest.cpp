#include "stageproof/StageProof.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "rules/MoveNotation.h"

namespace {

using Assets::Script::Turn;

constexpr std::array<GameModeType, 4> kLevels = {GameModeType::EASY, GameModeType::MEDIUM,
                                                 GameModeType::HARD, GameModeType::EXPERT};

const StageCatalogue& GameCatalogue() {
    static const StageCatalogue catalogue = [] {
        auto loaded = StageCatalogue::Load(CHECKERS_STAGE_CATALOGUE);
        EXPECT_TRUE(loaded) << loaded.error().message;
        return loaded ? std::move(*loaded) : StageCatalogue{};
    }();
    return catalogue;
}

// The game's own catalogue: 300 stages for each level, each proved by the analysis engine at
// the depth it states: a reachable position, a legal solution that reaches the goal, and for
// a shot one clearly best turn of the person at each of its turns.
TEST(StageProof, EveryStageOfTheGamesCatalogueHolds) {
    const StageCatalogue& catalogue = GameCatalogue();
    ASSERT_TRUE(catalogue.complete());
    const std::vector<std::string> failures = StageProof::CheckAll(catalogue, 2, true);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, the first: " << failures.front();
}

// What a level's stages are made of: both goals, both families, and boards that grow along
// the level (a later stage never on a smaller board), Easy on 6 x 6 and 8 x 8 only, Expert
// never on 6 x 6; the shots of a level's last stages are at least as deep as its first's.
TEST(StageProof, EachLevelGrowsAndSuitsItsOpponent) {
    const StageCatalogue& catalogue = GameCatalogue();
    for (const GameModeType level : kLevels) {
        SCOPED_TRACE(StageCatalogue::LevelWord(level));
        const auto& stages = catalogue.stagesOf(level);
        ASSERT_EQ(stages.size(), 300u);
        int shots = 0;
        int international = 0;
        for (std::size_t i = 1; i < stages.size(); ++i)
            EXPECT_LE(stages[i - 1].boardSize, stages[i].boardSize) << "stage " << i + 1;
        for (const CatalogueStage& stage : stages) {
            shots += stage.goal == StageGoal::WinningShot ? 1 : 0;
            international += stage.rules == GameRuleType::International ? 1 : 0;
        }
        EXPECT_GT(shots, 100);
        EXPECT_LT(shots, 250);
        EXPECT_GT(international, 30);
        EXPECT_LT(international, 270);
        const auto deepest = [&](std::size_t from, std::size_t to) {
            int depth = 0;
            for (std::size_t i = from; i < to; ++i)
                if (stages[i].goal == StageGoal::WinningShot)
                    depth = std::max(depth, stages[i].depth);
            return depth;
        };
        EXPECT_LE(deepest(0, 30), deepest(270, 300));
    }
    EXPECT_EQ(catalogue.stagesOf(GameModeType::EASY).back().boardSize, 8);
    EXPECT_EQ(catalogue.stagesOf(GameModeType::EXPERT).front().boardSize, 8);
    EXPECT_EQ(catalogue.stagesOf(GameModeType::EXPERT).back().boardSize, 10);
    const auto deepestOf = [&](GameModeType level) {
        int depth = 0;
        for (const CatalogueStage& stage : catalogue.stagesOf(level))
            if (stage.goal == StageGoal::WinningShot) depth = std::max(depth, stage.depth);
        return depth;
    };
    EXPECT_LT(deepestOf(GameModeType::EASY), deepestOf(GameModeType::EXPERT));
}

// The first stage of `level` with `goal` and a solution of at least `turns` turns; with
// `quiet`, one whose first turn captures nothing.
const CatalogueStage& FirstOf(GameModeType level, StageGoal goal, std::size_t turns,
                              bool quiet = false) {
    for (const CatalogueStage& stage : GameCatalogue().stagesOf(level))
        if (stage.goal == goal && stage.solutionTurns.size() >= turns &&
            (!quiet || !stage.solutionTurns.front().front().IsJump()))
            return stage;
    ADD_FAILURE() << "no such stage";
    return GameCatalogue().stagesOf(level).front();
}

// `stage` with other fields, through its line as the file would hold it.
CatalogueStage Changed(CatalogueStage stage, const std::vector<std::string>& solution,
                       int par = 0) {
    stage.number = 1;
    stage.solution = solution;
    if (par > 0) stage.par = par;
    const std::string line = StageCatalogue::FormatLine(stage);
    auto catalogue = StageCatalogue::Parse(line, "changed");
    EXPECT_TRUE(catalogue) << catalogue.error().message;
    if (!catalogue) return stage;
    return *catalogue->stage(stage.level, 1);
}

std::vector<std::string> FirstTurns(const CatalogueStage& stage, std::size_t count) {
    return {stage.solution.begin(), stage.solution.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Another legal first turn of the person than the solution's.
std::string OtherFirstTurn(const CatalogueStage& stage) {
    const auto legal = stage.startPosition().GetLegalMoves(CatalogueStage::kPerson);
    for (const Turn& turn : legal)
        if (turn != stage.solutionTurns.front())
            return Assets::Script::MoveNotation::FormatTurn(stage.numbering(), turn, legal);
    ADD_FAILURE() << "the person has one turn only";
    return stage.solution.front();
}

// Each way a stage can be wrong is found, with the reason.
TEST(StageProof, FindsWhatDoesNotHold) {
    const CatalogueStage& shot = FirstOf(GameModeType::MEDIUM, StageGoal::WinningShot, 3, true);
    const CatalogueStage& won = FirstOf(GameModeType::HARD, StageGoal::WinGame, 3);
    ASSERT_TRUE(StageProof::Check(shot).empty());
    ASSERT_TRUE(StageProof::Check(won).empty());

    struct Case {
        const char* what;
        CatalogueStage stage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a shot's first turn that is not the winning one",
         Changed(shot, {OtherFirstTurn(shot)}, 1), "does not force a man's gain within"},
        {"a shot that stops before its gain", Changed(shot, FirstTurns(shot, 1), 1),
         "less than a man"},
        {"a shot that ends on the computer's turn", Changed(shot, FirstTurns(shot, 2)),
         "must end on the person's turn"},
        {"a shot's par that is not its turns", Changed(shot, shot.solution, shot.par + 1),
         "is not the 2 turns"},
        {"a win whose solution stops short", Changed(won, FirstTurns(won, 1)),
         "does not end with the person's win"},
        {"a win within fewer turns than its solution takes", Changed(won, won.solution, 1),
         "more than the par 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = StageProof::Check(c.stage);
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems.front().find(c.reason), std::string::npos) << problems.front();
    }

    // Positions made for the proof's own words (8 x 8, the person's men moving to the high
    // numbers): two captures that each win a man; a man against a man; a man's lead that the
    // only turn, a capture, gives back twice over (19x3 takes two and crowns).
    const std::vector<std::pair<const char*, const char*>> made = {
        {"easy 1 8x8 american B:W9,10,30:B6 shot 1 3 6x13",
         "the person's turn 1 (6x13) is not the only winning turn within 3 turns: 6x15 forces "
         "a man's gain too"},
        {"easy 1 6x6 american W:W13:B2 win 1 6 13-10", "the person leads by 0, less than a man"},
        {"easy 1 8x8 american B:W10,19,24:B1,6,7,14 win 1 6 6x15",
         "the person cannot keep a man's lead within 6 turns"},
    };
    for (const auto& [line, reason] : made) {
        SCOPED_TRACE(line);
        const auto catalogue = StageCatalogue::Parse(line, "made");
        ASSERT_TRUE(catalogue) << catalogue.error().message;
        const auto problems = StageProof::Check(*catalogue->stage(GameModeType::EASY, 1));
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems.front(), reason);
    }
}

// The analysis engine's agreement, which the generator asks for besides the proof, is by
// its scores: the catalogue's stages have it, and asked for more than a solution's turn wins
// by, or more than a won position scores, it fails.
TEST(StageProof, TheEnginesAgreementIsByItsMargins) {
    const CatalogueStage& shot = FirstOf(GameModeType::MEDIUM, StageGoal::WinningShot, 3, true);
    const CatalogueStage& won = FirstOf(GameModeType::HARD, StageGoal::WinGame, 3);
    StageProof::Margins strict;
    strict.shot = std::numeric_limits<int>::max();
    const auto strictProblems = StageProof::EngineAgrees(shot, strict);
    ASSERT_FALSE(strictProblems.empty());
    EXPECT_NE(strictProblems.front().find("is not clearly the engine's best"), std::string::npos)
        << strictProblems.front();
    strict = {};
    strict.win = std::numeric_limits<int>::max();
    const auto strictWin = StageProof::EngineAgrees(won, strict);
    ASSERT_FALSE(strictWin.empty());
    EXPECT_NE(strictWin.front().find("not clearly better"), std::string::npos) << strictWin.front();
    // A turn other than the solution's is not the engine's best.
    const auto other = StageProof::EngineAgrees(Changed(shot, {OtherFirstTurn(shot)}, 1));
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other.front().find("is not the engine's best"), std::string::npos) << other.front();
}

// The check of a catalogue names each stage that fails by its level and number, in order,
// and a level short of its 300 stages when the whole catalogue is asked for.
TEST(StageProof, NamesEachFailingStage) {
    const CatalogueStage& shot = FirstOf(GameModeType::EASY, StageGoal::WinningShot, 1);
    // Stages 1, 2 and 3 of Easy, the second and the third with a wrong par.
    std::string text;
    for (const int number : {1, 2, 3}) {
        CatalogueStage stage = shot;
        stage.number = number;
        stage.par = number == 1 ? shot.par : shot.par + 1;
        text += StageCatalogue::FormatLine(stage) + "\n";
    }
    auto catalogue = StageCatalogue::Parse(text, "three");
    ASSERT_TRUE(catalogue) << catalogue.error().message;
    const auto failures = StageProof::CheckAll(*catalogue, 3, false);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].rfind("easy 2: the par ", 0), 0u) << failures[0];
    EXPECT_EQ(failures[1].rfind("easy 3: the par ", 0), 0u) << failures[1];

    const auto whole = StageProof::CheckLevel(*catalogue, GameModeType::MEDIUM, 1, true);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], "medium: 0 stages, not 300");
}

}  // namespace
