// The last move's marks in the game session: the windows that close a game hide them, the
// draw offer hides them while it is asked, and a new game starts without them.
#include <gtest/gtest.h>

#include <string>

#include "SessionFixture.h"
#include "board/LastMoveMarks.h"
#include "rules/CheckersLogic.h"

using Assets::Script::Position;
using Assets::Script::Role;

namespace {

class SessionLastMoveTest : public SessionFixture {
protected:
    // Plays the turn from `from` to `to` with two presses and lets it show.
    void play(Position from, Position to) {
        CheckerBoard& b = board();
        b.GiveMeFakeRaycast(from.x, from.y);
        ASSERT_EQ(b.moveFrom(), from);
        b.GiveMeFakeRaycast(to.x, to.y);
        ASSERT_TRUE(b.IsAnimating());
        ASSERT_TRUE(backend->runUntil([&b] { return !b.IsAnimating(); }, 10));
        backend->step();
    }

    // Mark objects of the current board that are shown.
    int shownMarks() {
        int n = 0;
        const platform::SceneObject& o = board().object();
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const platform::SceneObject* c = o.child(i);
            if ((c->name() == LastMoveMarks::kTintName || c->name() == LastMoveMarks::kGhostName) &&
                c->activeInHierarchy())
                ++n;
        }
        return n;
    }

    // A saved game against Easy: red men on (2,2) and (0,0), one black man on (3,3), red to
    // move. Taking it ends the game in the person's favour.
    void writeLastManGame() {
        Assets::Script::CheckersLogic logic(8, Assets::Script::RuleSet{});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) logic.SetPieceAt(x, y, Role::NONE);
        logic.SetPieceAt(2, 2, Role::Black);
        logic.SetPieceAt(0, 0, Role::Black);
        logic.SetPieceAt(3, 3, Role::White);
        logic.redCount = 2;
        logic.blackCount = 1;
        GameProgressUtils::GameSnapshot s{.gameMode = GameModeType::EASY,
                                          .level = 0,
                                          .gameTime = 3,
                                          .logic = logic.Clone(),
                                          .moveRed = 4,
                                          .moveBlack = 4};
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, static_cast<int>(GameModeType::EASY)));
    }
};

TEST_F(SessionLastMoveTest, TheWinningTurnEndsTheGameWithItsMarksHiddenUnderTheWinWindow) {
    writeLastManGame();
    enter("EASY", true);
    ASSERT_EQ(board().logic->PieceAt(3, 3), Role::White) << "the saved game is continued";
    EXPECT_FALSE(board().lastMove().shown()) << "a continued game starts without marks";
    play({2, 2}, {4, 4});
    ASSERT_TRUE(scene.win->activeSelf());
    EXPECT_FALSE(board().isPlaying());
    EXPECT_EQ(board().lastMove().marked().size(), 1u);
    EXPECT_FALSE(board().lastMove().shown());
    EXPECT_EQ(shownMarks(), 0);
    backend->run(1.0);
    EXPECT_EQ(shownMarks(), 0);
}

TEST_F(SessionLastMoveTest, EveryWindowThatClosesAGameAndTheDrawOfferHideTheMarks) {
    struct Case {
        const char* what;
        const char* mode;
        // Opens the window over the game as the session does.
        void (*open)(GameManager&);
        bool goesOnAfterwards;
    };
    const Case cases[] = {
        {"the lose window", "EASY", [](GameManager& m) { m.EndGame(Role::White); }, false},
        {"the two players' result", "TWOPLAYER", [](GameManager& m) { m.EndGame(Role::Black); },
         false},
        {"the draw offer, declined", "EASY", [](GameManager& m) { m.SuggestDrawGame(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(c.mode);
        // The person opens against the computer; player two with two players.
        if (std::string(c.mode) == "TWOPLAYER")
            play({3, 5}, {2, 4});
        else
            play({2, 2}, {3, 3});
        ASSERT_TRUE(board().lastMove().shown());
        ASSERT_EQ(shownMarks(), 2);

        c.open(manager());
        backend->step();
        EXPECT_FALSE(board().lastMove().shown());
        EXPECT_EQ(shownMarks(), 0);
        if (c.goesOnAfterwards) {
            // "No" to the offer: the game goes on, its last turn marked again.
            manager().unpauseGame();
            backend->step();
            EXPECT_TRUE(board().lastMove().shown());
            EXPECT_EQ(shownMarks(), 2);
        }
        MsgBox::isShow = false;
        world().scenes().load("MenuScene");
        backend->stepFrames(2);
    }
}

TEST_F(SessionLastMoveTest, ANewGameStartsWithoutMarks) {
    enter("TWOPLAYER");
    play({3, 5}, {2, 4});
    ASSERT_EQ(shownMarks(), 2);
    const CheckerBoard* old = &board();
    manager().RegenBoard();
    backend->step();
    ASSERT_NE(&board(), old);
    EXPECT_TRUE(board().lastMove().marked().empty());
    EXPECT_FALSE(board().lastMove().shown());
    EXPECT_EQ(shownMarks(), 0);
    // The first turn of the new game is marked as ever.
    play({3, 5}, {4, 4});
    EXPECT_EQ(board().lastMove().tintedSquares(), (std::vector<Position>{{3, 5}, {4, 4}}));
}

}  // namespace
