// The settings screen's switches of our own (why not, last move, high contrast) and the
// room the page gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SettingFixture.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiKeyFocus.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "support/TempAssets.h"

namespace {

using platform::CanvasRect;
using platform::UiToggle;

// A switch: its control on the screen, its key and its value while the key is absent.
struct Switch {
    const char* name;
    // Pointer to a SettingController member, so one table serves any screen object:
    // `screen.*s.control` picks that screen's handle, and the handle then leads to the toggle.
    platform::Handle<UiToggle> SettingController::*control;
    const char* key;
    bool byDefault;
};
// Both defaults occur here, so a test that stores the opposite value writes 0 for the first two
// rows and 1 for the third. A new switch needs only a row to be covered by the first three tests;
// the layout test has its own list of names.
const Switch kSwitches[] = {
    {"why not", &SettingController::showWhyNot, PrefsKeys::showWhyNot, true},
    {"last move", &SettingController::showLastMove, PrefsKeys::showLastMove, true},
    {"high contrast", &SettingController::highContrastBoard, PrefsKeys::highContrastBoard, false},
};

// Gives the rectangle as it shows on the canvas. An object without a UiRect yields a default
// CanvasRect, so the null component is not dereferenced.
CanvasRect shownAt(const platform::SceneObject& o) {
    const auto* rect = o.component<platform::UiRect>();
    return rect != nullptr ? platform::UiPlacement::shownRect(*rect) : CanvasRect{};
}

// Strict comparisons, so rectangles that merely touch do not overlap: with a at x 0, width 10, and
// b at x 10, the second test `10 < 10 + b.width` aside, `b.x < a.x + a.width` is 10 < 10 and
// fails.
bool overlap(const CanvasRect& a, const CanvasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// Edges are inclusive and there is no tolerance: a control flush with the panel's edge is still
// inside, one beyond it by any fraction is not.
bool inside(const CanvasRect& inner, const CanvasRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Searches depth first, so the first match in child order wins, even one nested deeper than a
// later sibling. The parent's own name is not compared, and the parent must not be null.
platform::SceneObject* find(platform::SceneObject* parent, const std::string& name) {
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        platform::SceneObject* c = parent->child(i);
        if (c->name() == name) return c;
        if (platform::SceneObject* deeper = find(c, name)) return deeper;
    }
    return nullptr;
}

class SettingSwitchesTest : public SettingFixture {
protected:
    // The object named `name` on the settings screen, or null.
    platform::SceneObject* under(const std::string& name) {
        SettingController* screen = screenOrNull();
        return screen != nullptr ? find(&screen->object(), name) : nullptr;
    }

    // A real click in the middle of where the switch shows, as a player's press.
    void press(UiToggle& toggle) {
        const platform::Vec2 at = shownAt(toggle.object()).center();
        // The centre is in canvas units and the click in screen pixels. Height alone sets the
        // scale: on a screen 960 high the factor is 0.5, so canvas y 400 is clicked at 200.
        backend->click(at * (static_cast<float>(world().screen().height) / 1920.0f));
        // Callers read the toggle, the stored key and the click count right after this, so the
        // frames that handle the press must run here.
        backend->stepFrames(2);
    }
};

TEST_F(SettingSwitchesTest, AnAbsentKeyShowsTheDefaultAndAStoredOneItsValue) {
    for (const bool overGame : {false, true}) {
        SCOPED_TRACE(overGame ? "over a game" : "over the menu");
        // The pass before left the opposite values stored, and the default shows only while the
        // key is absent.
        prefs().deleteAll();
        SettingController& fresh = open(overGame);
        for (const Switch& s : kSwitches)
            EXPECT_EQ((fresh.*s.control)->isOn(), s.byDefault) << s.name;
        close(fresh);
        for (const Switch& s : kSwitches)
            EXPECT_FALSE(prefs().hasKey(s.key)) << s.name << ": opening and closing keeps none";

        // Stores the opposite of each default, so a screen that ignored the stored value would
        // fail the check below.
        for (const Switch& s : kSwitches) prefs().setInt(s.key, s.byDefault ? 0 : 1);
        SettingController& stored = open(overGame);
        for (const Switch& s : kSwitches)
            EXPECT_EQ((stored.*s.control)->isOn(), !s.byDefault) << s.name;
        close(stored);
    }
}

TEST_F(SettingSwitchesTest, APressFlipsItsOwnKeyOnlyWithAClick) {
    SettingController& screen = open();
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        UiToggle& toggle = *(screen.*s.control);
        const int before = clicks();
        press(toggle);
        EXPECT_EQ(toggle.isOn(), !s.byDefault);
        // The fallback -1 is neither 0 nor 1, so a key that was not written cannot pass for a
        // stored value.
        EXPECT_EQ(prefs().getInt(s.key, -1), s.byDefault ? 0 : 1);
        EXPECT_EQ(clicks(), before + 1);
        for (const Switch& other : kSwitches) {
            // Compares pointers, not text. That is enough because both entries come from the same
            // table.
            if (other.key != s.key) {
                EXPECT_FALSE(prefs().hasKey(other.key)) << other.name;
            }
        }
        // The second press writes the default out instead of removing the key: "why not" goes from
        // 1 by default to a stored 0, then to a stored 1.
        press(toggle);
        EXPECT_EQ(toggle.isOn(), s.byDefault);
        EXPECT_EQ(prefs().getInt(s.key, -1), s.byDefault ? 1 : 0);
        // Without this the next switch's check that all other keys are absent would find this one.
        prefs().deleteKey(s.key);
    }
    // None of them is a rule: the game below carries on.
    close(screen);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"resume(go on)", "skin(0)"}));
}

