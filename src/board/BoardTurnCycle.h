#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

class BoardEvents;
class TurnListener;

// Who plays on a board: two people on one device, or a person against the computer.
enum class BoardGameType : std::int32_t { PvP = 0, VsRobot = 1 };

// The turn flow of one board, and its only owner: the start of every turn (reports, the
// end-of-game test, the snapshot and draw check on the person's turn, the legal turns), a
// turn played and shown, its end (counting it and passing the turn), pausing, and undo with
// the counters and permission it keeps. It works on the board's position and tells the
// board's events (BoardEvents) and its views (TurnListener) what happens; the views only
// listen, and tell it when the turn they show has been shown.
class BoardTurnCycle {
public:
    using Role = Assets::Script::Role;
    using Turn = Assets::Script::Turn;

    // The position (the board's, null before its game is set up), who plays, the side of the
    // person (the Black side), and where the board's events go.
    BoardTurnCycle(const std::unique_ptr<Assets::Script::CheckersLogic>& logic,
                   const BoardGameType& mode, const Role& person, BoardEvents& events)
        : logic(logic), mode(mode), person(person), events(events) {}
    BoardTurnCycle(const BoardTurnCycle&) = delete;
    BoardTurnCycle& operator=(const BoardTurnCycle&) = delete;

    // Adds a view that follows the turns, after those added before.
    void listen(TurnListener& listener) { listeners.push_back(&listener); }

    // The side to move.
    Role CurrentTurn() const { return currentTurn; }
    // Legal turns of the side to move, listed at the start of each turn open to input.
    const std::vector<Turn>& legalsMoves() const { return legalTurns; }
    // False while the game is paused or over.
    bool isPlaying() const { return playing; }
    // Finished turns of the Black side.
    std::int32_t moveRed() const { return redTurns; }
    // Finished turns of the White side.
    std::int32_t moveBlack() const { return blackTurns; }
    // Undo is allowed now.
    bool canUndo() const { return undoAllowed; }
    // Matches found by the last repetition check.
    std::int32_t repeatCount() const { return repeats; }
    // The draw offer has not yet been made in this game.
    bool shouldCheckDraw() const { return drawOfferOpen; }
    // Two people play.
    bool twoPlayers() const { return mode == BoardGameType::PvP; }
    // The computer is the side to move.
    bool computerToMove() const { return mode == BoardGameType::VsRobot && currentTurn != person; }
    // A played turn is being shown: from the moment it is played until it has passed.
    bool turnUnderWay() const { return underWay; }

    // The counters of a stored game being resumed.
    void restoreCounters(std::int32_t red, std::int32_t black);
    // A new game, opened by `opening`: playing, and the draw offer still to make.
    void startGame(Role opening);
    // The start of every turn: reports, tests for the end, then hands the turn over.
    void DoStartTurn();
    // Plays a turn given as its steps in order on the position and has the views show it;
    // the turn passes once they have. An empty list is no turn: nothing changes.
    void play(const Turn& turn);
    // From the views: the turn being played has been shown.
    void turnShown() { shownEnded = true; }
    // In the board's frame step, after the slides moved: a turn shown by now passes.
    void finishShownTurn();
    // Counts the played turn, passes the turn and starts the next one.
    void FinishTurn();
    // Stops and resumes the frame step.
    void pauseGame();
    void unpauseGame();
    // Takes back the last turn of each side, when undo is allowed.
    void Undo();
    // Lists the legal turns of a turn open to input again (the rules changed under it) and
    // shows its hints afresh, without a selection; nothing on the computer's turn, during a
    // played turn's slide or after the end. A side left without a turn meets the end test.
    void relistOpenTurn();

private:
    // The draw check at the start of a person's turn: offers the draw once per game.
    void checkDrawGame();
    // Whether the last side to move has shuttled between its last two turns long enough.
    bool checkRepeatMove();
    // Calls `call` on every listener, in order.
    template <typename Call>
    void tell(Call call);

    const std::unique_ptr<Assets::Script::CheckersLogic>& logic;
    const BoardGameType& mode;
    const Role& person;
    BoardEvents& events;
    std::vector<TurnListener*> listeners;

    Role currentTurn = Role::Black;
    std::vector<Turn> legalTurns;
    bool playing = false;
    std::int32_t redTurns = 0;
    std::int32_t blackTurns = 0;
    bool undoAllowed = false;
    std::int32_t repeats = 0;
    bool drawOfferOpen = true;
    // A turn has been played and not yet passed; the views have shown it.
    bool underWay = false;
    bool shownEnded = false;
};
