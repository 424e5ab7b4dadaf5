// The rule switches of the settings screen are the rules the board plays: a family chosen,
// the men-capture toggle or the switch of the game below flipped, the screen closed, and the
// turns the running board then allows, in positions reached by pressing the board, where
// backward captures or the longest capture decide them; the help page says the same.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SettingFixture.h"
#include "board/CheckerBoard.h"
#include "persistence/GameTypes.h"
#include "persistence/RuleFamilies.h"
#include "platform/input/InputState.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"
#include "rules/BoardText.h"
#include "scenes/GameScene.h"
#include "scenes/HelpPageLayout.h"
#include "session/GamePlayController.h"

namespace {

using Assets::Script::Role;
namespace BoardText = Assets::Script::BoardText;

// Two players from the starting position (player two, the White side, opens), every turn
// quiet: afterwards the White man on (2,4) takes (3,3) forward onto (4,2) and, where men
// capture backward, goes on over (5,3) onto (6,4).
const std::vector<std::string> kToBackwardCapture = {"1,5-2,4", "2,2-3,3", "0,6-1,5", "4,2-5,3"};
// The White side's capture, and the two steps it becomes where men capture backward.
constexpr const char* kForwardOnly = "2,4-4,2x3,3";
constexpr const char* kOnBackward = "2,4-4,2x3,3 4,2-6,4x5,3";

// Another opening, after which the Black man on (6,2) can take two pieces and the one on
// (4,2) one.
const std::vector<std::string> kToLongerCapture = {"7,5-6,4", "4,2-3,3", "6,6-7,5", "5,1-4,2",
                                                   "6,4-5,3"};
constexpr const char* kTwoPieces = "6,2-4,4x5,3 4,4-6,6x5,5";
constexpr const char* kOnePiece = "4,2-6,4x5,3";

class SettingRulesPlayedTest : public SettingFixture {
public:
    void SetUp() override { useTheGameScene(); }

    // The game scene as the game builds it, in place of the fixture's stand-in.
    void useTheGameScene() { GameScene::registerScene(world().scenes()); }
    // A first start again: a new world with nothing stored.
    void startAfresh() {
        restart();
        useTheGameScene();
    }

    // A game as the menus start it: `gameType` written, the scene opened.
    void startGame(const std::string& gameType) {
        prefs().setString(PrefsKeys::GameType, gameType);
        world().scenes().load("GameScene");
        backend->step();
        GameController::Instance().CurrentSceneName(ScenceName::MainPlayGame);
        backend->run(0.5);
        ASSERT_NE(GameManager::instnace, nullptr);
        ASSERT_NE(board(), nullptr);
    }

    GameManager& manager() { return *GameManager::instnace; }
    CheckerBoard* board() { return manager().checkerBoard.get(); }

    // The settings screen opened with the game's settings button, as a player does.
    SettingController& settingsOverTheGame() {
        GamePlayController::instance->onePayerSettingClick();
        const bool opened = backend->runUntil(
            [this] { return screenOrNull() != nullptr && world().findScene("Loading") == nullptr; },
            2);
        EXPECT_TRUE(opened) << "the settings screen did not open";
        backend->step();
        return *screenOrNull();
    }

    // A real click in the middle of where `o` shows.
    void clickOn(const platform::SceneObject& o) {
        const auto* rect = o.component<platform::UiRect>();
        ASSERT_NE(rect, nullptr);
        const platform::Vec2 at = platform::UiPlacement::shownRect(*rect).center();
        backend->click(at * (static_cast<float>(world().screen().height) / 1920.0f));
        backend->stepFrames(2);
    }