TEST_F(SettingSwitchesTest, TheSwitchesSurviveARestartOnTheSameDataFolder) {
    // Must outlive each restart below, as the runs share the folder inside it.
    TempAssets data;
    const std::string folder = (data.root() / "data").string();
    restart(folder);
    SettingController& first = open();
    for (const Switch& s : kSwitches) press(*(first.*s.control));
    close(first);

    // The next run reads them back, and the screen shows them.
    restart(folder);
    for (const Switch& s : kSwitches)
        EXPECT_EQ(prefs().getInt(s.key, -1), s.byDefault ? 0 : 1) << s.name;
    SettingController& second = open();
    for (const Switch& s : kSwitches) {
        EXPECT_EQ((second.*s.control)->isOn(), !s.byDefault) << s.name;
        press(*(second.*s.control));
    }

    // Quitting with the screen still open keeps the change too.
    restart(folder);
    // The second run pressed each switch back without calling close, so these values were kept by
    // the press or by quitting, not by closing the screen.
    for (const Switch& s : kSwitches)
        EXPECT_EQ(prefs().getInt(s.key, -1), s.byDefault ? 1 : 0) << s.name;
    SettingController& third = open();
    for (const Switch& s : kSwitches) EXPECT_EQ((third.*s.control)->isOn(), s.byDefault) << s.name;
}

// The page is dense: over the menu and over a game (one row more) every control stands on
// the panel, none covers another, and no switch covers its label.
TEST_F(SettingSwitchesTest, EveryControlFitsOnThePanelWithoutCoveringAnother) {
    for (const bool overGame : {false, true}) {
        SCOPED_TRACE(overGame ? "over a game" : "over the menu");
        SettingController& screen = open(overGame);
        backend->run(1.0);
        const platform::SceneObject* panel = under("Panel");
        ASSERT_NE(panel, nullptr);
        const CanvasRect page = shownAt(*panel);
        const std::vector<platform::UiControl*> controls = platform::UiKeyFocus::reachable(world());
        // A lower bound, so that an empty or short list cannot let the loops below pass without
        // checking much.
        ASSERT_GE(controls.size(), 20u);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const CanvasRect a = shownAt(controls[i]->object());
            EXPECT_TRUE(inside(a, page)) << controls[i]->object().name();
            // Starting at i + 1 visits each pair once and skips comparing a control with itself;
            // overlap gives the same answer either way round.
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                EXPECT_FALSE(overlap(a, shownAt(controls[j]->object())))
                    << controls[i]->object().name() << " and " << controls[j]->object().name();
        }
        // Labels are looked up by name, and the switch is expected under the label's name plus "
        // Switch", as in "Last move Switch". Renaming either object stops the test at the null
        // check.
        for (const char* name : {"Move hints", "Last move", "Why not", "High contrast"}) {
            const platform::SceneObject* label = under(name);
            const platform::SceneObject* toggle = under(std::string(name) + " Switch");
            ASSERT_TRUE(label != nullptr && toggle != nullptr) << name;
            EXPECT_FALSE(overlap(shownAt(*label), shownAt(*toggle))) << name;
            EXPECT_TRUE(inside(shownAt(*label), page)) << name;
        }
        close(screen);
    }
}

}  // namespace
