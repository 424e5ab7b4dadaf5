#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "persistence/StageCatalogue.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"

// The proof of a catalogue stage, worked out with the analysis engine at the depth the stage
// states (a fixed depth, no clock, so the answer is the same on every machine). Scores and
// material are in hundredths of a man, as the engine counts them: a man 100, a king 250
// (300 when kings fly).
//
// Every stage: the position is one a game can reach (no more pieces of a side than it starts
// with, no man on its crowning row: the reader refuses those), the game is not over, the
// solution is legal and no side repeats itself into a draw along it.
//
// "Find the winning shot": the solution ends on the person's turn and has par turns of the
// person; it wins the game, or its captures take at least a man's worth more than the
// computer's replies take back, and the computer cannot capture at once after it. At each
// of the person's turns with a choice, searched as deep as the stage states less the turns
// already played, the solution's turn is the best and every other turn scores at least the
// shot margin less; at the first, the best score is at least the shot gain above the
// position's static score.
//
// "Win the game": the person leads by at least a man, the search at the stated depth scores
// the position at least the win score for the person, and the solution, in at most par
// turns of the person, ends with the computer left without a turn.
//
// The margins are what a proof asks of the engine's scores. A stage is kept by the stage
// generator only when it holds with the keeping margins, half a man above the proof's: a
// change of the engine's positional terms moves scores by less than that, so the catalogue
// still holds when the engine is tuned.
namespace StageProof {

struct Margins {
    // The solution's turn over every other turn of the person.
    int shot = 100;
    // The shot's score over the position's static score.
    int gain = 50;
    // The won position's score for the person.
    int win = 100;
};

inline constexpr Margins kProofMargins{};
inline constexpr Margins kKeepingMargins{150, 100, 150};
inline constexpr int kMaterialWon = 100;
inline constexpr int kWinLead = 100;

// The material of `side` less the other side's.
int MaterialLead(const Assets::Script::CheckersLogic& logic, Assets::Script::Role side);
// The material `turn` captures, played from `logic`: a man's 100 or a king's value each.
// Crowning is no capture: a shot wins the opponent's pieces, not a crown.
int CapturedValue(const Assets::Script::CheckersLogic& logic, const Assets::Script::Turn& turn);

// What does not hold of `stage` with `margins`, one sentence each; empty when it holds.
std::vector<std::string> Check(const CatalogueStage& stage, const Margins& margins = kProofMargins);

// Every stage of `catalogue` checked on `jobs` threads (at least one). A failure reads
// "easy 17: <what does not hold>", in catalogue order; a level without its 300 stages
// fails too when `requireComplete`.
std::vector<std::string> CheckAll(const StageCatalogue& catalogue, std::size_t jobs,
                                  bool requireComplete);

// The same for the stages of one level only.
std::vector<std::string> CheckLevel(const StageCatalogue& catalogue, GameModeType level,
                                    std::size_t jobs, bool requireComplete);

}  // namespace StageProof
