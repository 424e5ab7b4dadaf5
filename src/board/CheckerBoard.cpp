#include "board/CheckerBoard.h"

#include <algorithm>
#include <utility>

#include "board/AiHandOff.h"
#include "board/Piece.h"
#include "platform/core/FrameClock.h"
#include "platform/objects/World.h"
#include "platform/time/TweenManager.h"

using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::RuleSet;

// The worker's entry point is the block's own search; tests put their own in its place.
CheckerBoard::CheckerBoard()
    : AiThreadStart([](std::shared_ptr<AiHandOff> block) { block->calculateNextMoveAi(); }) {
    // The views hear the turn flow in this order: the selection goes before the markers are
    // redrawn, and the piece views, whose slide ends a turn, come after every mark.
    turnCycle.listen(input);
    turnCycle.listen(hintOverlay);
    turnCycle.listen(lastMoveMarks);
    turnCycle.listen(reasonMarks);
    turnCycle.listen(pieceViews);
    turnCycle.listen(computerTurn);
}

// The worker thread is detached as soon as it starts, so nothing here waits for it.
CheckerBoard::~CheckerBoard() = default;

CheckerBoard& CheckerBoard::Set(GameModeType mode, RuleSet rules, Role playAs,
                                std::unique_ptr<CheckersLogic> storedLogic, int red, int black) {
    if (mode == GameModeType::TWOPLAYER) {
        logic.reset();
        Mode = GameType::PvP;
    } else {
        Mode = GameType::VsRobot;
        // The computer's level: 0 Easy ... 4 Master (a number of no mode plays as Easy).
        AILevel = std::max(0, ComputerLevelOf(mode));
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
    boardSizeCalculation = {-boardSize * 0.5f, -boardSize * 0.5f};
    grid = BoardGrid{boardSize, boardSizeCalculation, marginAdjustment};
    input.reset();
    keyboardFocus.reset();
    lastMoveMarks.reset();
    reasonMarks.clear();
    PlayerSide = Role::Black;
    computerTurn.reset();
    pieceViews.clear();
    hintOverlay.reset(HintTemplate);

    Role opening = Role::Black;
    if (logic) {
        // A stored game always resumes with the person to move, under today's rules.
        logic->ApplyRuleSet(Rules);
    } else {
        logic = std::make_unique<CheckersLogic>(boardSize, Rules);
        opening = PlayerGoFirst ? Role::Black : Role::White;
    }
    turnCycle.startGame(opening);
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
    pieceViews.fillUpParked(static_cast<std::size_t>(logic->AllPiecesEachSide()), RedPieceTemplate,
                            BlackPieceTemplate);
    for (const std::vector<Piece*>* side : {&redPieces(), &blackPieces()}) {
        for (Piece* p : *side) p->Board = this;
    }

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
    // The slides of played turns are driven from here, so they freeze while paused. A turn
    // whose slide ended in there passes now, after the slides have moved, and the next turn
    // starts: the end of a turn is the turn flow's, not a tween's.
    world().tweens().advanceManual(world().clock().deltaTime());
    turnCycle.finishShownTurn();
    if (!turnCycle.computerToMove()) {
        keyboardFocus.HandleKeys();
        input.HandleInput();
    } else {
        input.NoticePressWhileComputerMoves();
        computerTurn.pickUp();
    }
}

void CheckerBoard::scoreChanged(int red, int black) {
    if (UpdateScoreVisually) UpdateScoreVisually(red, black);
}

void CheckerBoard::moveCountChanged(int red, int black) {
    if (UpdateMoveCountVisually) UpdateMoveCountVisually(red, black);
}

void CheckerBoard::sideToMove(bool player, bool computer) {
    if (updateCurrentTurnVisually) updateCurrentTurnVisually(player, computer);
}

void CheckerBoard::firstSelection() {
    if (GameStarted) GameStarted();
}

void CheckerBoard::gameOver(Role winner) {
    if (EndGame) EndGame(winner);
}

void CheckerBoard::drawOffered() {
    if (SuggestDrawGame) SuggestDrawGame();
}

void CheckerBoard::snapshotDue(const CheckersLogic& position, int red, int black) {
    if (StoreSnapshot) StoreSnapshot(position, red, black);
}

void CheckerBoard::pressRefused(const Assets::Script::PressVerdict& verdict) {
    if (PressRefused) PressRefused(verdict);
}

void CheckerBoard::replacingViews() {
    if (ReplacingViews) ReplacingViews();
}

void CheckerBoard::viewsReplaced() {
    if (ViewsReplaced) ViewsReplaced();
}
