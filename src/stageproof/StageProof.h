#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "persistence/StageCatalogue.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"

// The proof of a catalogue stage, at the depth the stage states (in turns of both sides), by
// an exact search of material (MaterialSearch): no clock and no tuned evaluation, so the
// answer is the same on every machine and whatever becomes of the analysis engine. Material
// is in hundredths of a man: a man 100, a king 250 (300 when kings fly).
//
// Every stage: the position is one a game can reach (no more pieces of a side than it starts
// with, no man on its crowning row: the reader refuses those), the game is not over, the
// solution is legal and no side repeats itself into a draw along it.
//
// "Find the winning shot": the solution ends on the person's turn and has par turns of the
// person; it wins the game, or its captures take at least a man's worth more than the
// computer's replies take back, and the computer cannot capture at once after it. At each
// of the person's turns with a choice, the solution's turn is the only one that forces a man
// more than the person had at the start (or the game) against every defence, within the
// stated depth less the turns already played: every other turn lets the computer hold.
//
// "Win the game": the person leads by at least a man and keeps that lead against every
// defence within the stated depth, and the solution, in at most par turns of the person,
// ends with the computer left without a turn.
//
// The stage generator also asks the analysis engine (EngineAgrees): the solution's turns are
// its best by a clear margin of its scores, and a won position scores clearly for the
// person. Those scores change when the engine is tuned; the proof above does not.
namespace StageProof {

// What EngineAgrees asks of the analysis engine's scores.
struct Margins {
    // The solution's turn over every other turn of the person.
    int shot = 150;
    // The shot's score over the position's static score.
    int gain = 100;
    // The won position's score for the person.
    int win = 150;
};

inline constexpr Margins kKeepingMargins{};
inline constexpr int kMaterialWon = 100;
inline constexpr int kWinLead = 100;

// The material of `side` less the other side's.
int MaterialLead(const Assets::Script::CheckersLogic& logic, Assets::Script::Role side);
// The material `turn` captures, played from `logic`: a man's 100 or a king's value each.
// Crowning is no capture: a shot wins the opponent's pieces, not a crown.
int CapturedValue(const Assets::Script::CheckersLogic& logic, const Assets::Script::Turn& turn);

// What does not hold of `stage`, one sentence each; empty when it holds.
std::vector<std::string> Check(const CatalogueStage& stage);

// Where the analysis engine, searching as deep as the stage states, disagrees with `stage`
// by `margins`, one sentence each; empty when it agrees.
std::vector<std::string> EngineAgrees(const CatalogueStage& stage,
                                      const Margins& margins = kKeepingMargins);

// Every stage of `catalogue` checked on `jobs` threads (at least one). A failure reads
// "easy 17: <what does not hold>", in catalogue order; a level without its 300 stages
// fails too when `requireComplete`.
std::vector<std::string> CheckAll(const StageCatalogue& catalogue, std::size_t jobs,
                                  bool requireComplete);

// The same for the stages of one level only.
std::vector<std::string> CheckLevel(const StageCatalogue& catalogue, GameModeType level,
                                    std::size_t jobs, bool requireComplete);

}  // namespace StageProof
