/*
 * Drives the menu and settings screens of a headless backend with the keyboard and checks where
 * the focus lands. The tests send Tab through one helper, which presses the key, steps the backend
 * and reads the focused control back from the world. The focus carries over from call to call, so
 * the order of presses within a test matters. The menu tests compare against a fixed list of
 * button names and check that an open window confines Tab. The settings test compares the walk
 * with the reachable controls and their places on screen, then works a switch, a list and a button
 * by key.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiKeyFocus.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiToggle.h"
#include "scenes/HelpPageLayout.h"
#include "scenes/MenuScene.h"
#include "screens/ScreensFixture.h"
#include "screens/SettingFixture.h"

using platform::Key;
using platform::SceneObject;
using platform::UiButton;
using platform::UiKeyFocus;

namespace {

// The name of the focused button after one key, and whether its outline shows.
std::string pressAndName(platform::HeadlessBackend& backend, Key key, bool shift = false) {
    // The step stands between the press and the read, so the focus read below is the one after the
    // key was handled.
    backend.pressKey(key, shift);
    backend.step();
    platform::UiControl* b = backend.world().uiInput().keyFocus().focused();
    if (b == nullptr) return "(none)";
    SceneObject* frame = nullptr;
    // Only direct children are searched, so the outline has to hang straight under the focused
    // control.
    for (std::size_t i = 0; i < b->object().childCount(); ++i)
        if (b->object().child(i)->name() == UiKeyFocus::kFrameName) frame = b->object().child(i);
    // The suffix makes each comparison of names check the outline too: "Help (no outline)" does
    // not equal "Help".
    if (frame == nullptr || !frame->activeSelf()) return b->object().name() + " (no outline)";
    return b->object().name();
}

class MenuTabOrderTest : public ScreensFixture {
protected:
    void SetUp() override {
        backend->setScreenSize(540, 960);
        // Both preferences are stored before the scene is entered, so it finds them when it
        // starts.
        prefs().setInt(PrefsKeys::FirstTime, 1);
        prefs().setInt(PrefsKeys::ContinuedBtn, 1);
        enter(MenuScene::kSceneName);
        controller().CurrentSceneName(ScenceName::MenuScene);
        run(1.1);
    }
    std::string tab(bool shift = false) { return pressAndName(*backend, Key::Tab, shift); }
};

TEST_F(MenuTabOrderTest, TabGoesDownTheHomePageAndRoundShiftTabGoesBack) {
    const std::vector<std::string> order{"New Game", "Choose Level", "Quick Play", "Continue",
                                         "Settings", "Help",         "Statistics", "Exit"};
    std::vector<std::string> seen;
    // One press more than there are names: the ninth press has to come back to the first of the
    // eight.
    for (std::size_t i = 0; i < order.size() + 1; ++i) seen.push_back(tab());
    std::vector<std::string> expected = order;
    expected.push_back(order.front());  // round at the end
    EXPECT_EQ(seen, expected);

    seen.clear();
    // The focus stands on "New Game" after the ninth press, so the first step back goes round to
    // "Exit" and the second to "Statistics".
    for (std::size_t i = 0; i < 2; ++i) seen.push_back(tab(true));
    EXPECT_EQ(seen, (std::vector<std::string>{"Exit", "Statistics"}));
    // Only one outline shows at a time.
    int outlines = 0;
    // Adds one for each active frame under any control found, so a control that kept its outline
    // after losing the focus would raise the sum above 1.
    for (platform::UiControl* b : world().findComponents<platform::UiControl>(true))
        for (std::size_t i = 0; i < b->object().childCount(); ++i)
            outlines += b->object().child(i)->name() == UiKeyFocus::kFrameName &&
                        b->object().child(i)->activeSelf();
    EXPECT_EQ(outlines, 1);
}

TEST_F(MenuTabOrderTest, EnterClicksTheFocusedButtonAndAWindowKeepsTheFocusInside) {
    // Nothing focused: Enter is not the user interface's.
    backend->pressKey(Key::Enter);
    backend->step();
    EXPECT_FALSE(find(HelpPageLayout::kHelpPage)->activeSelf());

    // From no focus, seven presses reach "Statistics", the seventh name; one step back is then
    // "Help", the sixth.
    for (int i = 0; i < 7; ++i) tab();
    ASSERT_EQ(tab(true), "Help");
    // Taken just before Enter, so the difference below counts this key's click alone.
    const int before = clicks();
    backend->pressKey(Key::Enter);
    backend->step();
    SceneObject* help = find(HelpPageLayout::kHelpPage);
    ASSERT_TRUE(help->activeSelf());
    EXPECT_EQ(clicks(), before + 1);

    // The page hides the home page from the pointer, so from the keyboard too.
    EXPECT_EQ(tab(), HelpPageLayout::kClose);
    EXPECT_EQ(tab(), HelpPageLayout::kClose);
    EXPECT_EQ(tab(true), HelpPageLayout::kClose);
    // Space has to work the focused button just as Enter does.
    backend->pressKey(Key::Space);
    backend->step();
    EXPECT_FALSE(help->activeSelf());

    // The closed page's button is no longer reachable: Tab starts again at the top, and
    // Enter on a focus that went away is left to the game.
    EXPECT_EQ(tab(), "New Game");
    EXPECT_EQ(tab(), "Choose Level");
    SceneObject* levels = find(MenuScene::kLevelWindow);
    backend->pressKey(Key::Enter);
    backend->step();
    ASSERT_TRUE(levels->activeSelf());
    run(0.6);
    const std::string first = tab();
    // Looks the name up beneath the window instead of expecting a certain button, so the test does
    // not depend on which one comes first.
    EXPECT_NE(under(levels, first), nullptr) << first << " is not in the level window";
}

class SettingsTabOrderTest : public SettingFixture {};

TEST_F(SettingsTabOrderTest, TabVisitsEveryControlOnceTopDownAndEnterWorksIt) {
    open();
    backend->run(1.0);
    // Taken before the first Tab; its size is the length of one full round and also bounds the
    // searching loops further down.
    const std::vector<platform::UiControl*> reachable = UiKeyFocus::reachable(world());
    ASSERT_GE(reachable.size(), 12u) << "buttons, switches and lists";

    std::vector<std::string> seen;
    std::vector<platform::Vec2> where;
    // One press for each reachable control. With no name seen twice, the round has visited as many
    // controls as can be reached.
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        seen.push_back(pressAndName(*backend, Key::Tab));
        platform::UiControl* b = world().uiInput().keyFocus().focused();
        ASSERT_NE(b, nullptr);
        where.push_back(
            platform::UiPlacement::shownRect(*b->object().component<platform::UiRect>()).center());
    }
    // The set drops repeats, so two controls sharing a name would fail here as well as one visited
    // twice.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size())
        << "each button once";
    for (const char* name :
         {"Why not Switch", "Last move Switch", "High contrast Switch", "Board picture Button",
          "Background Button", "Stages Button", "Menu Button", "Privacy Button", "Done Button"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
    // The aids' switches, two to a row, between the board size and the skins.
    const std::vector<std::string> aids{"Board size List",      "Move hints Switch",
                                        "Last move Switch",     "Why not Switch",
                                        "High contrast Switch", "Board skin List"};
    // The six names have to follow each other without a gap, which the single lookups above do not
    // ask.
    EXPECT_NE(std::search(seen.begin(), seen.end(), aids.begin(), aids.end()), seen.end());
    // Rows from the top down, left to right within a row.
    for (std::size_t i = 1; i < where.size(); ++i) {
        // Centres at most 8 units apart in height count as one row. With y growing upwards, 500
        // then 495 is the same row and x must grow, while 500 then 480 is a step down to the next
        // row.
        const bool sameRow = std::abs(where[i].y - where[i - 1].y) <= 8;
        EXPECT_TRUE(sameRow ? where[i].x > where[i - 1].x : where[i].y < where[i - 1].y)
            << seen[i - 1] << " then " << seen[i];
    }
    // The last four are the row of leave buttons; Shift+Tab walks them backwards.
    EXPECT_EQ(seen.back(), "Done Button");
    // The full round ended on the last control, so one more Tab wraps to the first, and the two
    // steps back cross the same seam again.
    EXPECT_EQ(pressAndName(*backend, Key::Tab), seen.front());
    EXPECT_EQ(pressAndName(*backend, Key::Tab, true), "Done Button");
    EXPECT_EQ(pressAndName(*backend, Key::Tab, true), "Privacy Button");

    // A switch flips and a list steps to its next option, round at the end.
    platform::UiToggle* toggle = nullptr;
    platform::UiDropDown* list = nullptr;
    // Keeps the first control of each kind: the cast gives null for other kinds, so the search
    // goes on until one fits.
    for (platform::UiControl* c : reachable) {
        if (toggle == nullptr) toggle = dynamic_cast<platform::UiToggle*>(c);
        if (list == nullptr) list = dynamic_cast<platform::UiDropDown*>(c);
    }
    ASSERT_NE(toggle, nullptr) << "the switches are on the way";
    ASSERT_NE(list, nullptr) << "the lists are on the way";
    // Tabs on until the switch has the focus; the bound makes the test fail instead of going round
    // for ever if it never gets there.
    for (std::size_t i = 0; world().uiInput().keyFocus().focused() != toggle; ++i) {
        ASSERT_LT(i, reachable.size());
        pressAndName(*backend, Key::Tab);
    }
    const bool wasOn = toggle->isOn();
    backend->pressKey(Key::Enter);
    backend->step();
    EXPECT_EQ(toggle->isOn(), !wasOn);
    for (std::size_t i = 0; world().uiInput().keyFocus().focused() != list; ++i) {
        ASSERT_LT(i, reachable.size());
        pressAndName(*backend, Key::Tab);
    }
    const int count = static_cast<int>(list->options().size());
    // With a single option a step would leave the value as it was and the loop below would prove
    // nothing.
    ASSERT_GT(count, 1);
    const int was = list->value();
    // One press per option makes a full round: with three options and a start at 1 the values are
    // 2, 0 and 1 again.
    for (int k = 1; k <= count; ++k) {
        backend->pressKey(Key::Space);
        backend->step();
        EXPECT_EQ(list->value(), (was + k) % count);
    }

    // To the board picture button, and Enter opens the board pictures' window.
    for (std::size_t i = 0; pressAndName(*backend, Key::Tab) != "Board picture Button"; ++i)
        ASSERT_LT(i, reachable.size());
    // The window is checked to be closed first, so finding it open afterwards is the work of the
    // Enter key.
    SettingController* screen = screenOrNull();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->boardsWindow.get(), nullptr);
    EXPECT_FALSE(screen->boardsWindow->activeSelf());
    backend->pressKey(Key::Enter);
    backend->step();
    EXPECT_TRUE(screen->boardsWindow->activeSelf());
}

}  // namespace
