#include "board/CheckerBoard.h"

#include <utility>

#include "board/AiHandOff.h"
#include "board/Piece.h"
#include "platform/FrameClock.h"
#include "platform/TweenManager.h"
#include "platform/World.h"

using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::RuleSet;

// The worker's entry point is the block's own search; tests put their own in its place.
CheckerBoard::CheckerBoard()
    : AiThreadStart([](std::shared_ptr<AiHandOff> block) { block->calculateNextMoveAi(); }) {}

// The worker thread is detached as soon as it starts, so nothing here waits for it.
CheckerBoard::~CheckerBoard() = default;

CheckerBoard& CheckerBoard::Set(GameModeType mode, RuleSet rules, Role playAs,
                                std::unique_ptr<CheckersLogic> storedLogic, int red, int black) {
    if (mode == GameModeType::TWOPLAYER) {
        logic.reset();
        Mode = GameType::PvP;
    } else {
        Mode = GameType::VsRobot;
        AILevel = static_cast<std::int32_t>(mode);
        if (storedLogic) {
            turnCycle.restoreCounters(red, black);
            PlayerGoFirst = true;
        } else {
            PlayerGoFirst = playAs == Role::Black;
        }
        logic = std::move(storedLogic);
    }
    Rules = rules;
    return *this;
}

void CheckerBoard::GenerateBoard() {
    if (PlacingViews) PlacingViews();
    input.reset();
    keyboardFocus.reset();
    lastMoveMarks.reset();
    reasonMarks.clear();
    PlayerSide = Role::Black;
    computerTurn.reset();
    pieceViews.clear();
    hintOverlay.reset(boardSize);

    Role opening = Role::Black;
    if (logic) {
        // A stored game always resumes with the person to move, under today's rules.
        logic->ApplyRuleSet(Rules);
    } else {
        logic = std::make_unique<CheckersLogic>(boardSize, Rules);
        opening = PlayerGoFirst ? Role::Black : Role::White;
    }
    turnCycle.startGame(opening);
    boardSizeCalculation = {-boardSize * 0.5f, -boardSize * 0.5f};
    randomAI =
        std::make_unique<MinimaxAgents>(Assets::Script::Opponent(PlayerSide), PlayerSide, AILevel);

    // Markers and views are made square by square, each square's marker before its piece.
    const int n = boardSize;
    const int stored = logic->BoardSize();
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (x % 2 == y % 2) hintOverlay.GenerateHintsTile(x, y);
            if (x >= stored || y >= stored) continue;
            const Role role = logic->PieceAt(x, y);
            switch (role) {
                case Role::Black:
                case Role::KING_RED:
                    pieceViews.PlacePiecesInStartPosition(x, y, RedPieceTemplate, true,
                                                          role == Role::KING_RED);
                    break;
                case Role::White:
                case Role::KING_BLACK:
                    pieceViews.PlacePiecesInStartPosition(x, y, BlackPieceTemplate, false,
                                                          role == Role::KING_BLACK);
                    break;
                default:
                    break;
            }
        }
    }
    pieceViews.fillUpParked(static_cast<std::size_t>(logic->AllPiecesEachSide()));

    DoStartTurn();
}

void CheckerBoard::ApplyNewRules(RuleSet rules) {
    if (!logic) return;
    const bool changed = !(logic->Rules() == rules);
    logic->ApplyRuleSet(rules);
    // The turn the person is about to play follows the new rules at once: a board that kept
    // the turns listed under the old ones would refuse what the settings now allow, and
    // explain the refusal by rules no longer in force.
    if (changed) turnCycle.relistOpenTurn();
}

void CheckerBoard::refreshHints() {
    turnCycle.relistOpenTurn();
}

void CheckerBoard::MakeSequenceMove(const Turn& moveList) {
    // Closing the turn for a list without steps would leave it with nothing to finish it.
    if (moveList.empty()) return;
    turnCycle.turnPlayed();
    hintOverlay.clearHint();
    reasonMarks.clear();
    lastMoveMarks.turnPlayed(moveList);
    logic->MakeMoveSeq(moveList);
    pieceViews.UpdateMakeSequenceMoveVisually(moveList);
}

void CheckerBoard::whenDisabled() {
    computerTurn.boardHidden();
}

void CheckerBoard::whenEnabled() {
    computerTurn.boardShown();
}

void CheckerBoard::everyFrame() {
    // The last move's marks follow the player's switch, also while the game is paused.
    lastMoveMarks.update();
    if (!turnCycle.isPlaying()) return;
    // The slides of played turns are driven from here, so they freeze while paused.
    world().tweens().advanceManual(world().clock().deltaTime());
    if (CurrentTurn() == PlayerSide || Mode == GameType::PvP) {
        keyboardFocus.HandleKeys();
        input.HandleInput();
    } else {
        input.NoticePressWhileComputerMoves();
        computerTurn.pickUp();
    }
}
