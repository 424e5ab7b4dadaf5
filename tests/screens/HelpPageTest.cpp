/*
 * Checks the help page from its text up to the live menu. The first tests turn plain settings
 * values into topics with no screen open and look for phrases and picture paths. The next build
 * those settings from the stored record, the preferences and, when there is one, the running
 * game's session. The last group opens the page on the real menu by button or key and reads back
 * its rows and the click and quit counts. Topics are matched by position throughout, so reordering
 * them on the page means reordering the phrases and indices here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/GameInfo.h"
#include "persistence/PrefsKeys.h"
#include "platform/objects/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "scenes/HelpPageLayout.h"
#include "scenes/MenuScene.h"
#include "screens/HelpPage.h"
#include "screens/ScreensFixture.h"
#include "session/GameManager.h"

using Assets::Script::RuleSet;
using platform::SceneObject;

namespace {

// The pictures of a topic's drawing, as one line for comparing.
std::string joined(const std::vector<std::string>& pictures) {
    // The separator goes in only once something is written, so {"a", "b"} gives "a + b", one
    // picture stands alone and an empty list gives an empty string.
    std::string out;
    for (const std::string& p : pictures) out += (out.empty() ? "" : " + ") + p;
    return out;
}

// Three rule sets as the settings screen makes them, and what the page must then say.
struct RuleSetCase {
    // Shown by SCOPED_TRACE, so a failure inside the loop tells which rule set it belongs to.
    const char* name;
    // Passed to HelpTopics as it stands, with no stored settings or session involved.
    HelpSettings settings;
    // For each of the eight topics: a phrase its text must contain.
    std::vector<std::string> phrases;
    // The pictures of the board and the king-priority topics.
    std::string boardPictures;
    // Compared whole with topic 7, while boardPictures must equal topic 0 and also be the first
    // picture of every topic.
    std::string priorityPictures;
};

// The skin defaults to 0, which is why the 8 x 8 case below expects "skin/board/0"; the 10 x 10
// case passes 2 and expects "skin/board_10x10/2". Only the 8 x 8 path carries no size.
HelpSettings settings(int n, bool personFirst, RuleSet r, int skin = 0) {
    HelpSettings s;
    s.boardSize = n;
    s.personMovesFirst = personFirst;
    s.rules = r;
    s.boardSkin = skin;
    return s;
}

std::vector<RuleSetCase> ruleSetCases() {
    // The International family with kings capturing first switched on, which counts for
    // nothing while taking is compulsory.
    RuleSet international;
    // This alone changes topic 3 from "may play any one, short or long" to "must play one that
    // takes the most pieces"; the other two sets leave it at its default and expect the first
    // wording.
    international.captureMandatoryMaxMen = true;
    RuleSet american;
    american.captureBackward = false;
    // Short kings alter two topics at once: they move "one square at a time" and land "on the
    // square right behind".
    american.flyingKing = false;
    american.kingCapturePriority = false;
    RuleSet optional;
    // With taking optional, the king priority left at its default takes effect: topic 7 says men
    // may not capture when a king can, and its drawing gains the can_move mark that the other two
    // cases lack.
    optional.captureMandatory = false;
    optional.flyingKingStopAfterCapture = true;
    return {
        {"10 x 10, international",
         settings(10, true, international, 2),
         {"A 10 \u00d7 10 board; 20 men a side", "you move first", "Taking is compulsory",
          "must play one that takes the most pieces", "Men may capture backward",
          "along whole diagonals", "may land on any free square",
          "Kings capture first only while taking is optional"},
         "skin/board_10x10/2",
         "skin/board_10x10/2 + skin/piece/0 + skin/crown"},
        {"8 x 8, short kings, no backward captures",
         settings(8, false, american),
         {"An 8 \u00d7 8 board; 12 men a side", "the computer moves first", "Taking is compulsory",
          "may play any one, short or long", "Men capture forward only", "one square at a time",
          "lands on the square right behind", "Kings have no priority"},
         "skin/board/0",
         "skin/board/0 + skin/piece/0 + skin/crown"},
        {"6 x 6, optional captures, kings stop behind",
         settings(6, true, optional, 1),
         {"A 6 \u00d7 6 board; 6 men a side", "you move first", "Taking is optional",
          "may play any one, short or long", "Men may capture backward", "along whole diagonals",
          "must stop on the square right behind", "When a king can capture, men may not"},
         "skin/board_6x6/1",
         "skin/board_6x6/1 + skin/piece/0 + skin/crown + skin/hints/can_move"},
    };
}

TEST(HelpPageText, ExplainsEachRuleAsSet) {
    for (const RuleSetCase& c : ruleSetCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<HelpTopic> topics = HelpPage::HelpTopics(c.settings);
        // The two size checks are fatal because the loop uses one index for both lists; a missing
        // topic or phrase would otherwise be read past the end.
        ASSERT_EQ(topics.size(), HelpPage::kTopicCount);
        ASSERT_EQ(c.phrases.size(), topics.size());
        for (std::size_t i = 0; i < topics.size(); ++i) {
            EXPECT_NE(topics[i].text.find(c.phrases[i]), std::string::npos)
                << topics[i].title << ": " << topics[i].text;
            // Fatal as well, since front() on an empty list is undefined.
            ASSERT_FALSE(topics[i].pictures.empty()) << topics[i].title;
            // Every drawing is a small board with the rule's pieces and marks over it.
            EXPECT_EQ(topics[i].pictures.front(), c.boardPictures) << topics[i].title;
            // Four is also the number of layers, 0 to 3, that rowPictures reads from a row of the
            // page.
            EXPECT_LE(topics[i].pictures.size(), 4u) << topics[i].title;
        }
        EXPECT_EQ(joined(topics[0].pictures), c.boardPictures);
        EXPECT_EQ(joined(topics[7].pictures), c.priorityPictures);
    }
}

TEST(HelpPageText, TheSameSettingsGiveTheSameTextAndOneFlagChangesOneTopic) {
    const HelpSettings base = settings(8, true, RuleSet{});
    struct Flip {
        const char* flag;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*apply)(HelpSettings&);
        std::size_t topic;
    };
    // Each entry must touch a single topic. Flying kings and compulsory taking would not fit the
    // table: by the phrases above, the first changes topics 5 and 6, the second topics 2 and 7.
    const Flip flips[] = {
        {"first move", [](HelpSettings& s) { s.personMovesFirst = false; }, 1},
        {"longest capture", [](HelpSettings& s) { s.rules.captureMandatoryMaxMen = true; }, 3},
        {"backward captures", [](HelpSettings& s) { s.rules.captureBackward = false; }, 4},
        {"stop behind", [](HelpSettings& s) { s.rules.flyingKingStopAfterCapture = true; }, 6},
        {"king priority", [](HelpSettings& s) { s.rules.kingCapturePriority = false; }, 7},
    };
    const std::vector<HelpTopic> before = HelpPage::HelpTopics(base);
    for (const Flip& f : flips) {
        SCOPED_TRACE(f.flag);
        // Starts from the base each time, so flips never add up and a difference can only come
        // from the flag named in the trace.
        HelpSettings changed = base;
        f.apply(changed);
        const std::vector<HelpTopic> after = HelpPage::HelpTopics(changed);
        for (std::size_t i = 0; i < before.size(); ++i) {
            // Checks both ways: the flag's own topic must change and the other topics must stay
            // word for word. For king priority, topic 7 goes from "Kings capture first only while
            // taking is optional" to "Kings have no priority", although taking is compulsory in
            // both.
            if (i == f.topic)
                EXPECT_NE(after[i].text, before[i].text) << before[i].title;
            else
                EXPECT_EQ(after[i].text, before[i].text) << before[i].title;
        }
    }
}

TEST(HelpPageSettings, FollowTheSettingsRecordAndScreenKeys) {
    struct Case {
        const char* name;
        GameBoardSizeType size;
        GameCaptureType capture;
        GameKingType king;
        int kingPriority;
        int playAsDrop;
        int captureBackward;
        int expectedSize;
        RuleSet expected;
    };
    // The last row casts 7, a value that stands for no board size, and expects 8. In the second
    // row MandatoryChooseAny keeps taking compulsory but drops the most-pieces rule, and
    // FlyingKingButStop gives flying kings that also stop behind the piece taken.
    const Case cases[] = {
        {"first run", GameBoardSizeType::Size8x8, GameCaptureType::Mandatory,
         GameKingType::FlyingKing, 1, 0, 1, 8, RuleSet{true, true, false, true, true, true}},
        {"choose any, stopping kings", GameBoardSizeType::Size6x6,
         GameCaptureType::MandatoryChooseAny, GameKingType::FlyingKingButStop, 0, 1, 0, 6,
         RuleSet{false, true, true, false, true, false}},
        {"optional, short kings", GameBoardSizeType::Size10x10, GameCaptureType::NotMandatory,
         GameKingType::NoFlying, 1, 0, 0, 10, RuleSet{false, false, false, true, false, false}},
        {"unknown size keeps 8", static_cast<GameBoardSizeType>(7), GameCaptureType::Mandatory,
         GameKingType::FlyingKing, 1, 0, 1, 8, RuleSet{true, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store and record for each case keep one row's values out of the next.
        platform::PreferenceStore prefs;
        // Who opens and backward capture are read from the preference store; the size, capture
        // type, king type, king priority and skin come from the record.
        prefs.setInt(PrefsKeys::playAsDrop, c.playAsDrop);
        prefs.setInt(PrefsKeys::CaptureBackward, c.captureBackward);
        GameInfo info;
        info.CurrentBoardSize(c.size);
        info.CurrentCaptureType(c.capture);
        info.CurrentKingType(c.king);
        info.KingPriority(c.kingPriority);
        // A skin other than 0 shows that the stored choice is carried over.
        info.SkinBoard(2);
        const HelpSettings s = HelpPage::SettingsFrom(info, prefs);
        EXPECT_EQ(s.boardSize, c.expectedSize);
        // A stored 0 means the person opens; the second row stores 1 and must give false.
        EXPECT_EQ(s.personMovesFirst, c.playAsDrop == 0);
        EXPECT_EQ(s.boardSkin, 2);
        EXPECT_EQ(s.rules.captureBackward, c.expected.captureBackward);
        EXPECT_EQ(s.rules.flyingKing, c.expected.flyingKing);
        EXPECT_EQ(s.rules.flyingKingStopAfterCapture, c.expected.flyingKingStopAfterCapture);
        EXPECT_EQ(s.rules.kingCapturePriority, c.expected.kingCapturePriority);
        EXPECT_EQ(s.rules.captureMandatory, c.expected.captureMandatory);
        EXPECT_EQ(s.rules.captureMandatoryMaxMen, c.expected.captureMandatoryMaxMen);
    }
}

// Over a game the page explains the game being played, as its board plays it; without one,
// the next game as the settings give it.
TEST(HelpPageSettings, OverAGameFollowTheRulesItsBoardPlays) {
    platform::World world;
    platform::PreferenceStore& prefs = world.prefs();
    prefs.setInt(PrefsKeys::CaptureBackward, 1);
    GameInfo info;
    info.CurrentBoardSize(GameBoardSizeType::Size8x8);
    const HelpSettings next = HelpPage::SettingsFrom(info, prefs);
    // A null session means no game is running, so the result must match the settings of the next
    // game.
    const HelpSettings menu = HelpPage::SettingsInForce(info, prefs, nullptr);
    EXPECT_EQ(menu.boardSize, next.boardSize);
    EXPECT_EQ(menu.rules.captureBackward, true);

    // A session whose game differs from the settings in every respect the page explains.
    auto* session = SceneObject::create("Session")->addComponent<GameManager>();
    // The values disagree with the settings on purpose: 10 against a stored 8, and no backward
    // capture against a stored 1. A result that still followed the settings would fail below.
    session->BoardSize = 10;
    session->PlayAs = Assets::Script::Role::White;
    session->Rules.captureBackward = false;
    session->Rules.flyingKing = false;
    const HelpSettings game = HelpPage::SettingsInForce(info, prefs, session);
    EXPECT_EQ(game.boardSize, 10);
    // Playing White means the computer opens.
    EXPECT_FALSE(game.personMovesFirst);
    EXPECT_FALSE(game.rules.captureBackward);
    EXPECT_FALSE(game.rules.flyingKing);
    // The skin is the one value expected from the settings record even over a game.
    EXPECT_EQ(game.boardSkin, next.boardSkin);
}

// The page on the real menu, opened by its button.
class HelpPageMenuTest : public ScreensFixture {
protected:
    void SetUp() override {
        backend->setScreenSize(540, 960);
        // The pictures are written before the menu is entered, so the page can find them; a shown
        // layer without a picture would read "(none)" in rowPictures.
        for (const char* p : {"skin/board_6x6/0", "skin/crown", "skin/hints/can_move",
                              "skin/hints/move_path", "skin/hints/selected_destination"})
            assets.writePng(std::string(p) + ".png", 40, 40);
        prefs().setInt(PrefsKeys::FirstTime, 1);
        enter(MenuScene::kSceneName);
        // The menu answers H only while it is the current scene by this name, as the last test
        // shows.
        controller().CurrentSceneName(ScenceName::MenuScene);
        run(1.1);
    }
    SceneObject* page() { return find(HelpPageLayout::kHelpPage); }
    std::string rowText(int i) {
        SceneObject* o = under(page(), "Help Row " + std::to_string(i) + " Text");
        // A missing row reads as empty text, so the phrase check fails with a message instead of
        // following a null pointer.
        return o != nullptr ? o->component<platform::UiLabel>()->text() : "";
    }
    // The paths of the pictures row i shows.
    std::string rowPictures(int i) {
        std::vector<std::string> paths;
        for (int k = 0; k < 4; ++k) {
            SceneObject* o =
                under(page(), "Help Row " + std::to_string(i) + " Layer " + std::to_string(k));
            // Rows with fewer than four pictures leave the remaining layers missing or inactive;
            // these are skipped, so row 0 reads as the board alone.
            if (o == nullptr || !o->activeSelf()) continue;
            const platform::PictureRef& p = o->component<platform::UiImage>()->picture();
            paths.push_back(p ? p->path : "(none)");
        }
        return joined(paths);
    }
};

TEST_F(HelpPageMenuTest, HelpButtonOpensThePageForTheRulesAsSetAndCloseLeaves) {
    // The page exists from the start and is only switched on and off, so the tests look at
    // activeSelf and not at whether the object is found.
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->activeSelf());
    // Settings changed since the menu was built: the page reads them when it opens.
    GameInfo& info = controller().MyGameInfo();
    // Size, optional taking and king priority together give the four pictures expected of row 7,
    // and the stored 1 below makes the computer open.
    info.CurrentBoardSize(GameBoardSizeType::Size6x6);
    info.CurrentCaptureType(GameCaptureType::NotMandatory);
    info.KingPriority(1);
    prefs().setInt(PrefsKeys::playAsDrop, 1);

    int before = clicks();
    clickOn(under(find(MenuScene::kHomePage), "Help"));
    EXPECT_EQ(clicks(), before + 1);
    ASSERT_TRUE(page()->activeSelf());
    EXPECT_NE(rowText(0).find("6 \u00d7 6"), std::string::npos) << rowText(0);
    EXPECT_NE(rowText(1).find("the computer moves first"), std::string::npos) << rowText(1);
    EXPECT_NE(rowText(2).find("Taking is optional"), std::string::npos) << rowText(2);
    EXPECT_NE(rowText(7).find("When a king can capture, men may not"), std::string::npos)
        << rowText(7);
    EXPECT_EQ(rowPictures(0), "skin/board_6x6/0");
    EXPECT_EQ(rowPictures(7), "skin/board_6x6/0 + skin/piece/0 + skin/crown + skin/hints/can_move");

    // The page keeps the pointer from the menu under it: Exit is not reached.
    clickOn(under(find(MenuScene::kHomePage), "Exit"));
    EXPECT_EQ(quit().requests(), 0);
    EXPECT_TRUE(page()->activeSelf());

    // Counted afresh, so the press on the covered Exit has no part in the check of the close
    // button.
    before = clicks();
    clickOn(under(page(), HelpPageLayout::kClose));
    EXPECT_FALSE(page()->activeSelf());
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(quit().requests(), 0);
}

// Mend: on a first start the page explains the International family the first game plays.
// It said that men capture forward only, and that kings capture first.
TEST_F(HelpPageMenuTest, OnAFirstStartThePageExplainsTheInternationalFamily) {
    // No rule setting is touched before this press, so the rows show what the record and store
    // hold by default.
    clickOn(under(find(MenuScene::kHomePage), "Help"));
    ASSERT_TRUE(page()->activeSelf());
    EXPECT_NE(rowText(2).find("Taking is compulsory"), std::string::npos) << rowText(2);
    EXPECT_NE(rowText(3).find("takes the most pieces"), std::string::npos) << rowText(3);
    // Compared whole, so any added or changed wording fails here, unlike the phrase checks around
    // it.
    EXPECT_EQ(rowText(4), "Men may capture backward as well as forward.");
    EXPECT_NE(rowText(5).find("along whole diagonals"), std::string::npos) << rowText(5);
    EXPECT_NE(rowText(7).find("Kings have no priority"), std::string::npos) << rowText(7);
}

TEST_F(HelpPageMenuTest, BackKeyClosesThePageFirstThenLeavesTheMenu) {
    clickOn(under(find(MenuScene::kHomePage), "Help"));
    ASSERT_TRUE(page()->activeSelf());
    int before = clicks();
    backend->pressBack();
    backend->stepFrames(2);
    EXPECT_FALSE(page()->activeSelf());
    // The first back press is used up by the page; only the second, with the page closed, may ask
    // to quit.
    EXPECT_EQ(quit().requests(), 0);
    EXPECT_EQ(clicks(), before + 1);

    backend->pressBack();
    backend->stepFrames(2);
    EXPECT_EQ(quit().requests(), 1);
}

TEST_F(HelpPageMenuTest, TheHKeyOpensThePageOnTheMenuOnly) {
    // Under the settings screen the menu is not the current screen: H does nothing.
    controller().CurrentSceneName(ScenceName::Settings);
    backend->pressKey(platform::Key::H);
    backend->stepFrames(2);
    EXPECT_FALSE(page()->activeSelf());

    controller().CurrentSceneName(ScenceName::MenuScene);
    // Taken after the ignored press, so the one click expected below belongs to the H that opens
    // the page.
    const int before = clicks();
    backend->pressKey(platform::Key::H);
    backend->stepFrames(2);
    EXPECT_TRUE(page()->activeSelf());
    EXPECT_EQ(clicks(), before + 1);
    // Again while it is open: nothing more.
    backend->pressKey(platform::Key::H);
    backend->stepFrames(2);
    EXPECT_TRUE(page()->activeSelf());
    EXPECT_EQ(clicks(), before + 1);
}

}  // namespace
