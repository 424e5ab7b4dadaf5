#pragma once

#include <cstddef>
#include <vector>

#include "rules/CheckersMove.h"
#include "rules/Position.h"

namespace Assets::Script {

// Choosing one of a selected piece's turns by pressing the squares it lands on.
//
// After the piece, the player presses landing squares of the turn they mean, in the order
// the piece reaches them: a multi-capture can be entered hop by hop. Each press keeps the
// turns that land on that square after the squares pressed before it, and the turn is
// chosen as soon as only one is left. Landings may be skipped, so the final square pressed
// straight after the piece still chooses its turn.
//
// A final square always ends the turn: a press on the square where one of the remaining
// turns ends chooses that turn, even where another remaining turn only lands there on its
// way on. When several remaining turns end there, the one that gets there skipping the
// fewest landings is meant (then the first in list order): a single capture and a longer
// one that come to the same square are told apart by pressing the longer one's landings.
// Under the rules every capture goes on while it can, so two turns that reach a square by
// the same landings cannot differ in whether they stop there: pressed hop by hop, landing
// after landing, every turn is chosen.
struct LandingChoice {
    enum class Outcome {
        NoTurn,    // the last press continues none of the turns (or none starts there)
        Narrowed,  // more than one turn lands on every square pressed
        Chosen,    // exactly one turn is meant
    };
    Outcome outcome = Outcome::NoTurn;
    // Narrowed: the turns still possible, as indices into the list, in its order. Chosen:
    // the chosen turn's index alone. NoTurn: empty.
    std::vector<std::size_t> turns;
};

// Which of `turns` (a side's legal turns) starting on `from` the presses on `landings`
// (in order) pick out. With no landings yet every turn of the piece is still possible
// (Narrowed, even when it has one: selecting a piece never plays it). Presses after the one
// that chooses a turn are not looked at.
LandingChoice ChooseByLandings(const std::vector<Turn>& turns, Position from,
                               const std::vector<Position>& landings);

}  // namespace Assets::Script
