#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/CheckersMove.h"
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

// The legal turns of one position in the engine's compact form, in the game's order.
// Reused from call to call, so that a search or a perft run allocates only while its
// buffers grow.
class TurnList {
public:
    struct Entry {
        std::uint32_t first = 0;
        std::uint32_t length = 0;
    };

    void clear() {
        steps_.clear();
        turns_.clear();
    }
    std::size_t size() const { return turns_.size(); }
    bool empty() const { return turns_.empty(); }
    // The steps of turn i.
    std::span<const Step> operator[](std::size_t i) const {
        const Entry& e = turns_[i];
        return {steps_.data() + e.first, e.length};
    }
    // Turn i in the public form; `grid` is the board the list was generated for.
    Turn toTurn(std::size_t i, const RoleGrid& grid) const;

private:
    friend class TurnGenerator;
    std::vector<Step> steps_;
    std::vector<Entry> turns_;
};

}  // namespace Assets::Script
