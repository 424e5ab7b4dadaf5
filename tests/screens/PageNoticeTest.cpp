// A button that opens a web page says so on the screen, in one short line that goes again,
// when the page cannot be opened: at once (no browser launcher) or a moment later (the
// launcher gave up); nothing is said when the page opens.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/RecordingWebPageOpener.h"
#include "platform/services/Services.h"
#include "platform/ui/UiLabel.h"
#include "scenes/PrivacyPageLayout.h"
#include "screens/GameScreensFixture.h"
#include "ui_util/NoticeLine.h"

using Outcome = platform::RecordingWebPageOpener::Outcome;
using platform::SceneObject;

namespace {

class PageNoticeTest : public GameScreensFixture {
protected:
    platform::RecordingWebPageOpener& pages() {
        return dynamic_cast<platform::RecordingWebPageOpener&>(world().services().webPages());
    }
    // The line the open screens show now ("" when none is shown).
    std::string shownLine() {
        for (NoticeLine* n : world().findComponents<NoticeLine>()) {
            if (n->panel && n->panel->activeInHierarchy()) return n->text->text();
        }
        return "";
    }

    // Presses `button` with the opener answering `outcome`; then the line must read `said`
    // (empty: none) and be gone after its moment.
    void press(SceneObject* button, Outcome outcome, const std::string& said) {
        pages().setOutcome(outcome);
        const std::size_t started = pages().opened().size();
        clickOn(button);
        backend->stepFrames(2);
        EXPECT_EQ(pages().opened().size(), started + (outcome == Outcome::FailsAtOnce ? 0 : 1));
        EXPECT_EQ(shownLine(), said);
        run(NoticeLine::kShownSeconds + 0.1);
        EXPECT_EQ(shownLine(), "") << "and goes again";
    }
};

TEST_F(PageNoticeTest, TheStarSaysOnTheGameScreenWhenTheStorePageCannotBeOpened) {
    startGame();
    SceneObject* star = find("Rate");
    const std::string said = GamePlayController::kStorePageFailed;
    ASSERT_EQ(said, "The store page cannot be opened here.");
    for (const auto& [outcome, line] :
         {std::pair{Outcome::FailsAtOnce, said}, std::pair{Outcome::FailsLater, said},
          std::pair{Outcome::Opens, std::string()}}) {
        SCOPED_TRACE(line.empty() ? "opens" : "fails");
        press(star, outcome, line);
    }
    // An address that is no web address is not handed on, and said so too.
    game().storeAddress = "file:///etc";
    press(star, Outcome::FailsAtOnce, said);
}

TEST_F(PageNoticeTest, ReadOnlineSaysOnTheSettingsScreenWhenThePageCannotBeOpened) {
    openMenu();
    openSettingsWith("Settings");
    clickOn(inSettings("Privacy Button"));
    SceneObject* online =
        under(inSettings(PrivacyPageLayout::kPrivacyPage), PrivacyPageLayout::kReadOnline);
    const std::string said = SettingController::kWebPageFailed;
    press(online, Outcome::FailsAtOnce, said);
    press(online, Outcome::FailsLater, said);
    press(online, Outcome::Opens, "");
    EXPECT_EQ(pages().opened().back(), settings().privacyAddress);
}

}  // namespace
