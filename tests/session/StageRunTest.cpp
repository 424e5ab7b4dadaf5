// One attempt at a stage: which turns keep a shot going, which fail it, when its goal is
// reached; the computer's replies in a shot; the stars and the stage store's entry a reached
// goal earns. The stages are hand-picked lines of the catalogue's format, read by the
// catalogue's own reader (which checks their solutions with the rules engine).
#include "session/StageRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "board/AiHandOff.h"
#include "persistence/StageCatalogue.h"
#include "persistence/StageInfo.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "persistence/nrbf/NrbfDump.h"
#include "persistence/nrbf/NrbfReader.h"
#include "rules/CheckersLogic.h"
#include "support/TempAssets.h"

using Assets::Script::CheckersLogic;
using Assets::Script::Role;
using Assets::Script::Turn;

namespace {

// A two-turn shot (the person, the computer's reply, the person) and a won position.
constexpr const char* kStages =
    "easy 1 6x6 international W:W9,12,15:B1,5,11 shot 2 5 12-8 11x6 9x7\n"
    "easy 2 6x6 international W:W4,9,14,15,17:B2,5,6,8 win 3 6 17-13 8-12 15x1 2-5 9x7\n";

class StageRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto read = StageCatalogue::Parse(kStages, "test stages");
        ASSERT_TRUE(read) << read.error().describe();
        catalogue = std::move(*read);
    }
    const CatalogueStage& shot() { return *catalogue.stage(GameModeType::EASY, 1); }
    const CatalogueStage& win() { return *catalogue.stage(GameModeType::EASY, 2); }

    // The stage's position with its solution's first `turns` turns played, as the board keeps
    // it (with its history).
    static CheckersLogic after(const CatalogueStage& stage, std::size_t turns) {
        CheckersLogic logic = stage.startPosition();
        for (std::size_t i = 0; i < turns; ++i) logic.MakeMoveSeq(stage.solutionTurns[i]);
        return logic;
    }
    // A first turn of the person's other than the solution's.
    static Turn otherFirstTurn(const CatalogueStage& stage) {
        for (const Turn& t : stage.startPosition().GetLegalMoves(CatalogueStage::kPerson))
            if (t != stage.solutionTurns.front()) return t;
        return {};
    }

    StageCatalogue catalogue;
};

TEST_F(StageRunTest, AShotGoesOnAlongItsSolutionAndIsReachedWithItsLastTurn) {
    ASSERT_EQ(shot().solutionTurns.size(), 3u);
    StageRun run(shot());
    EXPECT_EQ(run.afterPersonTurn(after(shot(), 1)), StageRun::Verdict::Going);
    EXPECT_EQ(run.afterPersonTurn(after(shot(), 3)), StageRun::Verdict::Reached);
    EXPECT_EQ(run.failure(), StageRun::Failure::None);
}

TEST_F(StageRunTest, AnyOtherTurnFailsTheShotForGood) {
    StageRun run(shot());
    CheckersLogic position = shot().startPosition();
    const Turn other = otherFirstTurn(shot());
    ASSERT_FALSE(other.empty());
    position.MakeMoveSeq(other);
    EXPECT_EQ(run.afterPersonTurn(position), StageRun::Verdict::Failed);
    EXPECT_EQ(run.failure(), StageRun::Failure::NotTheShot);
    // The failure stands, whatever comes after it.
    EXPECT_EQ(run.afterPersonTurn(after(shot(), 3)), StageRun::Verdict::Failed);
    EXPECT_EQ(run.atEnd(Role::Black), StageRun::Verdict::Failed);
}

TEST_F(StageRunTest, AWinIsReachedByTheGameWonAndFailedByTheGameLost) {
    StageRun won(win());
    // Turns of the person's decide nothing in a win: any way to win the game will do.
    CheckersLogic position = win().startPosition();
    position.MakeMoveSeq(otherFirstTurn(win()));
    EXPECT_EQ(won.afterPersonTurn(position), StageRun::Verdict::Going);
    EXPECT_EQ(won.atEnd(Role::Black), StageRun::Verdict::Reached);

    StageRun lost(win());
    EXPECT_EQ(lost.atEnd(Role::White), StageRun::Verdict::Failed);
    EXPECT_EQ(lost.failure(), StageRun::Failure::ComputerWon);
}

TEST_F(StageRunTest, TurnsTakenBackCountAsUndosAndTheCoachAsHints) {
    StageRun run(win());
    run.turnOpened(0);
    run.turnOpened(1);
    run.turnOpened(2);
    EXPECT_EQ(run.undos(), 0);
    run.turnOpened(1);  // one pair of turns taken back
    run.turnOpened(2);
    run.turnOpened(1);
    EXPECT_EQ(run.undos(), 2);
    run.coachAsked();
    EXPECT_EQ(run.aids(), 3);
    EXPECT_EQ(run.stars(win().par), 2);
    EXPECT_EQ(run.stars(2 * win().par + 1), 1);
}

