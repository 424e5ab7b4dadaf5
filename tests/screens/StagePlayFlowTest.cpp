// Stages played as a player plays them: from the settings' Stages button to the stage screen,
// a press on an unlocked card, the stage's turns pressed on the board's squares, and the
// stage window with its stars; then what the stage screen shows and what lies on disk, also
// after a restart. The asset folder holds a small catalogue of its own: an Easy shot of two
// turns of the person's, a won position, and a third stage.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "persistence/StageCatalogue.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "platform/ui/UiLabel.h"
#include "scenes/GameScene.h"
#include "scenes/StagePlayLayout.h"
#include "screens/MenuAndGameFixture.h"
#include "screens/StageObjectBoard.h"
#include "screens/StageStarBoard.h"
#include "session/StagePlay.h"

namespace {

constexpr const char* kCatalogue =
    "# three Easy stages\n"
    "easy 1 6x6 international W:W9,12,15:B1,5,11 shot 2 5 12-8 11x6 9x7\n"
    "easy 2 6x6 international W:W4,9,14,15,17:B2,5,6,8 win 3 6 17-13 8-12 15x1 2-5 9x7\n"
    "easy 3 6x6 american W:W10,13,14,15,17,18:B2,3,4,5,6,11 shot 1 3 13x1\n";

class StagePlayFlowTest : public MenuAndGameFixture {
protected:
    void SetUp() override {
        StageManager::ResetInstance();
        StagePlay::ForgetCatalogue();
        std::ofstream(assets.file(StageCatalogue::FILE_NAME)) << kCatalogue;
        auto read = StageCatalogue::Parse(kCatalogue, "stages");
        ASSERT_TRUE(read) << read.error().describe();
        catalogue = std::move(*read);
        // The data folder is there, as the game makes it at its start.
        std::filesystem::create_directories(data.file("data"));
        MenuAndGameFixture::SetUp();
    }
    void TearDown() override {
        StageManager::ResetInstance();
        StagePlay::ForgetCatalogue();
    }

    const CatalogueStage& stage(int number) { return *catalogue.stage(GameModeType::EASY, number); }

    // The menu's settings, their Stages button, and the stage screen's first page.
    void toStageScreen() {
        clickOn(under(home(), "Settings"));
        ASSERT_TRUE(backend->runUntil([this] { return find("Stages Button") != nullptr; }, 3));
        run(1);
        clickOn(find("Stages Button"));
        ASSERT_TRUE(backend->runUntil([this] { return card(1) != nullptr; }, 3));
        run(0.5);
    }
    // Card `number` of the page in the middle, while it shows.
    platform::SceneObject* card(int number) {
        platform::SceneObject* o = under(find("Page A"), "Stage Card " + std::to_string(number));
        return o != nullptr && o->activeInHierarchy() ? o : nullptr;
    }
    StageObjectBoard* cardView(int number) {
        platform::SceneObject* o = card(number);
        return o != nullptr ? o->component<StageObjectBoard>() : nullptr;
    }
    // The filled stars card `number` shows.
    int starsOnCard(int number) {
        StageObjectBoard* view = cardView(number);
        if (view == nullptr) return -1;
        int shown = 0;
        for (const auto& star : {view->_star1, view->_star2, view->_star3})
            shown += star && star->starFill && star->starFill->activeSelf() ? 1 : 0;
        return shown;
    }
    bool cardUnlocked(int number) {
        StageObjectBoard* view = cardView(number);
        return view != nullptr && view->btnClick && view->btnClick->interactable();
    }
    // A press on card `number`, then the game screen with the person to move.
    void playStage(int number) {
        clickOn(card(number));
        untilInGame();
    }

