// The engine against the plain reference rules on many random positions and games: every
// answer (turns, their order and their steps; positions, counts and undo records after
// playing and taking back) must be the same.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/GetJumpsSequenceAgent.h"
#include "rules/Role.h"
#include "support/RandomPositions.h"
#include "support/ReferenceRules.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using TestSupport::ReferenceRules;

namespace {

constexpr std::array<int, 3> kSizes = {6, 8, 10};
constexpr std::array<Role, 2> kSides = {Role::Black, Role::White};

// Sparse men, a mixed middle game, and crowds of kings, loose and dense (long flying
// captures, branching sequences and loops).
const std::array<TestSupport::RandomPositionShape, 4> kShapes = {{
    {0.30, 0.0},
    {0.40, 0.3},
    {0.45, 0.8},
    {0.60, 0.9},
}};

std::string Where(const CheckersLogic& logic, Role side) {
    return "board " + std::to_string(logic.BoardSize()) + " \"" + BoardText::FormatBoard(logic) +
           "\" rules \"" + BoardText::FormatRules(logic.Rules()) + "\" side " +
           std::to_string(static_cast<int>(side));
}

// What the random positions actually exercised, so that a generator change that stops
// producing interesting positions is noticed.
struct Coverage {
    int longTurns = 0;       // capture turns of three or more steps
    int branchingTurns = 0;  // positions with two capture turns sharing their first step
    int loopTurns = 0;       // capture turns ending on their own start square
    int flyingCaptures = 0;  // capture steps that skip at least one empty square
    int mixedAnswers = 0;    // answers with capture turns followed by quiet moves