TEST(StageStarsTest, StarsFollowTheTurnsAndTheHelpTaken) {
    struct Case {
        int turns;
        int par;
        int aids;
        int stars;
    };
    const Case cases[] = {
        {3, 3, 0, 3},                // within par, no help
        {1, 3, 0, 3}, {4, 3, 0, 2},  // over par, within twice the par
        {6, 3, 0, 2}, {7, 3, 0, 2},  // no help at all: two stars however long it took
        {3, 3, 1, 2},                // one undo or coach hint
        {9, 3, 1, 2}, {6, 3, 2, 2},  // more help, but within twice the par
        {7, 3, 2, 1},                // more help and slow
        {3, 1, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageRun::Stars(c.turns, c.par, c.aids), c.stars)
            << c.turns << " turns, par " << c.par << ", " << c.aids << " aids";
}

TEST(StageStoreEntryTest, AReachedGoalKeepsTheBestStarsAndTime) {
    const StageInfo first(4, 0, 0, 1, StageInfo::NO_TIME);
    const auto once = StageRun::Improved(first, 2, 40000);
    EXPECT_EQ(*once, StageInfo(4, 2, 1, 1, 40000));
    // Fewer stars and a slower time keep the better ones; the faster time of the two stays.
    EXPECT_EQ(*StageRun::Improved(*once, 1, 50000), StageInfo(4, 2, 1, 1, 40000));
    EXPECT_EQ(*StageRun::Improved(*once, 3, 50000), StageInfo(4, 3, 1, 1, 40000));
    EXPECT_EQ(*StageRun::Improved(*once, 1, 12000), StageInfo(4, 2, 1, 1, 12000));
}

TEST_F(StageRunTest, TheComputerOfAShotRepliesAsTheSolutionDefends) {
    const CheckersLogic start = shot().startPosition();
    const auto& solution = shot().solutionTurns;
    // After the person's first turn: the solution's reply.
    const auto reply = StageRun::SolutionReply(start, solution, after(shot(), 1).Clone());
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, solution[1]);
    // At the start, off the solution and past it: none.
    EXPECT_FALSE(StageRun::SolutionReply(start, solution, start.Clone()));
    CheckersLogic off = start.Clone();
    off.MakeMoveSeq(otherFirstTurn(shot()));
    EXPECT_FALSE(StageRun::SolutionReply(start, solution, off));
    EXPECT_FALSE(StageRun::SolutionReply(start, solution, after(shot(), 3).Clone()));

    // The worker's entry point publishes that reply on the block the board shares with it.
    auto block = std::make_shared<AiHandOff>(
        after(shot(), 1).Clone(), Assets::Script::MinimaxAgents(Role::White, Role::Black, 0));
    StageRun::ScriptedComputer(start, solution)(block);
    Turn answer;
    ASSERT_TRUE(block->takeAnswer(answer));
    EXPECT_EQ(answer, solution[1]);
}

std::string bytesOf(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stages played as the runtime's fixture holds them (three stars in 61 s, two in 95 s, the
// last stage with one in 5 s), through the store as a played stage goes: the file written
// reads in the save-file checks exactly as the runtime's own file of that table does.
TEST(StageFileOfPlayedStagesTest, ReadsAsTheRuntimesFileOfTheSameTable) {
    StageManager store;
    StageManager::Table first;
    for (int id : {0, 1, 2, 3, 299})
        first[id] = std::make_shared<StageInfo>(id, 0, 0, id == 0 ? 1 : 0, StageInfo::NO_TIME);
    store.StageEasy(first);
    const auto play = [&store](int id, int stars, std::int32_t ms) {
        const std::shared_ptr<StageInfo> before = store.getStageInfo(GameModeType::EASY, id);
        ASSERT_TRUE(before);
        store.UpdateStageResult(GameModeType::EASY, id, StageRun::Improved(*before, stars, ms));
    };
    play(0, 3, 61000);
    play(1, 2, 95000);
    play(299, 1, 5000);

    TempAssets folder;
    const std::string written = folder.file("datasteasy.dat");
    ASSERT_TRUE(StageUtils::WriteFile(written, store.StageEasy()));
    const std::string bytes = bytesOf(written);
    const auto read = persistence::nrbf::NrbfReader::read(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(read) << read.error().message;
    const auto dump = persistence::nrbf::NrbfDump::saveFile(**read);
    ASSERT_TRUE(dump) << dump.error().message;
    const std::string fixtures = std::string(CHECKERS_TEST_DATA_DIR) + "/nrbf-fixtures/";
    EXPECT_EQ(*dump, bytesOf(fixtures + "stages-progress.txt"));
    auto ours = StageUtils::ReadFile(written);
    auto theirs = StageUtils::ReadFile(fixtures + "stages-progress.dat");
    ASSERT_TRUE(ours && theirs);
    ASSERT_EQ(ours->size(), theirs->size());
    for (const auto& [id, stage] : *theirs) EXPECT_EQ(*ours->at(id), *stage) << "stage " << id;
}

}  // namespace
