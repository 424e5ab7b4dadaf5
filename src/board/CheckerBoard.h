#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "board/BoardEvents.h"
#include "board/BoardGrid.h"
#include "board/BoardInput.h"
#include "board/BoardTurnCycle.h"
#include "board/ComputerTurnRunner.h"
#include "board/HintOverlay.h"
#include "board/KeyboardFocus.h"
#include "board/LastMoveMarks.h"
#include "board/PieceViews.h"
#include "board/ReasonMarks.h"
#include "persistence/GameTypes.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/media/Picture.h"
#include "platform/objects/Component.h"
#include "platform/time/TweenHandle.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Position.h"
#include "rules/RepeatedTurns.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"
#include "rules/WhyNot.h"

namespace platform {
class ImageRenderer;
class SceneObject;
}  // namespace platform
class AiHandOff;
class Hint;
class Piece;

// The component on the board's scene object: owns one game (the rules engine, a view per
// piece, a hint marker per playable square, the move counters and the computer opponent)
// and runs its turn cycle. It knows no session: whatever plays on it hears its events and
// gives it its configuration.
//
// The work is done by its parts, each with its own state and given only what it uses: the
// turn flow (BoardTurnCycle), which owns whose turn it is, the legal turns, the counters and
// the end of every turn, and which the views listen to (TurnListener); the computer's turn
// (ComputerTurnRunner), presses (BoardInput), the hint markers (HintOverlay), the piece views
// with their animation (PieceViews), the keyboard's focus (KeyboardFocus), the last turn's
// marks (LastMoveMarks) and the marks a refused press's answer points with (ReasonMarks).
// The parts raise the board's events through BoardEvents. The board keeps the game and its
// configuration, makes the parts, sets up a game and runs the frame step.
class CheckerBoard : public platform::Component, private BoardEvents {
public:
    using Role = Assets::Script::Role;
    using Turn = Assets::Script::Turn;

    // Who plays: two people on one device, or a person against the computer.
    using GameType = BoardGameType;

    // Event: the move counters changed.
    using UpdateMoveCountVisuallyDelegate =
        std::function<void(int playerMoveCount, int AIMoveCount)>;
    // Event: the piece counts, the person's side first.
    using UpdateScoreVisuallyDelegate = std::function<void(int playerScore, int AiScore)>;
    // Event: whose turn it is.
    using UpdateCurrentTurnVisuallyDelegate = std::function<void(bool player, bool AI)>;
    // Event: the player made the first selection of the game.
    using GameStartedDelegate = std::function<void()>;
    // Event: the game is over.
    using EndGameDelegate = std::function<void(Role winSide)>;
    // Event: a repetition was found.
    using SuggestDrawDelegate = std::function<void()>;
    // Event: the position should be saved.
    using StoreSnapShotDelegate = std::function<void(const Assets::Script::CheckersLogic& snapshot,
                                                     int moveRed, int moveBlack)>;
    // Event: a press on the board was refused; why, and the pieces that answer is about.
    using PressRefusedDelegate = std::function<void(const Assets::Script::PressVerdict& verdict)>;
    // Event: the board's placement matters to what it does next (see PlacingViews).
    using PlacementDelegate = std::function<void()>;
    // The worker's entry point: runs one computer search on its hand-off block.
    using ThreadStart = ComputerTurnRunner::ThreadStart;

    // Seconds of scaled game time the computer waits before it starts thinking.
    static constexpr float kAiDelay = ComputerTurnRunner::kAiDelay;
    // Seconds a moving piece takes for each step of its turn, and a captured piece to
    // shrink away.
    static constexpr float kStepSeconds = PieceViews::kStepSeconds;
    // Matches of the computer's last two turns that make the draw offer: more than this.
    static constexpr int kRepeatsBeforeDraw = Assets::Script::kRepeatsBeforeDraw;

    CheckerBoard();
    ~CheckerBoard() override;

