// The reason given for a refused press: positions, rule flags and presses against the words
// the player reads. Every case runs on the three board sizes; the positions sit in the
// bottom left corner, so they mean the same on each.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/WhyNot.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using TestSupport::Game;

namespace {

// The default rules of a new game.
constexpr const char* kDefault = "captureBackward,flyingKing,kingCapturePriority,captureMandatory";
// Captures optional, kings' captures first.
constexpr const char* kKingsFirst = "captureBackward,flyingKing,kingCapturePriority";
constexpr const char* kOptional = "captureBackward,flyingKing";
constexpr const char* kLongest =
    "captureBackward,flyingKing,kingCapturePriority,captureMandatory,captureMandatoryMaxMen";
constexpr const char* kNoBackward = "flyingKing,kingCapturePriority,captureMandatory";
constexpr const char* kShortKings = "captureBackward,kingCapturePriority,captureMandatory";
constexpr const char* kStopBehind =
    "captureBackward,flyingKing,flyingKingStopAfterCapture,kingCapturePriority,captureMandatory";

// An n x n position in row notation from a list such as "b2,2 w3,3 B0,0": b a Black man,
// w a White man, B a Black king, W a White king.
std::string Rows(int n, const std::string& pieces) {
    std::vector<std::string> grid(n, std::string(n, '0'));
    for (std::size_t i = 0; i < pieces.size();) {
        const char kind = pieces[i];
        const std::size_t comma = pieces.find(',', i);
        std::size_t end = pieces.find(' ', comma);
        if (end == std::string::npos) end = pieces.size();
        const int x = std::stoi(pieces.substr(i + 1, comma - i - 1));
        const int y = std::stoi(pieces.substr(comma + 1, end - comma - 1));
        const char digit = kind == 'w' ? '1' : kind == 'b' ? '2' : kind == 'W' ? '3' : '4';
        grid[n - 1 - y][x] = digit;
        i = end + 1;
    }
    std::string rows;
    for (int r = 0; r < n; ++r) rows += (r ? "/" : "") + grid[r];
    return rows;
}

struct WhyCase {
    const char* name;
    const char* pieces;
    const char* rules;
    Role side;
    Mover mover;
    std::vector<Position> presses;
    std::string expected;
};

std::ostream& operator<<(std::ostream& os, const WhyCase& c) {
    return os << c.name;
}

const Role B = Role::Black;
const Role W = Role::White;
const Mover P = Mover::Person;

// Black men on (0,2) and (2,2); the man on (2,2) can take (3,3).
constexpr const char* kOneTaker = "b0,2 b2,2 w3,3";
// Black men on (0,0) and (4,0) can each take one piece; the man on (2,4) only steps.
constexpr const char* kTwoTakers = "b0,0 w1,1 b4,0 w3,1 b2,4";
// The man on (0,0) takes (1,1) and (3,3); the man on (3,1) takes (4,2) only.
constexpr const char* kLongAndShort = "b0,0 w1,1 w3,3 b3,1 w4,2";
// The Black king on (5,3) can take (4,4); the man on (4,0) can only take (3,1) (or (5,1)
// where the board is wide enough), it has no step.
constexpr const char* kKingAndMan = "B5,3 w4,4 b4,0 w3,1 w5,1";
// A Black man on (2,2) shut in from the front, with free squares behind it.
constexpr const char* kShutInFront = "b2,2 w1,3 w3,3 w0,4 w4,4";
// A Black man in the corner, shut in by two White men.
constexpr const char* kCornered = "b0,0 w1,1 w2,2";
// A Black man on (2,2) with a White man behind it on (1,1).
constexpr const char* kManBehind = "b2,2 w1,1";
// The man on (0,0) takes (1,1), then either (3,3) to end on (4,4) or (1,3) to end on (0,4);
// the man on (4,0) has only steps.
constexpr const char* kBranch = "b0,0 w1,1 w3,3 w1,3 b4,0";

const WhyCase kCases[] = {
    // The plain ones.
    {"a piece that can move", "b2,2", kDefault, B, P, {{2, 2}}, "legal"},
    {"a step forward", "b2,2", kDefault, B, P, {{2, 2}, {3, 3}}, "legal"},
    {"the computer is to move",
     "b2,2",
     kDefault,
     B,
     Mover::Computer,
     {{2, 2}},
     "it is the computer's turn"},
    {"the computer is to move, landing",
     "b2,2",
     kDefault,
     B,
     Mover::Computer,
     {{2, 2}, {3, 3}},
     "it is the computer's turn"},
    {"an empty square", "b2,2", kDefault, B, P, {{4, 4}}, "that square is empty"},
    {"a square pieces never stand on", "b2,2", kDefault, B, P, {{1, 2}}, "that square is empty"},
    {"the other side's piece",
     "b2,2 w4,4",
     kDefault,
     B,
     P,
     {{4, 4}},
     "that piece belongs to the other side"},
    {"White presses a Black piece",
     "b2,2 w4,4",
     kDefault,
     W,
     P,
     {{2, 2}},
     "that piece belongs to the other side"},
    {"a piece with no move", kCornered, kDefault, B, P, {{0, 0}}, "this piece has no move"},
    {"another piece that can move selects it",
     "b2,2 b4,2",
     kDefault,
     B,
     P,
     {{2, 2}, {4, 2}},
     "legal"},
    {"a refused first press: the second is judged alone",
     "b2,2",
     kDefault,
     B,
     P,
     {{4, 4}, {2, 2}},
     "legal"},
    {"a landing on a piece that cannot move",
     "b2,2 b0,0 w1,1",
     kDefault,
     B,
     P,
     {{2, 2}, {0, 0}},
     "this piece has no move"},

    // Compulsory capture.
    {"a step while a capture is compulsory",
     kOneTaker,
     kDefault,
     B,
     P,
     {{0, 2}},
     "a capture is compulsory: the piece on 2,2 can take"},
    {"the same step, captures optional", kOneTaker, kOptional, B, P, {{0, 2}}, "legal"},
    {"the taker steps instead of taking",
     kOneTaker,
     kDefault,
     B,
     P,
     {{2, 2}, {1, 3}},
     "a capture is compulsory: the piece on 2,2 can take"},
    {"the taker steps, captures optional", kOneTaker, kOptional, B, P, {{2, 2}, {1, 3}}, "legal"},
    {"the taker takes", kOneTaker, kDefault, B, P, {{2, 2}, {4, 4}}, "legal"},
    {"two pieces can take",
     kTwoTakers,
     kDefault,
     B,
     P,
     {{2, 4}},
     "a capture is compulsory: the pieces on 0,0 and 4,0 can take"},

    // Longest capture.
    {"a short capture while the longest is required",
     kLongAndShort,
     kLongest,
     B,
     P,
     {{3, 1}},
     "only the longest capture may be played: it takes 2 pieces"},
    {"the short capture, any capture allowed",
     kLongAndShort,
     kDefault,
     B,
     P,
     {{3, 1}, {5, 3}},
     "legal"},
    {"the longest capture", kLongAndShort, kLongest, B, P, {{0, 0}, {4, 4}}, "legal"},
    {"halfway through the capture", kLongAndShort, kDefault, B, P, {{0, 0}, {2, 2}}, "legal"},

    // A capture pressed hop by hop.
    {"the first landing of a branching capture",
     kBranch,
     kDefault,
     B,
     P,
     {{0, 0}, {2, 2}},
     "legal"},
    {"a hop, then where one branch ends",
     kBranch,
     kDefault,
     B,
     P,
     {{0, 0}, {2, 2}, {0, 4}},
     "legal"},
    {"a hop, then a square off both branches",
     kBranch,
     kDefault,
     B,
     P,
     {{0, 0}, {2, 2}, {2, 4}},
     "that square is not on the piece's path"},
    {"a hop, then a piece that may not move",
     kBranch,
     kDefault,
     B,
     P,
     {{0, 0}, {2, 2}, {4, 0}},
     "a capture is compulsory: the piece on 0,0 can take"},
    {"a hop, then a piece that may move",
     kBranch,
     kOptional,
     B,
     P,
     {{0, 0}, {2, 2}, {4, 0}},
     "legal"},
    {"a refused landing drops the selection",
     kBranch,
     kDefault,
     B,
     P,
     {{0, 0}, {4, 2}, {2, 2}},
     "that square is empty"},
    {"a press after the turn is played",
     kBranch,
     kDefault,
     B,
     P,
     {{0, 0}, {2, 2}, {4, 4}, {1, 1}},
     "legal"},

    // King priority, which only counts while captures are optional.
    {"a man's capture while a king can take",
     kKingAndMan,
     kKingsFirst,
     B,
     P,
     {{4, 0}},
     "a king's capture comes first: the king on 5,3 can take"},
    {"the man's capture without king priority", kKingAndMan, kOptional, B, P, {{4, 0}}, "legal"},
    {"king priority set, captures compulsory",
     kKingAndMan,
     kDefault,
     B,
     P,
     {{4, 0}, {2, 2}},
     "legal"},
    {"the king's capture as a landing", kKingAndMan, kKingsFirst, B, P, {{5, 3}, {3, 5}}, "legal"},

    // Men go forward.
    {"a man steps back", "b2,2", kDefault, B, P, {{2, 2}, {1, 1}}, "this man moves forward only"},
    {"a White man steps back",
     "w3,3",
     kDefault,
     W,
     P,
     {{3, 3}, {4, 4}},
     "this man moves forward only"},
    {"a man shut in at the front",
     kShutInFront,
     kDefault,
     B,
     P,
     {{2, 2}},
     "this man moves forward only"},
    {"a capture backward, allowed", kManBehind, kDefault, B, P, {{2, 2}, {0, 0}}, "legal"},
    {"a capture backward, not allowed",
     kManBehind,
     kNoBackward,
     B,
     P,
     {{2, 2}, {0, 0}},
     "this man moves forward only"},
    {"a king steps back", "B2,2", kDefault, B, P, {{2, 2}, {1, 1}}, "legal"},

    // The piece's path.
    {"a man two squares ahead",
     "b2,2",
     kDefault,
     B,
     P,
     {{2, 2}, {4, 4}},
     "that square is not on the piece's path"},
    {"a man sideways",
     "b2,2",
     kDefault,
     B,
     P,
     {{2, 2}, {4, 2}},
     "that square is not on the piece's path"},
    {"a flying king far along its diagonal", "B2,2", kDefault, B, P, {{2, 2}, {4, 4}}, "legal"},
    {"a short king far along its diagonal",
     "B2,2",
     kShortKings,
     B,
     P,
     {{2, 2}, {4, 4}},
     "that square is not on the piece's path"},
    {"a flying king lands far behind the piece",
     "B0,0 w1,1",
     kDefault,
     B,
     P,
     {{0, 0}, {3, 3}},
     "legal"},
    {"a flying king that stops right behind",
     "B0,0 w1,1",
     kStopBehind,
     B,
     P,
     {{0, 0}, {3, 3}},
     "that square is not on the piece's path"},
    {"a flying king that stops right behind, landing there",
     "B0,0 w1,1",
     kStopBehind,
     B,
     P,
     {{0, 0}, {2, 2}},
     "legal"},
};

class WhyNotTable : public ::testing::TestWithParam<std::tuple<WhyCase, int>> {};

TEST_P(WhyNotTable, GivesTheReason) {
    const auto& [c, n] = GetParam();
    const CheckersLogic logic = Game(n, Rows(n, c.pieces), c.rules);
    EXPECT_EQ(DescribeVerdict(WhyNot(logic, c.side, c.mover, c.presses)), c.expected)
        << Rows(n, c.pieces) << " under " << c.rules;
}

INSTANTIATE_TEST_SUITE_P(EachSize, WhyNotTable,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(6, 8, 10)));

