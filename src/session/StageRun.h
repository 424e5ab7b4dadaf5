#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "persistence/StageCatalogue.h"
#include "persistence/StageInfo.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

class AiHandOff;

// One attempt at a stage of the catalogue: what reaches its goal and what fails it, the
// computer's replies in a shot, the help the person took, and the stars and the stage
// store's entry a reached goal earns. A plain object: the stage's play on the game screen
// (StagePlay) asks it after every turn.
//
// "Win the game" is reached when the person wins and failed when the computer does. "Find the
// winning shot" is played along the solution: each of the person's turns must leave the
// position the solution's turn leaves (the same turn, whichever way its landings were pressed),
// the computer answers with the solution's own replies, and the goal is reached with the
// solution's last turn; any other turn of the person's fails the shot at once. In either goal
// a game the person wins reaches it and a game the computer wins fails it.
class StageRun {
public:
    using CheckersLogic = Assets::Script::CheckersLogic;
    using Role = Assets::Script::Role;
    using Turn = Assets::Script::Turn;

    enum class Verdict { Going, Reached, Failed };
    // Why an attempt failed.
    enum class Failure { None, ComputerWon, NotTheShot };

    explicit StageRun(CatalogueStage stage);

    const CatalogueStage& stage() const { return stage_; }

    // The start of a turn of the person's, with `personTurns` of theirs played since the
    // stage began: fewer than at the start before means turns were taken back, one undo.
    void turnOpened(int personTurns);
    // The coach was asked for a turn.
    void coachAsked() { ++coachHints_; }
    // Undos and coach hints so far.
    int undos() const { return undos_; }
    int coachHints() const { return coachHints_; }
    int aids() const { return undos_ + coachHints_; }

    // After a turn of the person's that did not end the game; `position` is the board's, the
    // stage's start with every turn played since (and not taken back).
    Verdict afterPersonTurn(const CheckersLogic& position);
    // The game on the board ended, won by `winner`.
    Verdict atEnd(Role winner);
    // Why the attempt failed; None while it has not.
    Failure failure() const { return failure_; }

    // The stars of a reached goal: 3 within `par` of the person's turns with no undo and no
    // coach hint; 2 with at most one of them, or within twice the par; else 1.
    static int Stars(int personTurns, int par, int aids);
    // The stars this attempt earned with `personTurns` of the person's turns.
    int stars(int personTurns) const { return Stars(personTurns, stage_.par, aids()); }
    // The stage store's entry after a reached goal, from the one it holds: the better of the
    // two star counts, done, unlocked, and the faster of the two times (milliseconds).
    static std::shared_ptr<StageInfo> Improved(const StageInfo& before, int stars,
                                               std::int32_t milliseconds);

    // The computer's turn in a shot at `position`: the solution's reply at the turns played so
    // far, when it is a legal turn there; none past the solution or off it.
    // `start` is the stage's position, before the solution's first turn.
    static std::optional<Turn> SolutionReply(const CheckersLogic& start,
                                             const std::vector<Turn>& solution,
                                             const CheckersLogic& position);
    // The worker's entry point of a shot's computer: the solution's reply, or the search of
    // the level's computer when there is none.
    static std::function<void(std::shared_ptr<AiHandOff>)> ScriptedComputer(
        const CheckersLogic& start, std::vector<Turn> solution);

private:
    CatalogueStage stage_;
    int undos_ = 0;
    int coachHints_ = 0;
    // The person's turns at the last start of their turn.
    int lastPersonTurns_ = 0;
    Failure failure_ = Failure::None;
};
