/*
 * Checks the one shared controller: the settings and skin pictures it loads on first use, how a
 * stored choice becomes a picture, and how it moves between screens through the loading scene.
 * Tests write their pictures and stored values before the first Instance() call, so that it finds
 * them in the test's own world. loadScence records the new and the previous screen, leaves the
 * target's name and mode in Loading's static fields and opens the loading scene; frames then carry
 * the load out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "persistence/PrefsKeys.h"
#include "persistence/TextPrefs.h"
#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiSlider.h"
#include "scenes/SceneRegistry.h"
#include "shell/GameController.h"
#include "shell/Loading.h"
#include "shell/Miscs.h"
#include "support/TempAssets.h"

using namespace platform;

namespace {

// The controller outlives a single test unless it is destroyed, so it goes both before and after
// each one. The destructor's body runs before the members are destroyed, so the controller goes
// while its world still exists.
class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest() {
        world.log().setSink([](Log::Level, const std::string&) {});
        world.log().keepLines(true);
        world.resources().setRoot(pictures.root());
        GameController::DestroyInstanceForTests();
    }
    ~GameControllerTest() override { GameController::DestroyInstanceForTests(); }

    // A missing picture reads as -1, which no expected width matches, so the check fails without
    // touching a null picture.
    static int widthOf(const PictureRef& p) { return p ? p->width : -1; }

    bool isLoaded(const std::string& name) const { return world.findScene(name) != nullptr; }

    // Pictures one pixel high whose width tells them apart.
    TempAssets pictures;
    // Declared after the pictures, so it is destroyed first and its resource folder outlives it.
    World world;
};

TEST_F(GameControllerTest, FirstUseLoadsFirstRunSettingsAndStartsOnTheStageScreen) {
    GameController& controller = GameController::Instance();
    EXPECT_EQ(&controller, &GameController::Instance());
    EXPECT_EQ(controller.CurrentSceneName(), ScenceName::StageGame);
    EXPECT_EQ(controller.LastSceneName(), ScenceName::StageGame);
    EXPECT_EQ(controller.getCurrentMode(), GameModeType::EASY);
    EXPECT_EQ(controller.MyGameInfo().SkinOpponent(), 1);

    controller.setCurrentMode(GameModeType::TWOPLAYER);
    EXPECT_EQ(controller.MyGameInfo().CurrentMode(), GameModeType::TWOPLAYER);
}

TEST_F(GameControllerTest, SkinIndicesBeyondTheListGiveItsLastPicture) {
    // Widths: board n is 100 + n, background n is 200 + n, piece n is 300 + n.
    for (int i = 0; i < 5; ++i)
        pictures.writePng("skin/board/" + std::to_string(i) + ".png", 100 + i, 1);
    for (int i = 0; i < 3; ++i)
        pictures.writePng("skin/Backgrounds/" + std::to_string(i) + ".png", 200 + i, 1);
    for (int i = 0; i < 2; ++i)
        pictures.writePng("skin/piece/" + std::to_string(i) + ".png", 300 + i, 1);
    pictures.writePng("skin/hints/error.png", 400, 1);
    GameController& c = GameController::Instance();
    GameInfo& info = c.MyGameInfo();
    EXPECT_EQ(c.BoardSkinSprite().size(), 5u);
    EXPECT_EQ(widthOf(c.GetHintError()), 400);
    EXPECT_EQ(c.GetHintCanMoveSprite(), nullptr);

    struct Case {
        int skinBoard, skinId, player, opponent;
        int board, background, playerPiece, opponentPiece;
    };
    // In the second case board 99 falls back to the last index, 4, so width 104, and piece 7 to
    // index 1, so 301; in the last one background 50 becomes index 2, so 202.
    const Case cases[] = {
        {0, 0, 0, 1, 100, 200, 300, 301},
        {99, 0, 7, 1, 104, 200, 301, 301},
        // The background is the chosen one (SkinId), whatever the board.
        {1, 2, 1, 0, 101, 202, 301, 300},
        {2, 50, 0, 0, 102, 202, 300, 300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.skinBoard);
        info.SkinBoard(k.skinBoard);
        info.SkinId(k.skinId);
        info.SkinPlayer(k.player);
        info.SkinOpponent(k.opponent);
        EXPECT_EQ(widthOf(c.GetCurrentBoardSkinSprite()), k.board);
        EXPECT_EQ(widthOf(c.GetCurrentBackgroundSprite()), k.background);
        EXPECT_EQ(widthOf(c.GetCurrentPlayerSkinSprite()), k.playerPiece);
        EXPECT_EQ(widthOf(c.GetCurrentOpponentSkinSprite()), k.opponentPiece);
    }
    EXPECT_EQ(widthOf(c.GetBackgroundSprite(1)), 201);
    EXPECT_EQ(widthOf(c.GetBackgroundSprite(50)), 202);
}

// A board picture and a background are each one choice: the key the game's pictures are
// read by and the record's field, written together and read the same everywhere.
TEST_F(GameControllerTest, EachLookIsOneChoiceKeptInItsKeyAndTheRecord) {
    for (int i = 0; i < 4; ++i) {
        pictures.writePng("skin/board/" + std::to_string(i) + ".png", 100 + i, 1);
        pictures.writePng("skin/Backgrounds/" + std::to_string(i) + ".png", 200 + i, 1);
    }
    // Stored by the older pickers, each into one of the two places: the key, which the
    // game's board and background showed, wins; without a key the record's value counts.
    world.prefs().setInt(PrefsKeys::Board, 3);
    // The record's fields are stored as text, apart from the integer under PrefsKeys::Board, so
    // the two can disagree: here 3 against 1.
    TextPrefs::SetInt(world.prefs(), PrefsKeys::kSkinBoard, 1);
    TextPrefs::SetInt(world.prefs(), PrefsKeys::kSkinId, 2);
    GameController& c = GameController::Instance();
    EXPECT_EQ(c.CurrentBoardIndex(), 3);
    EXPECT_EQ(c.MyGameInfo().SkinBoard(), 3);
    EXPECT_EQ(c.CurrentBackgroundIndex(), 2);
    EXPECT_EQ(c.MyGameInfo().SkinId(), 2);
    EXPECT_EQ(widthOf(c.GetCurrentBoardSkinSprite()), 103);
    EXPECT_EQ(widthOf(c.GetCurrentBackgroundSprite()), 202);

    // A choice reaches both places at once.
    c.ChooseBoard(1);
    c.ChooseBackground(3);
    EXPECT_EQ(world.prefs().getInt(PrefsKeys::Board), 1);
    EXPECT_EQ(c.MyGameInfo().SkinBoard(), 1);
    EXPECT_EQ(world.prefs().getInt(PrefsKeys::Bg), 3);
    EXPECT_EQ(c.MyGameInfo().SkinId(), 3);
    EXPECT_EQ(widthOf(c.GetCurrentBoardSkinSprite()), 101);
    EXPECT_EQ(widthOf(c.GetCurrentBackgroundSprite()), 203);

    // A stored index that names no picture is read as the nearest one there is.
    world.prefs().setInt(PrefsKeys::Board, 9);
    world.prefs().setInt(PrefsKeys::Bg, -2);
    // The controller is already built, so these calls read the store afresh; with pictures 0 to 3,
    // 9 becomes 3 and -2 becomes 0.
    EXPECT_EQ(c.CurrentBoardIndex(), 3);
    EXPECT_EQ(c.CurrentBackgroundIndex(), 0);
}

TEST_F(GameControllerTest, ScreensMapToTheirScenes) {
    EXPECT_EQ(GameController::getStringNameScence(ScenceName::MenuScene), "MenuScene");
    EXPECT_EQ(GameController::getStringNameScence(ScenceName::MainPlayGame), "GameScene");
    // Several screens share the scene "Menu", so a scene's name alone does not tell which screen
    // is open.
    EXPECT_EQ(GameController::getStringNameScence(ScenceName::StageGame), "Menu");
    EXPECT_EQ(GameController::getStringNameScence(ScenceName::Settings), "Menu");
    EXPECT_EQ(GameController::getStringNameScence(static_cast<ScenceName>(3)), "Menu");
}

TEST_F(GameControllerTest, NumberedSkinPicturesLoadFromTheirFolders) {
    // Icons and full pictures lie in sibling folders under different numbers, so a lookup in the
    // wrong one finds nothing.
    pictures.writePng("skin/board/icon/board_3.png", 13, 1);
    pictures.writePng("skin/board/img/board_12.png", 112, 1);
    pictures.writePng("skin/background/icon/bg_0.png", 20, 1);
    pictures.writePng("skin/background/img/img_2.png", 22, 1);
    pictures.writePng("skin/pice/icon/pice_1.png", 31, 1);
    pictures.writePng("skin/pice/img/pice_4.png", 34, 1);
    EXPECT_EQ(widthOf(Miscs::getSkinBoardIcon(3)), 13);
    EXPECT_EQ(widthOf(Miscs::getSkinBoard(12)), 112);
    EXPECT_EQ(widthOf(Miscs::getSkinSpriteBackroundIcon(0)), 20);
    EXPECT_EQ(widthOf(Miscs::getSkinSpriteBackround(2)), 22);
    EXPECT_EQ(widthOf(Miscs::getSkinSpritePiceIcon(1)), 31);
    EXPECT_EQ(widthOf(Miscs::getSkinSpritePice(4)), 34);
    // These lookups do not fall back to the last picture: number 4 was never written, so the
    // result is null.
    EXPECT_EQ(Miscs::getSkinBoardIcon(4), nullptr);

    // The value is the time of day: a day has 24 * 3600000 = 86400000 milliseconds.
    const std::int64_t ms = Miscs::getCurrentMilisecond();
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 24LL * 3600000 + 1000);  // a leap second at most
}

// The loading scene over real scene builders, with dummies for the screens it loads.
class SceneFlowTest : public GameControllerTest {
protected:
    // registerAll comes first, so that the three dummies take the place of the real builders while
    // the loading scene stays real.
    SceneFlowTest() {
        Scenes::registerAll(world);
        // The name is captured by value, as the builder runs after the loop variable is gone; the
        // text it points to is a literal and stays.
        for (const char* name : {"Menu", "MenuScene", "GameScene"})
            world.scenes().registerScene(name, [name](Scene& scene) {
                SceneObject::createIn(scene, std::string(name) + " root");
            });
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
};

TEST_F(SceneFlowTest, SettingsOpenOverTheMenuAndCloseBackToIt) {
    GameController& c = GameController::Instance();
    // The second argument chooses the mode: false replaces the open scenes, true adds to them. The
    // screens change and the loading scene opens within the call, before any frame.
    c.loadScence(ScenceName::MenuScene, false);
    EXPECT_EQ(c.CurrentSceneName(), ScenceName::MenuScene);
    EXPECT_EQ(c.LastSceneName(), ScenceName::StageGame);
    EXPECT_EQ(Loading::sceneNameToLoad, "MenuScene");
    EXPECT_EQ(Loading::loadSceneMode, SceneLoadMode::Single);
    EXPECT_TRUE(isLoaded(Loading::kSceneName));
    frames(10);
    // A single load replaced everything, the loading scene included.
    EXPECT_TRUE(isLoaded("MenuScene"));
    EXPECT_FALSE(isLoaded(Loading::kSceneName));

    c.loadScence(ScenceName::Settings, true);
    EXPECT_EQ(c.CurrentSceneName(), ScenceName::Settings);
    EXPECT_EQ(c.LastSceneName(), ScenceName::MenuScene);
    EXPECT_EQ(Loading::sceneNameToLoad, "Menu");
    EXPECT_EQ(Loading::loadSceneMode, SceneLoadMode::Additive);
    frames(10);
    // Added: the menu stays below, and the loading scene removed itself.
    EXPECT_TRUE(isLoaded("Menu"));
    EXPECT_TRUE(isLoaded("MenuScene"));
    EXPECT_FALSE(isLoaded(Loading::kSceneName));

    // The controller names the menu again at once, but the scene itself needs frames to go.
    c.unLoadScence(ScenceName::Settings, true);
    EXPECT_EQ(c.CurrentSceneName(), ScenceName::MenuScene);
    frames(3);
    EXPECT_FALSE(isLoaded("Menu"));
    EXPECT_TRUE(isLoaded("MenuScene"));
}

TEST_F(SceneFlowTest, TheProgressBarFollowsTheLoadFromItsFirstFrame) {
    // Spreading the load over four frames gives the bar values to show in between.
    world.scenes().setBackgroundLoadFrames(4);
    GameController::Instance().loadScence(ScenceName::MainPlayGame, true);
    auto* loading = world.findComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->progressBar, nullptr);
    UiSlider* bar = loading->progressBar;
    // Something the first frame must overwrite with the load's progress (0 when it starts).
    bar->setValueQuietly(0.75f);

    std::vector<float> shown;
    // The bar belongs to the loading scene and goes with it, so it is read only while a Loading is
    // still found after the step. The limit of 20 ends the loop if the load never finishes.
    while (world.findComponent<Loading>() != nullptr && shown.size() < 20) {
        world.step(1.0f / 60);
        if (world.findComponent<Loading>() != nullptr) shown.push_back(bar->value());
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), 0.0f);
    // The bar may pause between frames but must not fall back.
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_GT(shown.back(), 0.0f);
    EXPECT_TRUE(isLoaded("GameScene"));
    EXPECT_FALSE(isLoaded(Loading::kSceneName));
}

}  // namespace
