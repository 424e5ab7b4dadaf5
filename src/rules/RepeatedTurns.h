#pragma once

#include <span>

#include "rules/HistoryMove.h"

namespace Assets::Script {

// Matches of the last mover's two latest turns that make a repetition: more than this.
inline constexpr int kRepeatsBeforeDraw = 4;

// What a look back over the turns of the side that moved last found.
struct RepeatedTurns {
    // Earlier turns of that side, counted back without a break from its last two turns,
    // that each start and end where one of those two did.
    int repeatCount = 0;
    // More than kRepeatsBeforeDraw such turns: that side keeps shuttling between two moves.
    bool repeated = false;

    friend bool operator==(const RepeatedTurns&, const RepeatedTurns&) = default;
};

// Looks back over `history` (one entry per played turn, oldest first, the sides taking turns)
// at every second entry from the newest, which are all turns of the side that moved last. Its
// newest two turns are the references and are not counted; each earlier one is compared with
// them by its start and end squares only (not by side or captured pieces) and counted when it
// matches either. The first turn that matches neither ends the run; so does reaching more
// than kRepeatsBeforeDraw matches, which is a repetition.
RepeatedTurns CountRepeatedTurns(std::span<const HistoryMove> history);

}  // namespace Assets::Script