    // Presses the first and the last square of the legal turn written `turn`, and waits for
    // its slide.
    void play(const std::string& turn) {
        CheckerBoard& b = *board();
        const Role mover = b.CurrentTurn();
        const Assets::Script::Turn* found = nullptr;
        for (const Assets::Script::Turn& t : b.legalsMoves())
            if (BoardText::FormatTurn(t) == turn) found = &t;
        ASSERT_NE(found, nullptr) << turn << " is not legal; the board allows " << legal();
        const Assets::Script::Position from = found->front().from;
        const Assets::Script::Position to = found->back().to;
        b.GiveMeFakeRaycast(from.x, from.y);
        b.GiveMeFakeRaycast(to.x, to.y);
        ASSERT_TRUE(backend->runUntil([&b, mover] { return b.CurrentTurn() != mover; }, 10))
            << turn << " was not played";
    }
    void playAll(const std::vector<std::string>& turns) {
        for (const std::string& t : turns) {
            play(t);
            if (HasFatalFailure()) return;
        }
    }

    // The turns the board allows now, as "a | b".
    std::string legal() {
        std::string out;
        for (const Assets::Script::Turn& t : board()->legalsMoves())
            out += (out.empty() ? "" : " | ") + BoardText::FormatTurn(t);
        return out;
    }

    // The text of row `row` of the help page opened over the game with H, which is closed
    // again.
    std::string helpOverTheGame(int row) {
        backend->pressKey(platform::Key::H);
        backend->stepFrames(2);
        platform::SceneObject* page =
            world().findScene("GameScene")->find(HelpPageLayout::kHelpPage);
        EXPECT_TRUE(page != nullptr && page->activeInHierarchy()) << "H opens the help page";
        std::string text;
        if (page != nullptr)
            if (platform::SceneObject* o =
                    findUnder(page, "Help Row " + std::to_string(row) + " Text"))
                text = o->component<platform::UiLabel>()->text();
        backend->pressBack();
        backend->stepFrames(2);
        return text;
    }

