// The settings screen's language list, pressed as a player presses it: the screen that is
// open and the game's windows below it speak the language at once, and the choice is kept.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "SettingFixture.h"
#include "base/Translation.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "scenes/SessionTemplates.h"

namespace {

// The first label under `o` (itself included) whose English message is `message`.
platform::UiLabel* labelWithMessage(const platform::SceneObject& o, const std::string& message) {
    if (auto* l = o.component<platform::UiLabel>(); l != nullptr && l->message() == message)
        return l;
    for (std::size_t i = 0; i < o.childCount(); ++i)
        if (platform::UiLabel* found = labelWithMessage(*o.child(i), message)) return found;
    return nullptr;
}

class LanguageListTest : public SettingFixture {
protected:
    LanguageListTest() {
        checkers::startTranslations(CHECKERS_LOCALE_DIR);
        checkers::useLanguage("en");
    }
    ~LanguageListTest() override { checkers::useLanguage("en"); }

    static platform::Canvas& canvasOf(SettingController& s) {
        return *s.object().component<platform::Canvas>();
    }

    // A press and release at a canvas point, then frames for the click to land.
    void pressAt(SettingController& s, platform::Vec2 canvasPoint) {
        backend->tap(canvasOf(s).canvasToScreen(canvasPoint));
        backend->stepFrames(2);
    }

    // Opens the language list with a press on it and presses the row of option `index`.
    void choose(SettingController& s, int index) {
        platform::UiDropDown& list = *s.languageDrop;
        pressAt(s, platform::UiPlacement::shownRect(*list.object().component<platform::UiRect>())
                       .center());
        ASSERT_TRUE(list.isOpen()) << "a press on the language list did not open it";
        pressAt(s, list.rowRect(index).center());
        ASSERT_FALSE(list.isOpen());
        ASSERT_EQ(list.value(), index);
    }
};

TEST_F(LanguageListTest, PressingALanguageOverAGameSpeaksItAtOnceAndKeepsIt) {
    SettingController& s = open(true);
    ASSERT_TRUE(s.BackwardRow->activeSelf());
    // The game's windows below, built as the game scene builds them.
    const SessionTemplates::Windows windows =
        SessionTemplates::buildWindows(world(), *world().findScene("GameScene")->findRoot("Game"));
    const platform::UiLabel* newGame = labelWithMessage(*windows.lose, "New Game");
    const platform::UiLabel* title = labelWithMessage(s.object(), "Settings");
    ASSERT_NE(newGame, nullptr);
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->text(), "Settings");

    struct Case {
        const char* name;
        const char* code;
        const char* title;
        const char* newGame;
    };
    const Case cases[] = {
        {"Deutsch", "de", "Einstellungen", "Neues Spiel"},
        {"Русский", "ru", "Настройки", "Новая игра"},
        {"System language", "", "Settings", "New Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int index = -1;
        for (std::size_t i = 0; i < s.languageDrop->options().size(); ++i)
            if (s.languageDrop->options()[i] == c.name) index = static_cast<int>(i);
        ASSERT_GE(index, 0);
        choose(s, index);
        EXPECT_EQ(prefs().getString(PrefsKeys::language), c.code);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_EQ(newGame->text(), c.newGame);
    }
}

}  // namespace