    void add(const std::vector<Turn>& turns) {
        for (std::size_t i = 0; i < turns.size(); ++i) {
            const Turn& t = turns[i];
            if (!t.front().IsJump()) continue;
            if (t.size() >= 3) ++longTurns;
            if (t.size() >= 2 && t.front().from == t.back().to) ++loopTurns;
            for (const CheckersMove& s : t) {
                if (std::abs(s.to.x - s.from.x) > 2 || std::abs(s.killedPieces.x - s.from.x) > 1) {
                    ++flyingCaptures;
                }
            }
            if (i + 1 < turns.size() && turns[i + 1].front().IsJump() && turns[i + 1].size() >= 2 &&
                t.size() >= 2 && turns[i + 1].front() == t.front()) {
                ++branchingTurns;
            }
        }
        if (!turns.empty() && turns.front().front().IsJump() && !turns.back().front().IsJump()) {
            ++mixedAnswers;
        }
    }
};

TEST(ReferenceComparison, LegalTurnsOfRandomPositionsUnderEveryRuleSet) {
    Coverage seen;
    int failures = 0;
    for (int n : kSizes) {
        std::mt19937 rng(7000u + static_cast<unsigned>(n));
        for (int i = 0; i < 80 && failures < 5; ++i) {
            const std::string rows =
                TestSupport::RandomRows(rng, n, kShapes[static_cast<std::size_t>(i) % 4]);
            for (int mask = 0; mask < 64 && failures < 5; ++mask) {
                const CheckersLogic logic =
                    TestSupport::Game(n, rows, TestSupport::RulesFromMask(mask));
                const ReferenceRules reference(logic);
                for (Role side : kSides) {
                    const std::vector<Turn> want = reference.GetLegalMoves(side);
                    const std::vector<Turn> got = logic.GetLegalMoves(side);
                    seen.add(want);
                    if (got != want) {
                        ++failures;
                        ADD_FAILURE()
                            << Where(logic, side) << "\nengine " << TestSupport::Describe(got)
                            << "reference " << TestSupport::Describe(want);
                    }
                    EXPECT_EQ(logic.HasLegalMove(side), !want.empty()) << Where(logic, side);
                    EXPECT_EQ(logic.CheckEndGameGetWinner(side),
                              reference.CheckEndGameGetWinner(side))
                        << Where(logic, side);
                }
                // Generation never changes the position it is asked about.
                EXPECT_TRUE(reference.SamePosition(logic)) << Where(logic, Role::NONE);
                EXPECT_TRUE(logic.histories.empty());
            }
        }
    }
    EXPECT_GT(seen.longTurns, 50);
    EXPECT_GT(seen.branchingTurns, 50);
    EXPECT_GT(seen.loopTurns, 0);
    EXPECT_GT(seen.flyingCaptures, 500);
    EXPECT_GT(seen.mixedAnswers, 50);
}

// Single captures square by square, with and without the capture that brought the piece
// there (flying kings must not turn straight back), and the sequences grown from them.
TEST(ReferenceComparison, SingleCapturesAndSequencesOfRandomPositions) {
    // Captures straight into each direction, standing for "the capture that brought the
    // piece here"; only its direction matters.
    const std::array<std::array<int, 2>, 4> dirs = {{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};
    int failures = 0;
    for (int n : kSizes) {
        std::mt19937 rng(8100u + static_cast<unsigned>(n));
        for (int i = 0; i < 40 && failures < 5; ++i) {
            const std::string rows =
                TestSupport::RandomRows(rng, n, kShapes[1 + static_cast<std::size_t>(i) % 3]);
            // The flags that change single captures: captureBackward, flyingKing and
            // flyingKingStopAfterCapture.
            for (int mask = 0; mask < 8; ++mask) {
                const CheckersLogic logic =
                    TestSupport::Game(n, rows, TestSupport::RulesFromMask(mask | 16));
                const ReferenceRules reference(logic);
                for (Role side : kSides) {
                    std::vector<CheckersMove> allJumps;
                    for (int y = 0; y < n; ++y) {
                        for (int x = 0; x < n; ++x) {
                            std::vector<CheckersMove> want;
                            std::vector<CheckersMove> got;
                            reference.GetJumps(side, x, y, want, nullptr);
                            logic.GetJumps(side, x, y, got, nullptr);
                            if (got != want) {
                                ++failures;
                                ADD_FAILURE()
                                    << Where(logic, side) << " GetJumps at " << x << "," << y;
                            }
                            allJumps.insert(allJumps.end(), want.begin(), want.end());
                            for (const auto& d : dirs) {
                                const CheckersMove last(x - 2 * d[0], y - 2 * d[1], x - d[0],
                                                        y - d[1], x, y);
                                want.clear();
                                got.clear();
                                reference.GetJumps(side, x, y, want, &last);
                                logic.GetJumps(side, x, y, got, &last);
                                if (got != want) {
                                    ++failures;
                                    ADD_FAILURE()
                                        << Where(logic, side) << " GetJumps at " << x << "," << y
                                        << " after a capture in direction " << d[0] << "," << d[1];
                                }
                            }
                        }
                    }
                    const std::vector<Turn> want = reference.getAllJumpSequences(allJumps);
                    const std::vector<Turn> got =
                        GetJumpsSequenceAgent::getAllJumpSequences(allJumps, logic);
                    if (got != want) {
                        ++failures;
                        ADD_FAILURE()
                            << Where(logic, side) << "\nagent " << TestSupport::Describe(got)
                            << "reference " << TestSupport::Describe(want);
                    }
                }
                EXPECT_TRUE(reference.SamePosition(logic));
            }
        }
    }
}

// Plays random legal turns on the engine and the reference side by side, then takes them
// back in random chunks; position, counts and undo records must agree at every point.
TEST(ReferenceComparison, RandomGamesPlayAndUndoLikeTheReference) {
    std::mt19937 rng(424242u);
    int failures = 0;
    int crownings = 0;
    int capturedKings = 0;
    for (int game = 0; game < 120 && failures < 3; ++game) {
        const int n = kSizes[static_cast<std::size_t>(game) % 3];
        const RuleSet rules = TestSupport::RulesFromMask(static_cast<int>(rng() % 64));
        // Half the games from the starting position, half from a king-heavy position.
        CheckersLogic logic =
            (game / 3) % 2 == 0
                ? CheckersLogic(n, rules)
                : TestSupport::RandomPosition(rng, n, rules,
                                              kShapes[2 + static_cast<std::size_t>(game) % 2]);
        ReferenceRules reference(logic);
        const ReferenceRules start = reference;
        std::vector<std::string> boards{BoardText::FormatBoard(logic)};

        Role side = game % 2 == 0 ? Role::Black : Role::White;
        for (int ply = 0; ply < 100; ++ply) {
            const std::vector<Turn> turns = logic.GetLegalMoves(side);
            ASSERT_EQ(turns, reference.GetLegalMoves(side)) << Where(logic, side);
            if (turns.empty()) break;
            const Turn& turn = turns[rng() % turns.size()];
            logic.MakeMoveSeq(turn);
            reference.MakeMoveSeq(turn);
            boards.push_back(BoardText::FormatBoard(logic));
            if (!reference.SamePosition(logic) || logic.histories != reference.Histories()) {
                ++failures;
                ADD_FAILURE() << Where(logic, side) << " after playing "
                              << BoardText::FormatTurn(turn);
                break;
            }
            if (logic.histories.back().turnedKingAfterMove) ++crownings;
            for (const auto& k : logic.histories.back().killedPieces) {
                if (k.role == Role::KING_BLACK || k.role == Role::KING_RED) ++capturedKings;
            }
            side = Opponent(side);
        }

        // Take everything back in chunks of one to three turns.
        while (!logic.histories.empty() && failures < 3) {
            const int chunk = 1 + static_cast<int>(rng() % 3);
            logic.Undo(chunk);
            reference.Undo(chunk);
            if (!reference.SamePosition(logic) || logic.histories != reference.Histories()) {
                ++failures;
                ADD_FAILURE() << "undo of " << chunk << " turns differs at "
                              << Where(logic, Role::NONE);
                break;
            }
            ASSERT_LT(logic.histories.size(), boards.size());
            EXPECT_EQ(BoardText::FormatBoard(logic), boards[logic.histories.size()]);
        }
        EXPECT_TRUE(start.SamePosition(logic)) << "game " << game << " not restored by undo";
    }
    EXPECT_GT(crownings, 5);
    EXPECT_GT(capturedKings, 5);
}

}  // namespace
