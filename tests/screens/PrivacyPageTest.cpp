// The privacy statement inside the game: the settings screen's Privacy button opens its page
// over the screen, its close button and the back key close it, and it says what the game
// keeps, where, and that nothing leaves the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/DataFolder.h"
#include "platform/services/Services.h"
#include "platform/ui/UiLabel.h"
#include "scenes/PrivacyPageLayout.h"
#include "screens/GameScreensFixture.h"
#include "screens/PrivacyPage.h"

using platform::SceneObject;

namespace {

class PrivacyPageTest : public GameScreensFixture {
protected:
    SceneObject* page() { return inSettings(PrivacyPageLayout::kPrivacyPage); }
    bool pageShown() { return page() != nullptr && page()->activeInHierarchy(); }
    // Every text the page shows, one after another.
    std::string pageText() {
        std::string out;
        for (platform::UiLabel* l : world().findComponents<platform::UiLabel>())
            if (l->object().activeInHierarchy() && under(page(), l->object().name()) != nullptr)
                out += l->text() + "\n";
        return out;
    }
};

TEST_F(PrivacyPageTest, PrivacyShowsTheStatementWhichItsButtonAndTheBackKeyClose) {
    world().services().setDataFolder(platform::DataFolder("/home/ann/.local/share/checkers/data"));
    openMenu();
    openSettingsWith("Settings");
    ASSERT_FALSE(pageShown());
    int before = clicks();
    clickOn(inSettings("Privacy Button"));
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(clicks(), before + 1);
    const std::string text = pageText();
    for (const char* said : {"Nothing leaves this machine", "/home/ann/.local/share/checkers/data",
                             "prefs.sqlite", "snapshot0.dat to snapshot4.dat in the data folder",
                             "games.pdn", "checkers.log", "datasteasy.dat"})
        EXPECT_NE(text.find(said), std::string::npos) << said << " in:\n" << text;

    // Its close button leaves the settings screen as it was.
    before = clicks();
    clickOn(under(page(), PrivacyPageLayout::kClose));
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(clicks(), before + 1);
    ASSERT_NE(settingsOrNull(), nullptr);

    // The back key closes the page first, and only then the screen.
    clickOn(inSettings("Privacy Button"));
    ASSERT_TRUE(pageShown());
    backend->pressBack();
    backend->stepFrames(2);
    EXPECT_FALSE(pageShown());
    EXPECT_NE(settingsOrNull(), nullptr) << "the settings screen stays";
    backend->pressBack();
    ASSERT_TRUE(backend->runUntil([this] { return settingsOrNull() == nullptr; }, 3));
}

TEST_F(PrivacyPageTest, TheStatementSaysWhatIsKeptWhereForAnyDataFolder) {
    struct Case {
        const char* folder;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"/tmp/x", {"/tmp/x", "snapshot0.dat to snapshot4.dat in the data folder", "prefs.sqlite"}},
        {"", {"None in this run", "snapshot0.dat to snapshot4.dat in the data folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::vector<PrivacyTopic> topics = PrivacyPage::Topics(c.folder);
        ASSERT_EQ(topics.size(), PrivacyPage::kTopicCount);
        std::string all;
        for (const PrivacyTopic& t : topics) all += t.title + ": " + t.text + "\n";
        for (const std::string& s : c.said) EXPECT_NE(all.find(s), std::string::npos) << s;
        // Saved games lie inside the folder, not beside it under the folder's name.
        EXPECT_EQ(all.find("xsnapshot"), std::string::npos);
        EXPECT_EQ(all.find("beside"), std::string::npos);
    }
}

}  // namespace