    static platform::SceneObject* findUnder(platform::SceneObject* parent,
                                            const std::string& name) {
        for (std::size_t i = 0; i < parent->childCount(); ++i) {
            platform::SceneObject* c = parent->child(i);
            if (c->name() == name) return c;
            if (platform::SceneObject* deeper = findUnder(c, name)) return deeper;
        }
        return nullptr;
    }
};

// Mend: a first start shows the International family, and its first game plays it: men
// capture backward (the settings showed "Men may capture backwards" on while the board
// refused every backward capture), and the longest capture is compulsory.
TEST_F(SettingRulesPlayedTest, AFirstStartShowsTheInternationalFamilyAndItsFirstGamePlaysIt) {
    startGame("TWOPLAYER");
    playAll(kToBackwardCapture);
    EXPECT_EQ(legal(), kOnBackward);
    // The White man goes on backward: both Black men leave the board.
    play(kOnBackward);
    EXPECT_EQ(board()->logic->PieceAt(3, 3), Role::NONE);
    EXPECT_EQ(board()->logic->PieceAt(5, 3), Role::NONE);
    EXPECT_EQ(board()->logic->PieceAt(6, 4), Role::White);

    SettingController& s = settingsOverTheGame();
    EXPECT_EQ(shown(s),
              "First | International | Mandatory | Flying | priority off | men on | hints on | "
              "8x8");
    EXPECT_EQ(widthOf(s.BackwardSwitcher.get()), kSwitchOnWidth);
    close(s);
    EXPECT_EQ(helpOverTheGame(4), "Men may capture backward as well as forward.");

    // Against the computer the same rules.
    startGame("EASY");
    EXPECT_EQ(BoardText::FormatRules(board()->logic->Rules()),
              BoardText::FormatRules(RuleFamilies::RulesOf(RuleFamilies::kInternational)));
}

// What the board allows after each way of changing backward captures on the settings screen
// opened over a game in progress, and what its help page then says.
TEST_F(SettingRulesPlayedTest, EveryBackwardCaptureSwitchIsTheRuleTheRunningGamePlays) {
    struct Row {
        const char* change;
        std::function<void(SettingRulesPlayedTest&, SettingController&)> make;
        const char* family;
        const char* allowed;
    };
    using T = SettingRulesPlayedTest;
    using S = SettingController;
    const Row rows[] = {
        {"nothing", [](T&, S&) {}, "International", kOnBackward},
        {"American Standard chosen",
         [](T&, S& s) { s.ruleDrop->setValue(static_cast<int>(GameRuleType::AmericanStandard)); },
         "American Standard", kForwardOnly},
        {"the men-capture toggle pressed", [](T& t, S& s) { t.clickOn(s.menCapture->object()); },
         "Custom Rules", kForwardOnly},
        {"the switch of this game pressed",
         [](T& t, S& s) { t.clickOn(s.BackwardSwitcher->object()); }, "Custom Rules", kForwardOnly},
        {"American Standard chosen, then the switch of this game pressed",
         [](T& t, S& s) {
             s.ruleDrop->setValue(static_cast<int>(GameRuleType::AmericanStandard));
             t.clickOn(s.BackwardSwitcher->object());
         },
         "Custom Rules", kOnBackward},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        startAfresh();
        startGame("TWOPLAYER");
        // The game is under way when the settings open: the last quiet turn is still to come.
        playAll({kToBackwardCapture.begin(), kToBackwardCapture.end() - 1});
        if (HasFatalFailure()) return;
        SettingController& s = settingsOverTheGame();
        row.make(*this, s);
        EXPECT_EQ(s.ruleDrop->shownOption(), row.family);
        // The toggle and the switch of this game show the same.
        const bool on = std::string(row.allowed) == kOnBackward;
        EXPECT_EQ(s.menCapture->isOn(), on);
        EXPECT_EQ(widthOf(s.BackwardSwitcher.get()), on ? kSwitchOnWidth : kSwitchOffWidth);
        close(s);

        play(kToBackwardCapture.back());
        EXPECT_EQ(legal(), row.allowed);
        EXPECT_EQ(helpOverTheGame(4),
                  on ? "Men may capture backward as well as forward."
                     : "Men capture forward only; only kings capture backward.");
        // The next game plays the same.
        startGame("TWOPLAYER");
        playAll(kToBackwardCapture);
        EXPECT_EQ(legal(), row.allowed) << "in the next game";
    }
}

// The two families over a game in progress: the longest capture only in International, any
// capture in American Standard; flying kings only in International.
TEST_F(SettingRulesPlayedTest, EachFamilyPlaysTheCapturesAndKingsItsNamePromises) {
    struct Row {
        GameRuleType family;
        const char* allowed;
        const char* kingTurns;
    };
    // A Black king on (0,0) with a White man on (3,3) on the long diagonal.
    const char* kKingAndMan =
        "00000000/00000000/00000000/00000000/00010000/00000000/00000000/"
        "40000000";
    const Row rows[] = {
        {GameRuleType::International, kTwoPieces,
         "0,0-4,4x3,3 | 0,0-5,5x3,3 | 0,0-6,6x3,3 | 0,0-7,7x3,3"},
        {GameRuleType::AmericanStandard, "6,2-4,4x5,3 4,4-6,6x5,5 | 4,2-6,4x5,3", "0,0-1,1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.family));
        startAfresh();
        startGame("TWOPLAYER");
        playAll({kToLongerCapture.begin(), kToLongerCapture.end() - 1});
        if (HasFatalFailure()) return;
        SettingController& s = settingsOverTheGame();
        // From the other family, so that choosing this one changes every option it fixes.
        s.ruleDrop->setValue(static_cast<int>(row.family == GameRuleType::International
                                                  ? GameRuleType::AmericanStandard
                                                  : GameRuleType::International));
        s.ruleDrop->setValue(static_cast<int>(row.family));
        close(s);
        play(kToLongerCapture.back());
        EXPECT_EQ(legal(), row.allowed);
        if (row.family == GameRuleType::AmericanStandard) {
            // The shorter capture is the player's to choose.
            play(kOnePiece);
            EXPECT_EQ(board()->logic->PieceAt(5, 3), Role::NONE);
        }
        // The king moves by the rules the board now holds.
        auto kings = BoardText::ParseBoard(8, kKingAndMan, board()->logic->Rules());
        ASSERT_TRUE(kings) << kings.error().message;
        std::string turns;
        for (const Assets::Script::Turn& t : kings->GetLegalMoves(Role::Black))
            turns += (turns.empty() ? "" : " | ") + BoardText::FormatTurn(t);
        EXPECT_EQ(turns, row.kingTurns);
    }
}

}  // namespace
