#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/CheckersMove.h"
#include "rules/Role.h"
#include "rules/RoleGrid.h"

namespace Assets::Script {

// One step in the engine's compact form: square bits of RoleGrid. Trivial on purpose:
// the generator's scratch arrays of steps are never cleared, only written.
struct Step {
    std::uint8_t from;
    // Square of the captured piece; RoleGrid::kNoSquare for a quiet step.
    std::uint8_t over;
    std::uint8_t to;
    // Direction index 0 ... 3 of the step: (+1,+1), (-1,+1), (+1,-1), (-1,-1).
    std::uint8_t dir;

    bool isJump() const { return over != RoleGrid::kNoSquare; }
    CheckersMove toMove(const RoleGrid& grid) const;
};

// A whole turn as playing it needs it: its first step, the piece, where it ends, whether
// the piece is crowned, and every square it captures on the way. Playing a turn from this
// touches only the masks that change, however many steps the turn has; a turn of one step
// (every quiet move, and most captures) is nothing but this record.
struct TurnDelta {
    // The turn's first step: the whole turn when it has one step.
    Step step{};
    // Number of steps (on a capture turn, also the number of pieces captured).
    std::uint8_t length = 0;
    // The moving piece (a Role value), plus kCrowned when a man ends the turn crowned.
    std::uint8_t piece = 0;
    // The square the turn ends on.
    std::uint8_t to = 0;
    std::uint8_t spare = 0;
    // The squares of the captured pieces (right after the first eight bytes, so a one-step
    // turn is one sixteen-byte write).
    std::uint64_t captured = 0;
    // Where the turn's steps start in its list, when it has more than one.
    std::uint32_t first = 0;

    static constexpr std::uint8_t kCrowned = 0x80;

    std::uint8_t from() const { return step.from; }
    Role moverRole() const { return static_cast<Role>(piece & ~kCrowned); }
    bool crowned() const { return (piece & kCrowned) != 0; }
};

// The legal turns of one position in the engine's compact form, in the game's order.
// Reused from call to call, so that a search or a perft run allocates only while its
// buffers grow.
class TurnList {
public:
    void clear() {
        turnCount_ = 0;
        stepCount_ = 0;
    }
    std::size_t size() const { return turnCount_; }
    bool empty() const { return turnCount_ == 0; }
    // The steps of turn i.
    std::span<const Step> operator[](std::size_t i) const {
        const TurnDelta& t = turns_[i];
        if (t.length == 1) return {&t.step, 1};
        return {steps_.data() + t.first, t.length};
    }
    // Turn i as played.
    const TurnDelta& delta(std::size_t i) const { return turns_[i]; }
    // Turn i in the public form; `grid` is the board the list was generated for.
    Turn toTurn(std::size_t i, const RoleGrid& grid) const;

    // Keeps only the first of the capture turns that start on the same square, capture the
    // same pieces and end on the same square (different orders of the same captures);
    // returns how many went.
    std::size_t removeDuplicateCaptures();

private:
    friend class TurnGenerator;
    // Makes room for `turns` more turns of `steps` more steps in all.
    void reserveMore(std::uint32_t turns, std::uint32_t steps) {
        if (turnCount_ + turns > turnRoom_ || stepCount_ + steps > stepRoom_) grow(turns, steps);
    }
    void grow(std::uint32_t turns, std::uint32_t steps);

    // Both buffers only grow; the counts say how much of them is in use.
    std::vector<Step> steps_;
    std::vector<TurnDelta> turns_;
    std::uint32_t stepCount_ = 0;
    std::uint32_t turnCount_ = 0;
    // The sizes of the buffers.
    std::uint32_t stepRoom_ = 0;
    std::uint32_t turnRoom_ = 0;
};

}  // namespace Assets::Script