    // The session that plays on this board; given by it when it connects to the board's
    // events. The board itself never calls it.
    platform::Handle<platform::Component> myGameManager;
    // Event: move counters changed; raised only when set.
    UpdateMoveCountVisuallyDelegate UpdateMoveCountVisually;
    // Event: piece counts, at the start of every turn before the end-of-game test.
    UpdateScoreVisuallyDelegate UpdateScoreVisually;
    // Event: whose turn it is, at the start of every turn that does not end the game.
    UpdateCurrentTurnVisuallyDelegate updateCurrentTurnVisually;
    // Event: the first selection of the game.
    GameStartedDelegate GameStarted;
    // Event: the game is over; the winning side.
    EndGameDelegate EndGame;
    // Event: the computer repeats itself; offered once per board.
    SuggestDrawDelegate SuggestDrawGame;
    // Event: the position at the start of a person's turn against the computer.
    StoreSnapShotDelegate StoreSnapshot;
    // Event: a press was refused (also one made while the computer is to move); raised only
    // when set.
    PressRefusedDelegate PressRefused;
    // Event: GenerateBoard is about to place the views and markers, in world coordinates,
    // while the board stands at the transform it was made with; whoever places the board
    // remembers that placement now.
    PlacementDelegate PlacingViews;
    // Event: an undo is about to put every view back on its square, again in world
    // coordinates: the board must stand at the placement remembered at PlacingViews.
    PlacementDelegate ReplacingViews;
    // Event: the views are back on their squares; the board goes back to its display
    // placement.
    PlacementDelegate ViewsReplaced;
    // The frame drawn around the grid; the session manager sizes it.
    platform::Handle<platform::ImageRenderer> Border;
    // Object template of a Black-side (red) piece view.
    std::string RedPieceTemplate;
    // Object template of a White-side (black) piece view.
    std::string BlackPieceTemplate;
    // Object template of a hint marker.
    std::string HintTemplate;
    // The game being played; none before GenerateBoard in a new game.
    std::unique_ptr<Assets::Script::CheckersLogic> logic;
    // Two people, or a person against the computer.
    GameType Mode = GameType::PvP;
    // Computer level 0 (Easy) ... 4 (Master).
    std::int32_t AILevel = 0;
    // The rule flags given by Set.
    Assets::Script::RuleSet Rules;
    // The person's side; always Black.
    Role PlayerSide = Role::Black;
    // Show the can-move markers against the computer.
    bool showHint = true;
    // n; set by the session manager before GenerateBoard.
    std::int32_t boardSize = 8;
    // (-n/2, -n/2), set by GenerateBoard.
    platform::Vec2 boardSizeCalculation;
    // Half a square, from a square's corner to its centre.
    platform::Vec2 marginAdjustment{0.5f, 0.5f};
    // The computer opponent of this board; each search works on a copy of it.
    std::unique_ptr<Assets::Script::MinimaxAgents> randomAI;
    // Runs a search on its block; AiHandOff::calculateNextMoveAi from the board's making on.
    ThreadStart AiThreadStart;
    // In a new game against the computer, the person moves first.
    bool PlayerGoFirst = false;

    // The state below lives in the board's parts; each part is its only writer.

