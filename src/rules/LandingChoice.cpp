#include "rules/LandingChoice.h"

#include <utility>

namespace Assets::Script {

namespace {

// A turn still possible, and the first of its steps whose landing no press has matched yet.
struct Remaining {
    std::size_t turn;
    std::size_t nextStep;
};

}  // namespace

LandingChoice ChooseByLandings(const std::vector<Turn>& turns, Position from,
                               const std::vector<Position>& landings) {
    std::vector<Remaining> remaining;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        if (!turns[i].empty() && turns[i].front().from == from) remaining.push_back({i, 0});
    }
    LandingChoice choice;
    if (remaining.empty()) return choice;

    for (const Position& pressed : landings) {
        const Remaining* ending = nullptr;
        std::size_t fewestSkipped = 0;
        for (const Remaining& r : remaining) {
            const Turn& t = turns[r.turn];
            if (t.back().to != pressed) continue;
            const std::size_t skipped = t.size() - 1 - r.nextStep;
            if (ending == nullptr || skipped < fewestSkipped) {
                ending = &r;
                fewestSkipped = skipped;
            }
        }
        if (ending != nullptr) {
            choice.outcome = LandingChoice::Outcome::Chosen;
            choice.turns = {ending->turn};
            return choice;
        }
        // The earliest landing not yet matched: a king's capture may come back to a square
        // it passed, and matching early leaves the later landing for a later press.
        std::vector<Remaining> kept;
        for (const Remaining& r : remaining) {
            const Turn& t = turns[r.turn];
            for (std::size_t j = r.nextStep; j + 1 < t.size(); ++j) {
                if (t[j].to == pressed) {
                    kept.push_back({r.turn, j + 1});
                    break;
                }
            }
        }
        if (kept.empty()) return choice;
        remaining = std::move(kept);
        if (remaining.size() == 1) {
            choice.outcome = LandingChoice::Outcome::Chosen;
            choice.turns = {remaining.front().turn};
            return choice;
        }
    }
    choice.outcome = LandingChoice::Outcome::Narrowed;
    for (const Remaining& r : remaining) choice.turns.push_back(r.turn);
    return choice;
}

}  // namespace Assets::Script