// Whatever the reason, "legal" must come exactly when the board would take the press: a
// piece with a turn, a landing square of one of the selected piece's turns, or another piece
// with a turn. Checked over every square (and every pair after a selectable piece) of a few
// busy positions under every rule set.
TEST(WhyNot, LegalExactlyWhenTheBoardTakesThePress) {
    const std::vector<std::pair<int, std::string>> positions = {
        {6, "010101/101010/000000/000000/020202/202020"},
        {8, Rows(8, "b0,0 w1,1 w3,3 b3,1 w4,2 B6,2 w5,3 w5,5 b2,4 w1,5 W7,7")},
        {10, Rows(10, "B0,2 w1,3 b4,0 w3,1 w5,1 b2,4 w3,5 w7,5 b8,4 W9,9 w6,6")},
    };
    for (const auto& [n, rows] : positions) {
        for (int mask = 0; mask < 64; ++mask) {
            const CheckersLogic logic = Game(n, rows, TestSupport::RulesFromMask(mask));
            for (const Role side : {Role::Black, Role::White}) {
                const std::vector<Turn> legal = logic.GetLegalMoves(side);
                const auto selectable = [&](Position p) {
                    return std::any_of(legal.begin(), legal.end(),
                                       [&](const Turn& t) { return t.front().from == p; });
                };
                for (int a = 0; a < n * n; ++a) {
                    const Position from{a % n, a / n};
                    const PressVerdict one = WhyNot(logic, side, Mover::Person, {from});
                    ASSERT_EQ(one.reason == PressReason::Legal, selectable(from))
                        << rows << " mask " << mask << " at " << from.x << "," << from.y;
                    if (!selectable(from)) continue;
                    for (int b = 0; b < n * n; ++b) {
                        const Position to{b % n, b / n};
                        const bool lands =
                            std::any_of(legal.begin(), legal.end(), [&](const Turn& t) {
                                return t.front().from == from &&
                                       std::any_of(t.begin(), t.end(), [&](const CheckersMove& m) {
                                           return m.to == to;
                                       });
                            });
                        const PressVerdict two = WhyNot(logic, side, Mover::Person, {from, to});
                        ASSERT_EQ(two.reason == PressReason::Legal, lands || selectable(to))
                            << rows << " mask " << mask << " " << from.x << "," << from.y << " to "
                            << to.x << "," << to.y << ": " << DescribeVerdict(two);
                    }
                }
            }
        }
    }
}

