#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "rules/CheckersMove.h"
#include "rules/RoleGrid.h"

namespace Assets::Script {

// One step in the engine's compact form: square indices of RoleGrid.
struct Step {
    std::uint8_t from = 0;
    // Square of the captured piece; 0 for a quiet step.
    std::uint8_t over = 0;
    std::uint8_t to = 0;
    // Direction index 0 ... 3 of the step: (+1,+1), (-1,+1), (+1,-1), (-1,-1).
    std::uint8_t dir = 0;

    bool isJump() const { return over != 0; }
    CheckersMove toMove() const;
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
    // Turn i in the public form.
    Turn toTurn(std::size_t i) const;

private:
    friend class TurnGenerator;
    std::vector<Step> steps_;
    std::vector<Entry> turns_;
};

}  // namespace Assets::Script
