#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "ai/AnalysisEngine.h"
#include "platform/core/Handle.h"
#include "platform/objects/Component.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"

class CheckerBoard;
class GameManager;

// The coach button's helper on the game screen: asked on the person's turn (or either
// player's with two players), it has the analysis engine think about the position on a
// worker thread and then marks the turn it recommends with the board's path markers, the
// same ones a selected piece's turn shows. The frame thread never waits: the worker shares
// only a block with it, publishes its answer with a release store, and the coach picks it up
// in a later frame. An answer for a position that has changed meanwhile (a turn was played,
// a new game began) is dropped; asking again while one is pending does nothing.
class MoveCoach : public platform::Component {
public:
    // The size of the engine's table for each question (2^kTableBits entries).
    static constexpr int kTableBits = 18;

    // The session manager whose board is coached.
    platform::Handle<GameManager> manager;
    // How long the engine thinks: 200 ms by default.
    Assets::Script::AnalysisLimits limits;
    // Event: a recommendation was started; raised only when set.
    std::function<void()> Asked;

    // Starts a recommendation for the side to move; false (nothing started) when the game is
    // not running, the computer is to move, or one is already on its way.
    bool Ask();
    // A recommendation is being worked out.
    bool Thinking() const { return pending != nullptr; }
    // The last recommendation shown; empty before the first.
    const Assets::Script::Turn& Recommended() const { return recommended; }

    // What the coach and its worker share; the worker keeps it alive while it runs.
    struct Question {
        Question(Assets::Script::CheckersLogic position, Assets::Script::Role side,
                 Assets::Script::AnalysisLimits limits)
            : position(std::move(position)), side(side), limits(limits) {}
        Assets::Script::CheckersLogic position;
        Assets::Script::Role side;
        Assets::Script::AnalysisLimits limits;
        // Complete before `done` is set.
        Assets::Script::Turn answer;
        std::atomic<bool> done{false};
    };

protected:
    void everyFrame() override;

private:
    // The board of the session manager, or null.
    CheckerBoard* board() const;

    std::shared_ptr<Question> pending;
    // The board the pending question is about.
    platform::Handle<CheckerBoard> askedBoard;
    Assets::Script::Turn recommended;
};