// The board's words point at the marked pieces instead of naming squares: one sentence with
// a capital letter, no coordinates, "marked" exactly when there are pieces to mark, and the
// pieces the reason is about.
struct BoardWordsCase {
    const char* name;
    const char* pieces;
    const char* rules;
    std::vector<Position> presses;
    std::string words;
    std::vector<Position> marked;
};

std::ostream& operator<<(std::ostream& os, const BoardWordsCase& c) {
    return os << c.name;
}

const BoardWordsCase kBoardWords[] = {
    {"one piece can take",
     kOneTaker,
     kDefault,
     {{0, 2}},
     "A capture is compulsory: the marked piece can take.",
     {{2, 2}}},
    {"two pieces can take",
     kTwoTakers,
     kDefault,
     {{2, 4}},
     "A capture is compulsory: the marked pieces can take.",
     {{0, 0}, {4, 0}}},
    {"the longest capture",
     kLongAndShort,
     kLongest,
     {{3, 1}},
     "Take the most pieces: the marked piece can take 2.",
     {{0, 0}}},
    {"a king takes first",
     kKingAndMan,
     kKingsFirst,
     {{4, 0}},
     "Kings capture first: the marked king can take.",
     {{5, 3}}},
    {"a man pressed that only steps forward",
     kShutInFront,
     kDefault,
     {{2, 2}},
     "The marked man moves forward only.",
     {{2, 2}}},
    {"a selected man sent backward",
     "b2,2",
     kDefault,
     {{2, 2}, {1, 1}},
     "The marked man moves forward only.",
     {{2, 2}}},
    {"a piece with no move",
     kCornered,
     kDefault,
     {{0, 0}},
     "The marked piece has no move.",
     {{0, 0}}},
    {"the other side's piece",
     "b2,2 w4,4",
     kDefault,
     {{4, 4}},
     "The marked piece belongs to the other side.",
     {{4, 4}}},
    {"a square off the path",
     "b2,2",
     kDefault,
     {{2, 2}, {4, 4}},
     "That square is not on the marked piece's path.",
     {{2, 2}}},
    {"off the path after a hop",
     kBranch,
     kDefault,
     {{0, 0}, {2, 2}, {2, 4}},
     "That square is not on the marked piece's path.",
     {{0, 0}}},
    {"an empty square", "b2,2", kDefault, {{4, 4}}, "That square is empty.", {}},
};

