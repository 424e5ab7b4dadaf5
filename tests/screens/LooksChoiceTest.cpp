// The board picture and the background as a player chooses them on the settings screen:
// whichever list or window made the choice last, every list shows it and every screen (the
// game's board and background, its looks page, the menu) uses it.
#include <gtest/gtest.h>

#include "persistence/GameInfo.h"
#include "persistence/TextPrefs.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiScrollView.h"
#include "platform/view/ImageRenderer.h"
#include "screens/GameScreensFixture.h"
#include "screens/MainController.h"

using platform::SceneObject;

namespace {

class LooksChoiceTest : public GameScreensFixture {
protected:
    int gameBoard() { return widthOf(game().Board->picture()); }
    int gameBackground() { return widthOf(game().Bg->picture()); }
    int menuBackground() {
        const MainController* menu = world().findComponent<MainController>();
        return widthOf(menu->bg->component<platform::UiImage>()->picture());
    }
    // Opens the board (or background) picture window by its button and lets it grow in.
    void openWindow(bool board) {
        clickOn(inSettings(board ? "Board picture Button" : "Background Button"));
        run(0.6);
    }
    // The window's own button that closes it.
    void closeWindow(bool board) {
        SettingController& s = settings();
        clickOn(under(board ? s.boardsWindow.get() : s.BgWindow.get(), "Done Button"));
        run(0.3);
    }
    // The item the window's marker stands on (-1: none).
    static int marked(const SettingController& s, bool board) {
        const auto& items = board ? s.boards : s.Bgs;
        const SceneObject* marker = board ? s.selectedBoard.get() : s.selectedBg.get();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (marker->parent() == items[i].get()) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(LooksChoiceTest, ABoardPictureChosenOverTheGameIsTheBoardOfEveryListAndScreen) {
    startGame();
    ASSERT_EQ(gameBoard(), 100);
    openSettingsWith("Settings");
    ASSERT_EQ(settings().skinBoardDrop->shownOption(), "Maple");

    openWindow(true);
    ASSERT_EQ(marked(settings(), true), 0);
    clickOn(under(settings().boardsWindow.get(), "Board picture 1"));
    EXPECT_EQ(marked(settings(), true), 1);
    EXPECT_EQ(settings().skinBoardDrop->shownOption(), "Marble") << "the list under the window";
    EXPECT_EQ(gameBoard(), 101) << "the game below at once";
    closeWindow(true);
    closeSettings();

    EXPECT_EQ(gameBoard(), 101);
    EXPECT_EQ(prefs().getInt(PrefsKeys::Board), 1);
    EXPECT_EQ(prefs().getString(PrefsKeys::kSkinBoard), "1") << "both stores keep the choice";
    // The game's looks page shows the same picture.
    clickOn(find("Looks"));
    EXPECT_EQ(widthOf(game().settingsImage[0]->picture()), 101);
    clickOn(under(find("Looks Page"), "Close"));

    // The next visit opens the list and the window on it.
    openSettingsWith("Settings");
    EXPECT_EQ(settings().skinBoardDrop->shownOption(), "Marble");
    openWindow(true);
    EXPECT_EQ(marked(settings(), true), 1);
    EXPECT_FLOAT_EQ(settings().boardscroll->contentPosition().x,
                    -settings().boards[1]->transform().localPosition().x);
}

TEST_F(LooksChoiceTest, ABoardSkinPickedInTheListIsMarkedInTheWindowAndPlayedOn) {
    startGame();
    openSettingsWith("Settings");
    // First the window, then the list: the list's pick is the one that counts.
    openWindow(true);
    clickOn(under(settings().boardsWindow.get(), "Board picture 1"));
    closeWindow(true);
    pick(*settings().skinBoardDrop, 2);
    EXPECT_EQ(settings().skinBoardDrop->shownOption(), "Felt");
    EXPECT_EQ(gameBoard(), 102) << "the game below at once";
    openWindow(true);
    EXPECT_EQ(marked(settings(), true), 2);
    EXPECT_FLOAT_EQ(settings().boardscroll->contentPosition().x,
                    -settings().boards[2]->transform().localPosition().x)
        << "the window opens on it";
    closeWindow(true);
    closeSettings();
    EXPECT_EQ(gameBoard(), 102);
    EXPECT_EQ(prefs().getInt(PrefsKeys::Board), 2);
    EXPECT_EQ(prefs().getString(PrefsKeys::kSkinBoard), "2");

    // A game started later is played on it.
    startGame("MEDIUM");
    EXPECT_EQ(gameBoard(), 102);
}

TEST_F(LooksChoiceTest, ABackgroundChosenOverTheMenuIsTheMenusAndTheGamesBackground) {
    openMenu();
    ASSERT_EQ(menuBackground(), 300);
    openSettingsWith("Settings");
    // Another board skin does not change the background.
    pick(*settings().skinBoardDrop, 2);
    openWindow(false);
    ASSERT_EQ(marked(settings(), false), 0);
    clickOn(under(settings().BgWindow.get(), "Background 1"));
    EXPECT_EQ(marked(settings(), false), 1);
    closeWindow(false);
    closeSettings();

    EXPECT_EQ(menuBackground(), 301) << "the menu takes it up as the screen closes";
    EXPECT_EQ(prefs().getInt(PrefsKeys::Bg), 1);
    EXPECT_EQ(prefs().getString(PrefsKeys::kSkinId), "1") << "the record's background too";
    // The menu shows it on its next visit, the game when it starts.
    openMenu();
    EXPECT_EQ(menuBackground(), 301);
    startGame();
    EXPECT_EQ(gameBackground(), 301);
    EXPECT_EQ(gameBoard(), 102);
    // And the settings window opens on it.
    openSettingsWith("Settings");
    openWindow(false);
    EXPECT_EQ(marked(settings(), false), 1);
}

}  // namespace
