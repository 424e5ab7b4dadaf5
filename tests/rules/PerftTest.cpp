// Perft: the number of positions reached after every possible sequence of d turns. Known
// figures for the English game, figures derived by hand on tiny positions, and the fast
// internal count against counts made with the public operations only.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Perft.h"
#include "rules/Role.h"
#include "support/RandomPositions.h"
#include "support/ReferenceRules.h"
#include "support/RulesText.h"

using namespace Assets::Script;

namespace {

// Sanitizer builds run the deepest English figure only in plain builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kDeepestEnglish = 7;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr int kDeepestEnglish = 7;
#else
constexpr int kDeepestEnglish = 8;
#endif
#else
constexpr int kDeepestEnglish = 8;
#endif

// The same count with the public operations: GetLegalMoves, MakeMoveSeq and Undo(1).
std::uint64_t PublicPerft(CheckersLogic& logic, Role side, int depth) {
    if (depth == 0) return 1;
    std::uint64_t count = 0;
    for (const Turn& t : logic.GetLegalMoves(side)) {
        logic.MakeMoveSeq(t);
        count += PublicPerft(logic, Opponent(side), depth - 1);
        logic.Undo(1);
    }
    return count;
}

// English draughts: 8 x 8, men capture forward only, short kings, capturing mandatory.
TEST(Perft, EnglishStartingPosition) {
    const std::uint64_t expected[] = {7, 49, 302, 1469, 7361, 36768, 179740, 845931};
    CheckersLogic logic(8, TestSupport::Rules("captureMandatory"));
    for (int depth = 1; depth <= kDeepestEnglish; ++depth) {
        EXPECT_EQ(Perft(logic, Role::Black, depth), expected[depth - 1]) << "depth " << depth;
    }
    // Perft plays every turn and takes it back.
    EXPECT_EQ(BoardText::FormatBoard(logic),
              "01010101/10101010/01010101/00000000/00000000/20202020/02020202/20202020");
    EXPECT_EQ(logic.RedPieces(), 12);
    EXPECT_EQ(logic.BlackPieces(), 12);
    EXPECT_TRUE(logic.histories.empty());
}

struct HandCase {
    const char* name;
    int n;
    const char* rows;
    const char* rules;
    Role side;
    std::vector<std::uint64_t> counts;  // for depths 1, 2, ...
};

void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const std::vector<HandCase> kHandCases = {
    // 6 x 6 start, Black to move: the back row is blocked by the men in front of it; the three
    // men of row 1 have 2 + 2 + 1 steps (the one on the edge has only (4,2)). White answers
    // each of them with its own 5 steps, as no piece is in contact yet: 25.
    {"Start6", 6, "010101/101010/000000/000000/020202/202020", "captureMandatory", Role::Black,
     {5, 25}},
    // A lone flying Black king on (2,2) of 6 x 6: 3 squares toward (5,5), 2 toward (0,4),
    // 2 toward (4,0), 2 toward (0,0) = 9. White has no piece, so no turn: 0 at depth 2.
    {"LoneFlyingKing6", 6, "000000/000000/000000/004000/000000/000000",
     "captureMandatory,flyingKing", Role::Black, {9, 0}},
    // The same king without flying moves: one step in each of the four directions.
    {"LoneShortKing6", 6, "000000/000000/000000/004000/000000/000000", "captureMandatory",
     Role::Black, {4, 0}},
    // One man against one man on 6 x 6, Black (0,0), White (5,5), English rules:
    //  d1: (0,0)-(1,1)                                           1
    //  d2: (5,5)-(4,4)                                           1
    //  d3: (1,1)-(2,2) or (1,1)-(0,2)                            2
    //  d4: White (4,4)-(5,3) or (4,4)-(3,3) after either         4
    //  d5: B(2,2)/W(5,3): (3,3), (1,3); B(2,2)/W(3,3): the capture (2,2)x(3,3)
    //      is forced; B(0,2)/W(5,3) and B(0,2)/W(3,3): only (1,3)      2+1+1+1 = 5
    //  d6: W(5,3) has only (4,2) in the three positions where it stands (3 x 1);
    //      after the capture White has no piece (0); W(3,3) against B(1,3) has
    //      (4,2) and (2,2) (2)                                   3+0+2 = 5
    {"ManAgainstMan6", 6, "000001/000000/000000/000000/000000/200000", "captureMandatory",
     Role::Black, {1, 1, 2, 4, 5, 5}},
};
// clang-format on

class PerftByHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(PerftByHand, Counts) {
    const HandCase& c = GetParam();
    CheckersLogic logic = TestSupport::Game(c.n, c.rows, c.rules);
    for (std::size_t d = 0; d < c.counts.size(); ++d) {
        const int depth = static_cast<int>(d) + 1;
        EXPECT_EQ(Perft(logic, c.side, depth), c.counts[d]) << "depth " << depth;
        EXPECT_EQ(PublicPerft(logic, c.side, depth), c.counts[d]) << "public, depth " << depth;
    }
    EXPECT_EQ(Perft(logic, c.side, 0), 1u);
    EXPECT_EQ(BoardText::FormatBoard(logic), c.rows);
}

INSTANTIATE_TEST_SUITE_P(TinyPositions, PerftByHand, ::testing::ValuesIn(kHandCases),
                         [](const ::testing::TestParamInfo<HandCase>& info) {
                             return std::string(info.param.name);
                         });

// The fast internal count against the public operations and the reference rules, on
// starting and random king-heavy positions under various rules.
TEST(Perft, MatchesPublicOperationsAndReference) {
    struct Case {
        int n;
        std::string rows;
        int mask;
        Role side;
        int depth;
    };
    std::vector<Case> cases;
    for (int mask : {0, 16, 27, 63}) {
        cases.push_back(
            {8, BoardText::FormatBoard(CheckersLogic(8, RuleSet{})), mask, Role::Black, 4});
    }
    cases.push_back({10, BoardText::FormatBoard(CheckersLogic(10, RuleSet{})), 51, Role::White, 3});
    cases.push_back({6, BoardText::FormatBoard(CheckersLogic(6, RuleSet{})), 19, Role::Black, 6});
    std::mt19937 rng(9090u);
    for (int i = 0; i < 12; ++i) {
        const int n = i % 3 == 0 ? 6 : (i % 3 == 1 ? 8 : 10);
        const std::string rows = TestSupport::RandomRows(rng, n, {0.35, 0.6});
        cases.push_back(
            {n, rows, static_cast<int>(rng() % 64), i % 2 == 0 ? Role::Black : Role::White, 3});
    }
    for (const Case& c : cases) {
        CheckersLogic logic = TestSupport::Game(c.n, c.rows, TestSupport::RulesFromMask(c.mask));
        TestSupport::ReferenceRules reference(logic);
        const std::uint64_t fast = Perft(logic, c.side, c.depth);
        EXPECT_EQ(fast, PublicPerft(logic, c.side, c.depth)) << c.rows << " mask " << c.mask;
        EXPECT_EQ(fast, TestSupport::ReferencePerft(reference, c.side, c.depth))
            << c.rows << " mask " << c.mask;
        EXPECT_EQ(BoardText::FormatBoard(logic), c.rows);
    }
}

TEST(PerftDivide, SplitsByTheRootTurnsInOrder) {
    CheckersLogic logic = TestSupport::Game(
        8, "00000000/00000000/00010100/00000000/00010000/00200000/00000000/40000000", "flyingKing");
    logic.MakeMoveSeq(TestSupport::TurnFromText("0,0-1,1"));  // a history entry Perft must keep
    const std::vector<Turn> turns = logic.GetLegalMoves(Role::Black);
    const auto divided = PerftDivide(logic, Role::Black, 3);
    ASSERT_EQ(divided.size(), turns.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < turns.size(); ++i) {
        EXPECT_EQ(divided[i].first, turns[i]);
        logic.MakeMoveSeq(turns[i]);
        EXPECT_EQ(divided[i].second, PublicPerft(logic, Role::White, 2));
        logic.Undo(1);
        total += divided[i].second;
    }
    EXPECT_EQ(total, Perft(logic, Role::Black, 3));
    EXPECT_EQ(logic.histories.size(), 1u);
    EXPECT_EQ(logic.PieceAt(1, 1), Role::KING_RED);
}

}  // namespace