    StagePlay* stagePlay() {
        GameManager* m = screen() != nullptr ? screen()->gameManager.get() : nullptr;
        return m != nullptr ? m->stagePlay.get() : nullptr;
    }
    platform::SceneObject* stageWindow() {
        platform::SceneObject* w = find(Scenes::StagePlayLayout::kWindowName);
        return w != nullptr && w->activeSelf() ? w : nullptr;
    }
    std::string goalLine() {
        platform::SceneObject* goal = find(Scenes::StagePlayLayout::kGoalName);
        if (goal == nullptr || !goal->activeInHierarchy()) return "<hidden>";
        return text(stagePlay()->goalText);
    }
    // The filled stars of the stage window.
    int windowStars() {
        int shown = 0;
        for (const auto& star : stagePlay()->stars) shown += star && star->activeSelf() ? 1 : 0;
        return shown;
    }
    bool windowButtonShown(const char* name) {
        platform::SceneObject* b = under(stageWindow(), name);
        return b != nullptr && b->activeInHierarchy();
    }

    // A press on square (x, y) of the board, where the screen shows it.
    void pressSquare(Assets::Script::Position square) {
        const int n = board()->boardSize;
        backend->click(GameScene::squareOnScreen(n, square.x, square.y, 540, 960));
        backend->stepFrames(2);
    }
    // The person presses `turn`: its piece, then each landing square in order.
    void pressTurn(const Assets::Script::Turn& turn) {
        pressSquare(turn.front().from);
        for (const auto& step : turn) pressSquare(step.to);
    }
    // Frames until the person may press again, or the stage window has come in.
    void untilPersonOrWindow() {
        ASSERT_TRUE(
            backend->runUntil([this] { return gameReady() || stageWindow() != nullptr; }, 10));
        run(1);
    }
    // The stage store's entry of Easy stage `number` as the file holds it.
    StageInfo storedEasy(int number) {
        auto table = StageUtils::ReadFile(
            world().services().dataFolder().file(StageManager::FILE_NAME_EASY));
        if (!table) return StageInfo(-1, -1, -1, -1, -1);
        const auto it = table->find(number - 1);
        return it != table->end() ? *it->second : StageInfo(-1, -1, -1, -1, -1);
    }
    bool sameSquares(const CheckersLogic& a, const CheckersLogic& b) { return a.Board == b.Board; }