class WhyNotBoardWords : public ::testing::TestWithParam<std::tuple<BoardWordsCase, int>> {};

TEST_P(WhyNotBoardWords, NameNoSquareAndMarkThePiecesTheReasonIsAbout) {
    const auto& [c, n] = GetParam();
    const CheckersLogic logic = Game(n, Rows(n, c.pieces), c.rules);
    const PressVerdict verdict = WhyNot(logic, Role::Black, P, c.presses);
    EXPECT_EQ(DescribeVerdictForBoard(verdict), c.words);
    EXPECT_EQ(verdict.pieces, c.marked);
}

INSTANTIATE_TEST_SUITE_P(EachSize, WhyNotBoardWords,
                         ::testing::Combine(::testing::ValuesIn(kBoardWords),
                                            ::testing::Values(6, 8, 10)));

TEST(WhyNot, EveryRefusalOnTheBoardIsASentenceWithoutCoordinates) {
    for (const int n : {6, 8, 10}) {
        for (const WhyCase& c : kCases) {
            const CheckersLogic logic = Game(n, Rows(n, c.pieces), c.rules);
            const PressVerdict verdict = WhyNot(logic, c.side, c.mover, c.presses);
            if (verdict.reason == PressReason::Legal) continue;
            const std::string words = DescribeVerdictForBoard(verdict);
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(n) + ": " + words);
            ASSERT_FALSE(words.empty());
            EXPECT_TRUE(words.front() >= 'A' && words.front() <= 'Z');
            EXPECT_EQ(words.back(), '.');
            EXPECT_EQ(words.find(','), std::string::npos) << "a square named";
            EXPECT_EQ(words.find("marked") != std::string::npos, !verdict.pieces.empty());
            for (const Position& p : verdict.pieces) {
                EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < n && p.y < n);
                EXPECT_NE(logic.PieceAt(p.x, p.y), Role::NONE) << "a mark on an empty square";
            }
        }
    }
}

}  // namespace