    // The side to move.
    Role CurrentTurn() const { return turnCycle.CurrentTurn(); }
    // Legal turns of the side to move, computed at the start of each turn open to input.
    const std::vector<Turn>& legalsMoves() const { return turnCycle.legalsMoves(); }
    // False while the game is paused or over.
    bool isPlaying() const { return turnCycle.isPlaying(); }
    // Finished turns of the Black side.
    std::int32_t moveRed() const { return turnCycle.moveRed(); }
    // Finished turns of the White side.
    std::int32_t moveBlack() const { return turnCycle.moveBlack(); }
    // Undo is allowed now.
    bool canUndo() const { return turnCycle.canUndo(); }
    // The same, as the gameplay screen asks it.
    bool CanUndo() const { return turnCycle.canUndo(); }
    // Matches found by the last repetition check.
    std::int32_t repeatCount() const { return turnCycle.repeatCount(); }
    // The draw offer has not yet been made in this game.
    bool shouldCheckDraw() const { return turnCycle.shouldCheckDraw(); }
    // Square of the selected piece; (-1, -1) when nothing is selected.
    Assets::Script::Position moveFrom() const { return input.moveFrom(); }
    void moveFrom(Assets::Script::Position square) { input.moveFrom(square); }
    // GameStarted has been raised.
    bool gameStarted() const { return input.gameStarted(); }
    // Every red view, on the board or parked.
    const std::vector<Piece*>& redPieces() const { return pieceViews.redPieces(); }
    // Every black view, on the board or parked.
    const std::vector<Piece*>& blackPieces() const { return pieceViews.blackPieces(); }
    // hints()[x * boardSize + y] is the marker of playable square (x, y); null elsewhere.
    const std::vector<Hint*>& hints() const { return hintOverlay.hints(); }
    // Markers currently showing the error look, in the order they were shown.
    const std::vector<Hint*>& errorsHintObject() const { return hintOverlay.errorsHintObject(); }
    // The worker of the last computer turn. Detached once started: a board going away must
    // neither wait for a search nor be touched by it.
    const std::thread& AiThread() const { return computerTurn.AiThread(); }
    // The block shared with the current computer turn's worker (answer list and done flag);
    // null when no computer answer is awaited.
    const std::shared_ptr<AiHandOff>& aiHandOff() const { return computerTurn.aiHandOff(); }
    // The computer's chosen turn once picked up from the worker.
    const Turn& AiMoves() const { return computerTurn.AiMoves(); }
    // Whether the can-move markers are shown against the computer.
    bool ShowHint() const { return showHint; }
    void ShowHint(bool value) { showHint = value; }

