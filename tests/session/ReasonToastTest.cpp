// The reason for a refused press on the game screen: shown for two seconds, then gone, with
// the pieces it is about marked on the board meanwhile; never for a press the board takes;
// not at all with the switch off; and on the computer's turn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "SessionFixture.h"
#include "board/ReasonMarks.h"
#include "rules/CheckersLogic.h"
#include "session/ReasonToast.h"

using Assets::Script::Position;
using Assets::Script::Role;

namespace {

class ReasonToastTest : public SessionFixture {
protected:
    // A toast like the game screen's, listening to the session manager of the game.
    ReasonToast& addToast() {
        platform::SceneObject* holder = platform::SceneObject::create("Toast Holder");
        platform::SceneObject* panel = platform::SceneObject::create("Toast", holder);
        auto* label = panel->addComponent<platform::UiLabel>();
        auto* toast = holder->addComponent<ReasonToast>();
        toast->manager = scene.manager;
        toast->panel = panel;
        toast->text = label;
        backend->step();
        return *toast;
    }

    bool shown(const ReasonToast& toast) const {
        return toast.Showing() && toast.panel && toast.panel->activeSelf();
    }

    // The squares the board's reason marks stand on now, as drawn: active mark objects,
    // read back from their place on the board.
    std::vector<Position> marksOnBoard() {
        std::vector<Position> squares;
        platform::SceneObject& o = board().object();
        const float half = static_cast<float>(board().boardSize) / 2;
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            platform::SceneObject* child = o.child(i);
            if (child->name() != ReasonMarks::kName || !child->activeSelf()) continue;
            const platform::Vec3 at = child->transform().localPosition();
            squares.emplace_back(static_cast<int>(std::lround(at.x + half - 0.5f)),
                                 static_cast<int>(std::lround(at.y + half - 0.5f)));
        }
        return squares;
    }

    // Continues a game against Easy from a position with only `pieces`, the person to move.
    void continueFrom(const std::vector<std::pair<Position, Role>>& pieces) {
        Assets::Script::CheckersLogic logic(8, Assets::Script::RuleSet{});
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) logic.SetPieceAt(x, y, Role::NONE);
        logic.redCount = 0;
        logic.blackCount = 0;
        for (const auto& [at, role] : pieces) {
            logic.SetPieceAt(at.x, at.y, role);
            (Assets::Script::SideOf(role) == Role::Black ? logic.redCount : logic.blackCount) += 1;
        }
        GameProgressUtils::GameSnapshot s{.gameMode = GameModeType::EASY,
                                          .level = 0,
                                          .gameTime = 5,
                                          .logic = logic.Clone(),
                                          .moveRed = 1,
                                          .moveBlack = 1};
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, static_cast<int>(GameModeType::EASY)));
        enter("EASY", true);
        ASSERT_TRUE(untilPersonToMove());
    }
};

// Black men on (2,2) and (6,2); the one on (2,2) can take the White man on (3,3).
const std::vector<std::pair<Position, Role>> kOneTaker = {
    {{2, 2}, Role::Black}, {{6, 2}, Role::Black}, {{3, 3}, Role::White}, {{7, 7}, Role::White}};

TEST_F(ReasonToastTest, ARefusedPressShowsItsReasonForTwoSeconds) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    ReasonToast& toast = addToast();
    EXPECT_FALSE(shown(toast)) << "nothing to say before a press";

    // (3,3) is empty at the start of the game: nothing to mark.
    board().GiveMeFakeRaycast(3, 3);
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "That square is empty.");
    EXPECT_TRUE(marksOnBoard().empty());
    EXPECT_FALSE(board().errorsHintObject().empty()) << "the error marker stays";

    backend->stepFrames(114);  // 1.9 s
    EXPECT_TRUE(shown(toast));
    backend->stepFrames(7);
    EXPECT_FALSE(shown(toast));
    EXPECT_FALSE(toast.panel->activeSelf());

    // A refused second press: a man of the start selected, then a square two rows ahead.
    // The man is the piece meant.
    board().GiveMeFakeRaycast(2, 2);
    board().GiveMeFakeRaycast(2, 4);
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "That square is not on the marked piece's path.");
    EXPECT_EQ(marksOnBoard(), (std::vector<Position>{{2, 2}}));
    // A new refusal starts the two seconds again, and its marks replace the last one's.
    backend->stepFrames(90);
    board().GiveMeFakeRaycast(1, 5);
    EXPECT_EQ(toast.text->text(), "The marked piece belongs to the other side.");
    EXPECT_EQ(marksOnBoard(), (std::vector<Position>{{1, 5}}));
    backend->stepFrames(90);
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(marksOnBoard(), (std::vector<Position>{{1, 5}}));
    backend->stepFrames(31);
    EXPECT_FALSE(shown(toast));
    EXPECT_TRUE(marksOnBoard().empty()) << "the marks go with the line";
}