    StageCatalogue catalogue;
};

TEST_F(StagePlayFlowTest, AShotPlayedThroughEarnsItsStarsAndUnlocksTheNextStage) {
    writeSave(GameModeType::EASY, 3, 3);
    const auto levelSaves = saves();
    toStageScreen();
    ASSERT_TRUE(cardUnlocked(1));
    EXPECT_FALSE(cardUnlocked(2));

    playStage(1);
    // The stage's position on its own board, its goal above it, the computer of its level.
    ASSERT_NE(board(), nullptr);
    EXPECT_EQ(board()->boardSize, 6);
    EXPECT_TRUE(sameSquares(*board()->logic, stage(1).startPosition()));
    EXPECT_EQ(goalLine(), "Stage 1: Find the winning shot");
    EXPECT_EQ(text(screen()->AiModeTxt), "EASY");

    // The person's turn, the computer's reply from the solution, the person's last turn.
    const auto& solution = stage(1).solutionTurns;
    pressTurn(solution[0]);
    untilPersonOrWindow();
    ASSERT_EQ(stageWindow(), nullptr);
    CheckersLogic expected = stage(1).startPosition();
    expected.MakeMoveSeq(solution[0]);
    expected.MakeMoveSeq(solution[1]);
    EXPECT_TRUE(sameSquares(*board()->logic, expected)) << "the computer left the solution";
    pressTurn(solution[2]);
    untilPersonOrWindow();

    // The window: the stars earned, the way on and the way back.
    ASSERT_NE(stageWindow(), nullptr);
    EXPECT_EQ(text(stagePlay()->titleText), StagePlay::kReachedTitle);
    EXPECT_EQ(windowStars(), 3);
    EXPECT_TRUE(windowButtonShown("Next Stage"));
    EXPECT_TRUE(windowButtonShown("Stage List"));
    EXPECT_FALSE(windowButtonShown("Try Again"));

    // On disk: stage 1 done with three stars and a time, stage 2 open; the level's saved game
    // as it was, and no game of the stage in the game record.
    const StageInfo first = storedEasy(1);
    EXPECT_EQ(first.Star(), 3);
    EXPECT_EQ(first.IsDone(), 1);
    EXPECT_LT(first.TimePlay(), StageInfo::NO_TIME);
    EXPECT_EQ(storedEasy(2).IsUnlock(), 1);
    EXPECT_EQ(storedEasy(3).IsUnlock(), 0);
    EXPECT_EQ(saves(), levelSaves);
    EXPECT_FALSE(std::filesystem::exists(world().services().dataFolder().file("games.pdn")));

    // The stage list shows it at once ...
    clickOn(under(stageWindow(), "Stage List"));
    ASSERT_TRUE(backend->runUntil([this] { return card(1) != nullptr; }, 3));
    run(0.5);
    EXPECT_EQ(starsOnCard(1), 3);
    EXPECT_TRUE(cardUnlocked(2));
    EXPECT_FALSE(cardUnlocked(3));
    // ... and after a restart, from the files.
    StageManager::ResetInstance();
    clickOn(find("Home"));
    ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
    run(1.1);
    toStageScreen();
    EXPECT_EQ(starsOnCard(1), 3);
    EXPECT_TRUE(cardUnlocked(2));
    EXPECT_EQ(saves(), levelSaves);
}

TEST_F(StagePlayFlowTest, AnotherTurnFailsTheShotAndTryAgainStartsItAfresh) {
    toStageScreen();
    playStage(1);
    const auto& solution = stage(1).solutionTurns;
    Assets::Script::Turn other;
    for (const auto& t : board()->legalsMoves())
        if (t != solution[0]) other = t;
    ASSERT_FALSE(other.empty());
    pressTurn(other);
    untilPersonOrWindow();

    ASSERT_NE(stageWindow(), nullptr);
    EXPECT_EQ(text(stagePlay()->titleText), StagePlay::kFailedTitle);
    EXPECT_EQ(text(stagePlay()->reasonText), StagePlay::kNotTheShot);
    EXPECT_EQ(windowStars(), 0);
    EXPECT_TRUE(windowButtonShown("Try Again"));
    EXPECT_FALSE(windowButtonShown("Next Stage"));
    // Nothing recorded, nothing unlocked.
    EXPECT_EQ(storedEasy(1), StageInfo(0, 0, 0, 1, StageInfo::NO_TIME));
    EXPECT_EQ(storedEasy(2).IsUnlock(), 0);

    clickOn(under(stageWindow(), "Try Again"));
    untilInGame();
    EXPECT_EQ(stageWindow(), nullptr);
    EXPECT_TRUE(sameSquares(*board()->logic, stage(1).startPosition()));
    EXPECT_EQ(board()->moveRed(), 0);
    EXPECT_EQ(goalLine(), "Stage 1: Find the winning shot");
}

TEST_F(StagePlayFlowTest, AWinStageLostToTheComputerFailsAndAWonOneCountsItsUndos) {
    // Stage 2 opened from the store, as a finished stage 1 leaves it.
    StageManager::Instance().UpdateStageResult(GameModeType::EASY, 0,
                                               std::make_shared<StageInfo>(0, 1, 1, 1, 30000));
    writeSave(GameModeType::EASY, 3, 3);
    const auto levelSaves = saves();
    toStageScreen();
    playStage(2);
    EXPECT_EQ(goalLine(), "Stage 2: Win the game");
    // A turn of the person's answered by Easy, then the game lost.
    playATurn();
    gameEnds(Role::White);
    untilPersonOrWindow();
    ASSERT_NE(stageWindow(), nullptr);
    EXPECT_EQ(text(stagePlay()->reasonText), StagePlay::kComputerWon);
    EXPECT_EQ(storedEasy(2).IsDone(), 0);
    EXPECT_EQ(storedEasy(3).IsUnlock(), 0);

    // Again: a turn, taken back by the undo button, a turn, and the game won.
    clickOn(under(stageWindow(), "Try Again"));
    untilInGame();
    playATurn();
    clickOn(under(find("Play Bar"), "Undo"));
    untilInGame();
    EXPECT_EQ(board()->moveRed(), 0);
    playATurn();
    gameEnds(Role::Black);
    untilPersonOrWindow();
    ASSERT_NE(stageWindow(), nullptr);
    EXPECT_EQ(text(stagePlay()->titleText), StagePlay::kReachedTitle);
    // One undo within the par: two stars; the best of the two attempts stays on disk.
    EXPECT_EQ(windowStars(), 2);
    EXPECT_EQ(storedEasy(2).Star(), 2);
    EXPECT_EQ(storedEasy(2).IsDone(), 1);
    EXPECT_EQ(storedEasy(3).IsUnlock(), 1);
    EXPECT_EQ(saves(), levelSaves);

    // Next stage: stage 3 on the same screen.
    clickOn(under(stageWindow(), "Next Stage"));
    untilInGame();
    EXPECT_EQ(goalLine(), "Stage 3: Find the winning shot");
    EXPECT_TRUE(sameSquares(*board()->logic, stage(3).startPosition()));
}

TEST_F(StagePlayFlowTest, AnOpenCardTheCatalogueLacksStaysOnTheStageScreen) {
    // Stage 4 is open in the store but not in the catalogue.
    StageManager::Instance().UpdateStageResult(GameModeType::EASY, 2,
                                               std::make_shared<StageInfo>(2, 1, 1, 1, 30000));
    writeSave(GameModeType::EASY, 3, 3);
    const auto levelSaves = saves();
    toStageScreen();
    ASSERT_TRUE(cardUnlocked(4));
    clickOn(card(4));
    run(2);
    EXPECT_FALSE(open(kGameScene));
    EXPECT_NE(card(4), nullptr);
    EXPECT_EQ(saves(), levelSaves);
}

TEST_F(StagePlayFlowTest, TheCoachsHintCostsTheThirdStar) {
    toStageScreen();
    playStage(1);
    clickOn(under(find("Top Bar"), "Coach"));
    const auto& solution = stage(1).solutionTurns;
    pressTurn(solution[0]);
    untilPersonOrWindow();
    pressTurn(solution[2]);
    untilPersonOrWindow();
    ASSERT_NE(stageWindow(), nullptr);
    EXPECT_EQ(text(stagePlay()->titleText), StagePlay::kReachedTitle);
    EXPECT_EQ(windowStars(), 2);
    EXPECT_EQ(storedEasy(1).Star(), 2);
}

TEST_F(StagePlayFlowTest, CardsNameTheirStagesBoardAndRules) {
    toStageScreen();
    EXPECT_EQ(text(cardView(1)->_nameTxt), "6\u00d76 International");
    EXPECT_EQ(text(cardView(3)->_nameTxt), "6\u00d76 American");
    // The catalogue holds no fourth stage.
    EXPECT_EQ(text(cardView(4)->_nameTxt), StageObjectBoard::kCaption);
}

TEST_F(StagePlayFlowTest, TheStageListOpensOnThePageOfTheStagePlayed) {
    // Stage 15, on the second page, is the one played last.
    controller().StagePlayed(GameModeType::EASY, 15);
    toStageScreen();
    EXPECT_EQ(text(find("Page Text")->component<platform::UiLabel>()), "2/25");
    EXPECT_EQ(text(cardView(1)->_noId), "13");
    // A stage of another level leaves the screen on its first page.
    controller().StagePlayed(GameModeType::HARD, 15);
    clickOn(find("Home"));
    ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
    run(1.1);
    toStageScreen();
    EXPECT_EQ(text(cardView(1)->_noId), "1");
}

TEST_F(StagePlayFlowTest, ADrawOfferedInAStageTriesTheStageAgainAndKeepsTheLevelsGame) {
    writeSave(GameModeType::EASY, 3, 3);
    const auto levelSaves = saves();
    toStageScreen();
    playStage(1);
    pressTurn(stage(1).solutionTurns[0]);
    untilPersonOrWindow();
    // The computer repeats itself: the board offers the draw.
    board()->SuggestDrawGame();
    ASSERT_TRUE(backend->runUntil(
        [this] {
            platform::SceneObject* yes = find("Yes");
            return yes != nullptr && yes->activeInHierarchy();
        },
        2));
    run(1);
    clickOn(find("Yes"));
    untilInGame();
    EXPECT_TRUE(sameSquares(*board()->logic, stage(1).startPosition()));
    EXPECT_EQ(goalLine(), "Stage 1: Find the winning shot");
    EXPECT_EQ(saves(), levelSaves);
}

}  // namespace
