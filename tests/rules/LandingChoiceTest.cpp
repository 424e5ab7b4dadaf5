// Choosing a selected piece's turn by pressing its landing squares: hop by hop, by the final
// square at once, with landings skipped, and never by a square no remaining turn lands on.

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/LandingChoice.h"
#include "support/RandomPositions.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using Outcome = LandingChoice::Outcome;
using TestSupport::TurnsFromText;

namespace {

// The turns of the man on (2,2), as a generator lists them (longest first), and a step of
// another piece: it takes (3,3) and then either (3,5) and (1,5), or (5,5); or it takes
// (1,3) alone, ending on (0,4) like the longest one.
const std::vector<std::string> kMan = {
    "2,2-4,4x3,3 4,4-2,6x3,5 2,6-0,4x1,5",
    "2,2-4,4x3,3 4,4-6,6x5,5",
    "2,2-0,4x1,3",
    "6,2-7,3",
};

// A flying king on (0,0) taking (2,2), landing on (3,3) or (4,4) to take again, or on
// (5,5) to stop; and a route that passes (6,6) on its way to (4,4) where another ends.
const std::vector<std::string> kKing = {
    "0,0-3,3x2,2 3,3-1,5x2,4",
    "0,0-3,3x2,2 3,3-0,6x2,4",
    "0,0-4,4x2,2 4,4-6,2x5,3",
    "0,0-4,4x2,2 4,4-7,1x5,3",
    "0,0-5,5x2,2",
};
// Two routes: the first ends on (6,6); the second lands there on its way on.
const std::vector<std::string> kCrossing = {
    "0,0-2,2x1,1 2,2-4,4x3,3 4,4-6,6x5,5",
    "0,0-6,6x3,3 6,6-4,4x5,5",
};

struct ChoiceCase {
    const char* name;
    const std::vector<std::string>* turns;
    Position from;
    std::vector<Position> landings;
    Outcome outcome;
    std::vector<std::size_t> expected;
};

std::ostream& operator<<(std::ostream& os, const ChoiceCase& c) {
    return os << c.name;
}

const ChoiceCase kChoices[] = {
    {"the piece alone leaves every turn open", &kMan, {2, 2}, {}, Outcome::Narrowed, {0, 1, 2}},
    {"a piece without turns", &kMan, {4, 2}, {}, Outcome::NoTurn, {}},
    {"the shared first landing narrows", &kMan, {2, 2}, {{4, 4}}, Outcome::Narrowed, {0, 1}},
    {"the next landing picks one out", &kMan, {2, 2}, {{4, 4}, {2, 6}}, Outcome::Chosen, {0}},
    {"hop by hop to the end", &kMan, {2, 2}, {{4, 4}, {6, 6}}, Outcome::Chosen, {1}},
    {"the final square at once", &kMan, {2, 2}, {{6, 6}}, Outcome::Chosen, {1}},
    {"a later landing alone, skipping one", &kMan, {2, 2}, {{2, 6}}, Outcome::Chosen, {0}},
    {"a square two turns end on: the direct one", &kMan, {2, 2}, {{0, 4}}, Outcome::Chosen, {2}},
    {"the same square after the longer one's landing",
     &kMan,
     {2, 2},
     {{4, 4}, {0, 4}},
     Outcome::Chosen,
     {0}},
    {"a square no turn lands on", &kMan, {2, 2}, {{3, 3}}, Outcome::NoTurn, {}},
    {"a landing of the other branch", &kKing, {0, 0}, {{3, 3}, {6, 2}}, Outcome::NoTurn, {}},
    {"a king's landing behind the piece narrows",
     &kKing,
     {0, 0},
     {{4, 4}},
     Outcome::Narrowed,
     {2, 3}},
    {"another landing behind it narrows to its own",
     &kKing,
     {0, 0},
     {{3, 3}},
     Outcome::Narrowed,
     {0, 1}},
    {"a landing where a capture stops", &kKing, {0, 0}, {{5, 5}}, Outcome::Chosen, {4}},
    {"a square passed over, not landed on", &kKing, {0, 0}, {{1, 1}}, Outcome::NoTurn, {}},
    {"a king's second capture", &kKing, {0, 0}, {{4, 4}, {7, 1}}, Outcome::Chosen, {3}},
    {"a square where one route ends and the other goes on",
     &kCrossing,
     {0, 0},
     {{6, 6}},
     Outcome::Chosen,
     {0}},
    {"the other route by its final square, which the first only passes",
     &kCrossing,
     {0, 0},
     {{4, 4}},
     Outcome::Chosen,
     {1}},
};

class LandingChoiceTable : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LandingChoiceTable, PicksOutTheTurnsThePressesMean) {
    const ChoiceCase& c = GetParam();
    const LandingChoice choice = ChooseByLandings(TurnsFromText(*c.turns), c.from, c.landings);
    EXPECT_EQ(choice.outcome, c.outcome);
    EXPECT_EQ(choice.turns, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LandingChoiceTable, ::testing::ValuesIn(kChoices));

// On positions the generator makes: every legal turn is chosen when its landings are
// pressed one after another, at the latest by its final square, and never before a press
// on one of its landings would say otherwise; a square none of the piece's turns lands on
// chooses nothing.
TEST(LandingChoice, EveryLegalTurnIsChosenByItsLandingsPressedInOrder) {
    std::mt19937 rng(23);
    int multiCaptures = 0;
    for (int round = 0; round < 400; ++round) {
        const int n = round % 3 == 0 ? 6 : round % 3 == 1 ? 8 : 10;
        const CheckersLogic logic =
            TestSupport::RandomPosition(rng, n, TestSupport::RulesFromMask(round % 64));
        for (const Role side : {Role::Black, Role::White}) {
            const std::vector<Turn> legal = logic.GetLegalMoves(side);
            for (const Turn& turn : legal) {
                std::vector<Position> landings;
                LandingChoice choice;
                for (const CheckersMove& step : turn) {
                    landings.push_back(step.to);
                    choice = ChooseByLandings(legal, turn.front().from, landings);
                    ASSERT_NE(choice.outcome, Outcome::NoTurn)
                        << BoardText::FormatTurn(turn) << " refused after " << landings.size();
                    if (choice.outcome == Outcome::Chosen) break;
                }
                ASSERT_EQ(choice.outcome, Outcome::Chosen) << BoardText::FormatTurn(turn);
                // The turn chosen lands where this one does, up to the press that chose it.
                const Turn& chosen = legal[choice.turns.front()];
                ASSERT_GE(chosen.size(), landings.size());
                for (std::size_t i = 0; i < landings.size(); ++i)
                    ASSERT_EQ(chosen[i].to, landings[i]) << BoardText::FormatTurn(turn);
                if (turn.size() > 1) ++multiCaptures;

                for (int sq = 0; sq < n * n; ++sq) {
                    const Position p{sq % n, sq / n};
                    bool landing = false;
                    for (const Turn& t : legal) {
                        if (t.front().from != turn.front().from) continue;
                        for (const CheckersMove& step : t) landing = landing || step.to == p;
                    }
                    if (landing) continue;
                    EXPECT_EQ(ChooseByLandings(legal, turn.front().from, {p}).outcome,
                              Outcome::NoTurn);
                }
            }
        }
    }
    EXPECT_GT(multiCaptures, 50) << "too few capture runs to show anything";
}

}  // namespace
