// Looking back over the turn history for a side that keeps shuttling between two moves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/HistoryMove.h"
#include "rules/Position.h"
#include "rules/RepeatedTurns.h"
#include "rules/Role.h"

using namespace Assets::Script;

namespace {

// One played turn, known by its start and end squares.
struct Move {
    Position from;
    Position to;
};

// A king shuttling between two squares, and a few other turns.
constexpr Move kOut{{2, 2}, {3, 3}};
constexpr Move kBack{{3, 3}, {2, 2}};
constexpr Move kElsewhere{{5, 5}, {4, 4}};
// Starts where kOut starts but ends where kBack ends.
constexpr Move kCrossed{{2, 2}, {2, 2}};

HistoryMove entry(Move m, Role side) {
    HistoryMove h;
    h.Side = side;
    h.from = m.from;
    h.to = m.to;
    return h;
}

// `n` turns of one side going back and forth, the newest last; the newest is kOut.
std::vector<Move> shuttle(int n) {
    std::vector<Move> turns;
    for (int i = n - 1; i >= 0; --i) turns.push_back(i % 2 == 0 ? kOut : kBack);
    return turns;
}

std::vector<Move> concat(std::vector<Move> a, const std::vector<Move>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A history of the computer's (White's) turns, oldest first, with a person's turn after
// each but the last, so the computer moved last. Every person's turn differs from every
// other; with `personFirst` the person also opened the game.
std::vector<HistoryMove> history(const std::vector<Move>& computer, bool personFirst = false) {
    std::vector<HistoryMove> out;
    int person = 0;
    auto personTurn = [&] {
        out.push_back(entry({{0, person}, {1, person + 1}}, Role::Black));
        ++person;
    };
    if (personFirst && !computer.empty()) personTurn();
    for (std::size_t i = 0; i < computer.size(); ++i) {
        out.push_back(entry(computer[i], Role::White));
        if (i + 1 < computer.size()) personTurn();
    }
    return out;
}

TEST(RepeatedTurns, CountsTheRunBackFromTheLastTwoTurnsOfTheSideThatMovedLast) {
    struct Case {
        std::string name;
        std::vector<HistoryMove> history;
        RepeatedTurns expected;
    };
    const std::vector<Case> cases = {
        {"no history", {}, {0, false}},
        {"one turn", history(shuttle(1)), {0, false}},
        {"only the two references", history(shuttle(2)), {0, false}},
        {"four repeats are not enough", history(shuttle(6)), {4, false}},
        {"the fifth repeat is a repetition", history(shuttle(7)), {5, true}},
        {"the person opened the game", history(shuttle(7), true), {5, true}},
        {"counting stops at the fifth repeat", history(shuttle(12)), {5, true}},
        {"a different turn before six shuttles",
         history(concat({kElsewhere}, shuttle(6))),
         {4, false}},
        {"a different turn breaks the run, whatever came before it",
         history(concat(concat(shuttle(8), {kElsewhere}), shuttle(4))),
         {2, false}},
        {"the repeats may come in any order",
         history({kOut, kOut, kBack, kBack, kOut, kBack, kOut}),
         {5, true}},
        {"start and end must both match one reference",
         history(concat({kBack, kOut, kBack, kOut, kCrossed}, shuttle(4))),
         {2, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RepeatedTurns found = CountRepeatedTurns(c.history);
        EXPECT_EQ(found.repeatCount, c.expected.repeatCount);
        EXPECT_EQ(found.repeated, c.expected.repeated);
    }
}

// Only every second entry back from the newest is looked at: the other side shuttling does
// not count, and the side that moved last is judged whoever it is.
TEST(RepeatedTurns, OnlyTheSideThatMovedLastIsCompared) {
    std::vector<HistoryMove> h;
    for (int i = 0; i < 14; ++i) {
        // Black shuttles on even entries; White never repeats on odd ones.
        if (i % 2 == 0)
            h.push_back(entry(i % 4 == 0 ? kOut : kBack, Role::Black));
        else
            h.push_back(entry({{7, i}, {6, i}}, Role::White));
    }
    // White moved last: its turns all differ, so the run ends at once.
    EXPECT_EQ(CountRepeatedTurns(h), (RepeatedTurns{0, false}));
    // Without White's last turn Black moved last, with seven shuttles.
    h.pop_back();
    EXPECT_EQ(CountRepeatedTurns(h), (RepeatedTurns{5, true}));
}

// Captured pieces, crowning and the recorded side play no part: a capture by the shuttling
// piece that starts and ends on the reference squares still counts.
TEST(RepeatedTurns, CapturesCrowningAndSideAreNotCompared) {
    std::vector<HistoryMove> h = history(shuttle(7));
    HistoryMove& oldest = h.front();
    oldest.killedPieces.push_back({{4, 4}, Role::Black});
    oldest.turnedKingAfterMove = true;
    oldest.Side = Role::Black;
    EXPECT_EQ(CountRepeatedTurns(h), (RepeatedTurns{5, true}));
}

}  // namespace