    // Configures the board for a game; called once, before GenerateBoard. `storedLogic` is a
    // saved game to resume, or null for a new one.
    CheckerBoard& Set(GameModeType mode, Assets::Script::RuleSet rules, Role playAs,
                      std::unique_ptr<Assets::Script::CheckersLogic> storedLogic, int moveRed,
                      int moveBlack);
    // Builds the views and markers and starts the first turn.
    void GenerateBoard();
    // The start of every turn: reports, tests for the end, then hands the turn over.
    void DoStartTurn() { turnCycle.DoStartTurn(); }
    // Counts the played turn, passes the turn and starts the next one.
    void FinishTurn() { turnCycle.FinishTurn(); }
    // Stops the frame step (input, animations, pick-up of the computer's answer).
    void pauseGame() { turnCycle.pauseGame(); }
    // Resumes the frame step where it stopped.
    void unpauseGame() { turnCycle.unpauseGame(); }
    // New rule flags for the game. When they differ from the ones in force and the person's
    // turn is open, its legal turns are listed again under them (any selection is dropped).
    void ApplyNewRules(Assets::Script::RuleSet rules);
    // Shows the hints of a turn open to input afresh (after the hint setting changed),
    // dropping any selection; nothing on the computer's turn or during a slide.
    void refreshHints();
    // Gives every red view the first picture and every black view the second.
    void UpdatePieceSkin(platform::PictureRef RedSide, platform::PictureRef BlackSide) {
        pieceViews.UpdatePieceSkin(RedSide, BlackSide);
    }
    // Applies and shows a turn given as its steps in order. An empty list is no turn:
    // nothing changes, and the turn under way stays open.
    void MakeSequenceMove(const Turn& moveList) { turnCycle.play(moveList); }
    // Shows a turn already applied to the engine: the moving piece slides along its landing
    // squares, captured pieces shrink in step, and the turn passes when the slide ends.
    void UpdateMakeSequenceMoveVisually(const Turn& moveList) {
        pieceViews.UpdateMakeSequenceMoveVisually(moveList);
    }
    // Slides `p` through the board-local points of `path`, a step each kStepSeconds with the
    // slide sound at each start, then runs `onComplete`. Driven by the frame step, so it
    // stands still while the game is paused.
    void MovePieceWithPath(Piece& p, const std::vector<platform::Vec3>& path,
                           std::function<void()> onComplete) {
        pieceViews.MovePieceWithPath(p, path, std::move(onComplete));
    }
    // A tween shrinking the view on (x, y) away, with the capture sound at its start and the
    // view parked at full size at its end; none when no view stands there.
    std::optional<platform::TweenHandle> KillPiece(int x, int y) {
        return pieceViews.KillPiece(x, y);
    }
    // A played turn is being shown; input waits for the next turn.
    bool IsAnimating() const { return pieceViews.IsAnimating(); }
    // Takes back the last turn of each side, when undo is allowed.
    void Undo() { turnCycle.Undo(); }
    // The view standing for square (x, y), or null.
    Piece* getPiece(int x, int y) const { return pieceViews.getPiece(x, y); }
    // Puts a view on a square at once (world coordinates; see GenerateBoard).
    void ChangePosition(platform::SceneObject& obj, int x, int y) {
        pieceViews.ChangePosition(obj, x, y);
    }
    // The board-local point of a square.
    platform::Vec3 ConvertToBoardPosition(platform::Vec3 position) const {
        return BoardGrid{boardSize, boardSizeCalculation, marginAdjustment}.pointOf(position);
    }
    // The marker of square (x, y), or null (not playable or outside the grid).
    Hint* hintAt(int x, int y) const { return hintOverlay.hintAt(x, y); }
    // Hides every hint marker.
    void clearHint() { hintOverlay.clearHint(); }
    // A press on square (num, num2), already in board coordinates; the tile path enters here.
    void GiveMeFakeRaycast(int num, int num2) { input.GiveMeFakeRaycast(num, num2); }
    // Shows the markers of one step of the selected turn.
    void ShowHintMove(Assets::Script::CheckersMove move, bool isFirstStep) {
        hintOverlay.ShowHintMove(move, isFirstStep);
    }
    // The squares strictly between a step's two squares, from `from` towards `to`.
    std::vector<Assets::Script::Position> GetCellBetweenMove(
        Assets::Script::CheckersMove move) const {
        return HintOverlay::GetCellBetweenMove(move);
    }
    // Hides the error markers, last shown first, and forgets them.
    void clearErrorsHint() { hintOverlay.clearErrorsHint(); }
    // Whether the board takes presses now: playing, no turn being shown, and the person's
    // turn or two players.
    bool InputOpen() const { return input.InputOpen(); }
    // The keyboard's focus square on the board.
    const KeyboardFocus& keyboard() const { return keyboardFocus; }
    // The marks of the last turn played.
    const LastMoveMarks& lastMove() const { return lastMoveMarks; }
    // Marks the pieces on `squares` that a refused press's answer is about, in place of any
    // marked before; a turn played, an undo or a new game takes the marks away.
    void PointAt(const std::vector<Assets::Script::Position>& squares) {
        reasonMarks.show(squares);
    }
    // Takes the answer's marks away.
    void StopPointing() { reasonMarks.clear(); }
    // The squares the answer's marks are on now.
    const std::vector<Assets::Script::Position>& PointedAt() const { return reasonMarks.squares(); }
    // Claims this frame's press for whichever input path asks first, so a press seen by both
    // the board's hit area and a tile is judged once. False when input is closed or the
    // press is already taken.
    bool TakePress() { return input.TakePress(); }

protected:
    void whenEnabled() override;
    void whenDisabled() override;
    void everyFrame() override;

private:
    // The parts' events, passed on through the board's own.
    void scoreChanged(int red, int black) override;
    void moveCountChanged(int red, int black) override;
    void sideToMove(bool player, bool computer) override;
    void firstSelection() override;
    void gameOver(Role winner) override;
    void drawOffered() override;
    void snapshotDue(const Assets::Script::CheckersLogic& position, int red, int black) override;
    void pressRefused(const Assets::Script::PressVerdict& verdict) override;
    void replacingViews() override;
    void viewsReplaced() override;

    // The grid of the game set up last.
    BoardGrid grid;
    BoardTurnCycle turnCycle{logic, Mode, PlayerSide, *this};
    HintOverlay hintOverlay{*this, grid, turnCycle, showHint};
    PieceViews pieceViews{*this, grid, logic, turnCycle, *this};
    BoardInput input{*this, grid, logic, turnCycle, hintOverlay, *this};
    ComputerTurnRunner computerTurn{*this, logic, randomAI, AiThreadStart, turnCycle};
    KeyboardFocus keyboardFocus{*this, grid, input, hintOverlay, turnCycle};
    LastMoveMarks lastMoveMarks{*this, grid, turnCycle};
    ReasonMarks reasonMarks{*this, grid};
};