TEST_F(ReasonToastTest, ACompulsoryCaptureMarksThePieceThatCanTakeWhileTheLineShows) {
    continueFrom(kOneTaker);
    ReasonToast& toast = addToast();
    // The man on (6,2) may not step while the other can take.
    board().GiveMeFakeRaycast(6, 2);
    backend->step();
    ASSERT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "A capture is compulsory: the marked piece can take.");
    EXPECT_EQ(marksOnBoard(), (std::vector<Position>{{2, 2}}));
    EXPECT_EQ(board().PointedAt(), (std::vector<Position>{{2, 2}}));
    backend->stepFrames(60);
    EXPECT_EQ(marksOnBoard(), (std::vector<Position>{{2, 2}}));

    // The person takes with the marked piece: the line was about the position before, and
    // goes with its mark as the turn is played.
    board().GiveMeFakeRaycast(2, 2);
    board().GiveMeFakeRaycast(4, 4);
    backend->step();
    EXPECT_TRUE(board().IsAnimating());
    EXPECT_FALSE(shown(toast));
    EXPECT_TRUE(marksOnBoard().empty());
    EXPECT_TRUE(board().PointedAt().empty());
}

TEST_F(ReasonToastTest, TheMarksAreDrawnOverThePiecesAndAnUndoTakesThemAway) {
    assets.writePng(std::string(ReasonMarks::kPicture) + ".png", 9, 9);
    continueFrom(kOneTaker);
    ReasonToast& toast = addToast();
    board().GiveMeFakeRaycast(6, 2);
    backend->step();
    ASSERT_EQ(marksOnBoard(), (std::vector<Position>{{2, 2}}));
    int drawn = 0;
    for (const platform::DrawCommand& c : backend->lastFrame().commands()) {
        if (c.picture == nullptr || c.picture->path != ReasonMarks::kPicture) continue;
        ++drawn;
    }
    EXPECT_EQ(drawn, 1);
    // An undo goes back two turns: the mark pointed at a position that is gone.
    ASSERT_TRUE(board().CanUndo());
    board().Undo();
    backend->step();
    EXPECT_TRUE(marksOnBoard().empty());
    EXPECT_FALSE(shown(toast));
}

TEST_F(ReasonToastTest, NeverForAPressTheBoardTakes) {
    // A hop of a capture entered landing by landing is taken too: the man on (2,2) takes
    // (3,3), then (5,5) or (3,5).
    continueFrom({{{2, 2}, Role::Black},
                  {{3, 3}, Role::White},
                  {{5, 5}, Role::White},
                  {{3, 5}, Role::White},
                  {{7, 7}, Role::White}});
    ReasonToast& hops = addToast();
    board().GiveMeFakeRaycast(2, 2);
    board().GiveMeFakeRaycast(4, 4);
    backend->step();
    EXPECT_FALSE(shown(hops)) << "a landing halfway";
    EXPECT_EQ(board().moveFrom(), (Position{2, 2}));
    board().GiveMeFakeRaycast(6, 6);
    backend->step();
    EXPECT_FALSE(shown(hops)) << "the turn played from the landing";
    EXPECT_TRUE(board().IsAnimating());
    hops.object().destroy();
    backend->step();

    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    ReasonToast& toast = addToast();
    const CheckerBoard::Turn turn = board().legalsMoves().front();
    board().GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
    backend->step();
    EXPECT_FALSE(shown(toast)) << "a piece selected";
    board().GiveMeFakeRaycast(turn.back().to.x, turn.back().to.y);
    backend->step();
    EXPECT_FALSE(shown(toast)) << "a turn played";
    EXPECT_TRUE(board().IsAnimating());
}

TEST_F(ReasonToastTest, TheSwitchOffKeepsItHidden) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    prefs().setInt(PrefsKeys::showWhyNot, 0);
    ReasonToast& toast = addToast();
    board().GiveMeFakeRaycast(3, 3);
    EXPECT_FALSE(shown(toast));
    EXPECT_FALSE(board().errorsHintObject().empty()) << "the error marker shows all the same";
    prefs().setInt(PrefsKeys::showWhyNot, 1);
    board().GiveMeFakeRaycast(3, 3);
    EXPECT_TRUE(shown(toast));
}

TEST_F(ReasonToastTest, APressOnTheComputersTurnSaysSo) {
    enter("EASY");
    ASSERT_TRUE(untilPersonToMove());
    ReasonToast& toast = addToast();
    playFirstLegalTurn();
    ASSERT_NE(board().CurrentTurn(), Role::Black);
    ASSERT_TRUE(board().isPlaying());
    // The stand-in cover of this small scene catches the pointer; the game's own lets it
    // through.
    if (screen().Fade) screen().Fade->setCatchesPointer(false);
    // A press in the middle of the board, while the computer waits or thinks.
    const platform::Vec3 middle = board().transform().position();
    const platform::Vec3 at = scene.camera->worldToScreen(middle);
    backend->input().pressMouse({at.x, at.y});
    backend->step();
    EXPECT_TRUE(shown(toast));
    EXPECT_EQ(toast.text->text(), "It is the computer's turn.");
    EXPECT_TRUE(marksOnBoard().empty());
    backend->input().releaseMouse();
    backend->step();
}

}  // namespace
