/*
 * Checks what the stage screen shows for each level: card numbers, stars, locks, the title, the
 * background and the ways back to the menu. Results go into StageManager, and the screen turns
 * them into cards on three page objects, where page1 is the page in view and page3 the one to its
 * right. Cards take their state when they are shown, so results have to be stored before open() or
 * be followed by a page turn. StageManager and GameController are reached through Instance(), so
 * the tests set the level, the scene name and the pictures there, not on the screen.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "StageScreenFixture.h"
#include "persistence/StageInfo.h"
#include "platform/ui/UiImage.h"
#include "scenes/MenuLayerScene.h"
#include "screens/StageStarBoard.h"
#include "shell/Loading.h"

namespace {

using StageCardsTest = StageScreenFixture;
using platform::Colour;

// Compares channel by channel with float tolerance, so a failure tells which channel differs.
void expectColour(Colour want, Colour got) {
    EXPECT_FLOAT_EQ(want.r, got.r);
    EXPECT_FLOAT_EQ(want.g, got.g);
    EXPECT_FLOAT_EQ(want.b, got.b);
    EXPECT_FLOAT_EQ(want.a, got.a);
}

// Which of a star's two pictures shows: true for the filled one.
bool lit(const platform::Handle<StageStarBoard>& star) {
    // Exactly one of the two pictures may be active. Both or neither records a failure, but the
    // function goes on and returns the filled picture's state.
    EXPECT_NE(star->starFill->activeSelf(), star->starEmpty->activeSelf());
    return star->starFill->activeSelf();
}

std::vector<bool> starsOf(const StageObjectBoard& card) {
    return {lit(card._star1), lit(card._star2), lit(card._star3)};
}

// What a card shows of its lock.
void expectLocked(const StageObjectBoard& card, bool locked) {
    const Colour text =
        locked ? StageObjectBoard::kLockedColour : StageObjectBoard::kUnlockedColour;
    expectColour(text, card._noId->colour());
    expectColour(text, card._nameTxt->colour());
    // The fixture gives the two boxes different widths, so the width tells which picture the card
    // uses.
    EXPECT_EQ(card.bgBoard->picture()->width,
              locked ? StageScreenFixture::kLockedBoxWidth : StageScreenFixture::kUnlockedBoxWidth);
    EXPECT_EQ(card.btnClick->interactable(), !locked);
    // An unlocked card needs exactly one listener: with none a press does nothing, and with two it
    // would be handled twice.
    EXPECT_EQ(card.btnClick->onClick().listenerCount(), locked ? 0u : 1u);
}

TEST_F(StageCardsTest, AFreshInstallationUnlocksOnlyTheFirstStage) {
    open(GameModeType::EASY);
    const StagePage& shown = *stage->page1;
    const StagePage& right = *stage->page3;
    EXPECT_EQ(numbersOn(shown), numbersFrom(1, 12));
    EXPECT_EQ(numbersOn(right), numbersFrom(13, 12));
    for (const StagePage* page : {&shown, &right}) {
        for (int i = 0; i < 12; ++i) {
            SCOPED_TRACE(view(*page, i)._noId->text());
            const StageObjectBoard& card = view(*page, i);
            // Of the 24 cards on the two pages, only the first one in view is unlocked.
            expectLocked(card, !(page == &shown && i == 0));
            EXPECT_EQ(starsOf(card), (std::vector<bool>{false, false, false}));
            // Ids count from 0 while the numbers on the cards count from 1: the first card of the
            // right page has id 12 and shows 13.
            EXPECT_EQ(card._stageData->Id(), (page == &shown ? 0 : 12) + i);
        }
    }
    // The caption the scene gave stays.
    EXPECT_EQ(view(shown, 0)._nameTxt->text(), "STAGE");

    // Only the unlocked card answers a press, with the click sound.
    const int before = clicks();
    tapOn(card(shown, 1));
    EXPECT_EQ(clicks(), before);
    tapOn(card(shown, 0));
    EXPECT_EQ(clicks(), before + 1);
}

TEST_F(StageCardsTest, StarsAndLocksFollowTheStoredStages) {
    // Stages 1 to 4 of Medium played with 0 to 3 stars; each result unlocks the next stage.
    open(GameModeType::MEDIUM);
    // The second argument is the number of stars, here equal to the id, so stage 1 gets none and
    // stage 4 gets three. A result without stars still unlocks the next stage.
    for (int id = 0; id < 4; ++id)
        StageManager::Instance().UpdateStageResult(
            GameModeType::MEDIUM, id, std::make_shared<StageInfo>(id, id, 1, 1, 60000));
    // The screen was opened before the results were stored. Turning to page 1 and back shows the
    // first page's cards again with the new data.
    goToPage(1);
    stage->OnBackStage();
    // The turn must end before the cards are read, as they are looked up through page1, the page
    // in view.
    backend->run(kTurnDone);
    backend->stepFrames(2);

    const StagePage& shown = *stage->page1;
    const std::vector<std::vector<bool>> stars = {
        {false, false, false}, {true, false, false}, {true, true, false}, {true, true, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(starsOf(view(shown, i)), stars[static_cast<std::size_t>(i)]);
        expectLocked(view(shown, i), false);
    }
    // Stage 5 is unlocked by the fourth result, stage 6 is not.
    expectLocked(view(shown, 4), false);
    // Unlocked but not yet played: an open card without stars, unlike a locked one only in its
    // colours, box and button.
    EXPECT_EQ(starsOf(view(shown, 4)), (std::vector<bool>{false, false, false}));
    expectLocked(view(shown, 5), true);
    // A card shown again after a turn has one click listener, not one per showing.
    EXPECT_EQ(view(shown, 0).btnClick->onClick().listenerCount(), 1u);
}

TEST_F(StageCardsTest, AnUnreadableStageFileHidesEveryCardButKeepsTwentyFivePages) {
    // Easy's file holds rubbish; the other levels are fine.
    data.writeBytes(StageManager::FILE_NAME_EASY, std::vector<std::uint8_t>(64, 0x5a));
    open(GameModeType::EASY);
    EXPECT_TRUE(backend->logged(StageUtils::READ_PROBLEM));
    // The first, second and last page. Page indexes count from 0 and the caption from 1, so index
    // 24 shows "25/25".
    for (int page : {0, 1, 24}) {
        SCOPED_TRACE(page);
        goToPage(page);
        backend->stepFrames(2);
        EXPECT_TRUE(numbersOn(*stage->page1).empty());
        EXPECT_TRUE(numbersOn(*stage->page2).empty());
        EXPECT_TRUE(numbersOn(*stage->page3).empty());
        EXPECT_EQ(stage->_pageTxt->text(), std::to_string(page + 1) + "/25");
    }
    // The page count does not depend on readable stage data; only the cards are hidden.
    EXPECT_EQ(stage->listObj.size(), 25u);
}

TEST_F(StageCardsTest, TheTitleNamesTheLevel) {
    struct Case {
        GameModeType mode;
        const char* title;
    };
    // The last two rows are not levels of the stage screen: two-player mode and a value outside
    // the named modes both fall back to "EASY".
    const Case cases[] = {
        {GameModeType::EASY, "EASY"},      {GameModeType::MEDIUM, "MEDIUM"},
        {GameModeType::HARD, "HARD"},      {GameModeType::EXPERT, "EXPERT"},
        {GameModeType::TWOPLAYER, "EASY"}, {static_cast<GameModeType>(9), "EASY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(StageController::getTitleByMode(c.mode), c.title);
        open(c.mode);
        EXPECT_EQ(stage->_titleTxt->text(), c.title);
    }
}

TEST_F(StageCardsTest, ThePanelsShowTheCurrentLevelsTable) {
    // Hard stage 1 played: on the Hard screen stage 2 is open, on the Easy screen it is not.
    StageManager::Instance().UpdateStageResult(GameModeType::HARD, 0,
                                               std::make_shared<StageInfo>(0, 2, 1, 1, 1000));
    open(GameModeType::HARD);
    expectLocked(view(*stage->page1, 1), false);
    EXPECT_EQ(starsOf(view(*stage->page1, 0)), (std::vector<bool>{true, true, false}));
    open(GameModeType::EASY);
    expectLocked(view(*stage->page1, 1), true);
    EXPECT_EQ(starsOf(view(*stage->page1, 0)), (std::vector<bool>{false, false, false}));
}

TEST_F(StageCardsTest, TheBackgroundIsTheChosenOne) {
    // Board 2 and background 1 differ on purpose: the expected width is the base plus 1, so a
    // screen that used the board's index would fail.
    GameController::Instance().ChooseBoard(2);
    GameController::Instance().ChooseBackground(1);
    open();
    EXPECT_EQ(stage->bg->component<platform::UiImage>()->picture()->width, kBackgroundWidth + 1);
    // The second layer is the scene's own.
    EXPECT_EQ(stage->bg2->component<platform::UiImage>()->picture(), nullptr);
}

TEST_F(StageCardsTest, TheBackKeyOnlyClicks) {
    // The result must not depend on which scene the controller holds as current, so the key is
    // tried with two different names.
    for (ScenceName current : {ScenceName::StageGame, ScenceName::MenuScene}) {
        open();
        goToPage(3);
        GameController::Instance().CurrentSceneName(current);
        const int before = clicks();
        backend->pressBack();
        // Leaves a few frames in which a wrongly started scene change or page turn could show up.
        backend->stepFrames(3);
        EXPECT_EQ(clicks(), before + 1);
        EXPECT_EQ(stage->_currentPage, 3);
        EXPECT_EQ(world().scenes().activeScene().name(), kScene);
        EXPECT_EQ(GameController::Instance().CurrentSceneName(), current);
    }
}

TEST_F(StageCardsTest, TheHomeButtonClicksAndGoesToTheMainMenu) {
    open();
    GameController::Instance().CurrentSceneName(ScenceName::StageGame);
    const int before = clicks();
    platform::SceneObject* home = world().scenes().activeScene().find("Home");
    // tapOn takes a reference, so a missing button must end the test here.
    ASSERT_NE(home, nullptr);
    // The handler is called directly first, then the button is tapped. The second click shows that
    // the button itself is connected.
    stage->onBackScene();
    EXPECT_EQ(clicks(), before + 1);
    tapOn(*home);
    EXPECT_EQ(clicks(), before + 2);
    EXPECT_EQ(GameController::Instance().CurrentSceneName(), ScenceName::MenuScene);
    // Read after both the direct call and the tap, and the previous scene must still be StageGame,
    // not MenuScene.
    EXPECT_EQ(GameController::Instance().LastSceneName(), ScenceName::StageGame);
    EXPECT_EQ(Loading::sceneNameToLoad, "MenuScene");
    // The change of scene is not immediate: the name of the target is set first, and the menu has
    // up to 2 seconds to become the active scene.
    EXPECT_TRUE(backend->runUntil(
        [this] { return world().scenes().activeScene().name() == "MenuScene"; }, 2.0));
}

TEST_F(StageCardsTest, TheMenuSceneShowsTheStageScreenWhenItIsTheCurrentScreen) {
    MenuLayerScene::registerScene(world().scenes());
    // Mode and current scene name are set before the load, because they decide which screen the
    // menu scene shows and for which level.
    GameController::Instance().setCurrentMode(GameModeType::EXPERT);
    GameController::Instance().CurrentSceneName(ScenceName::StageGame);
    world().scenes().load(MenuLayerScene::kSceneName);
    backend->stepFrames(3);
    // The screen is built by the menu scene here and not by open(), so it is found by its root
    // name instead of through `stage`.
    platform::SceneObject* root =
        world().scenes().activeScene().findRoot(Scenes::StageScreenLayout::kRootName);
    ASSERT_NE(root, nullptr);
    auto* screen = root->component<StageController>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->_titleTxt->text(), "EXPERT");
    EXPECT_EQ(numbersOn(*screen->page1), numbersFrom(1, 12));
    EXPECT_EQ(screen->listObj.size(), 25u);
}

}  // namespace
