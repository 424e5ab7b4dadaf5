// Square numbers and the text of turns as draughts players write them, checked against the
// standard diagrams and against known opening lines replayed through the rules engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/MoveNotation.h"
#include "rules/Role.h"
#include "support/RulesText.h"

using namespace Assets::Script;
using MoveNotation::Numbering;

namespace {

// English checkers: men capture forward only, kings move one square.
RuleSet English() {
    return TestSupport::Rules("captureMandatory");
}

// International draughts: flying kings, men capture backward, the most pieces must go.
RuleSet International() {
    return TestSupport::Rules("captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen");
}

// Plays `moves` (one turn a word, the opener first) and returns the game.
CheckersLogic Replay(int n, const RuleSet& rules, Role opener,
                     const std::vector<std::string>& moves) {
    CheckersLogic game(n, rules);
    const Numbering numbering{n, opener};
    Role side = opener;
    for (const std::string& text : moves) {
        const auto legal = game.GetLegalMoves(side);
        auto turn = MoveNotation::ParseTurn(numbering, text, legal);
        EXPECT_TRUE(turn.has_value()) << text << ": " << (turn ? "" : turn.error().message);
        if (!turn) return game;
        EXPECT_EQ(MoveNotation::FormatTurn(numbering, *turn, legal), text);
        game.MakeMoveSeq(*turn);
        side = Opponent(side);
    }
    return game;
}

// The side whose piece stands on the square numbered `number`.
Role SideOn(const CheckersLogic& game, const Numbering& numbering, int number) {
    const Position p = MoveNotation::SquareAt(numbering, number);
    return SideOf(game.PieceAt(p.x, p.y));
}

}  // namespace

// Squares of the standard diagrams, for each side opening: the corners and where the
// opener's men stand.
TEST(MoveNotation, SquaresFollowTheStandardDiagramOfEachSize) {
    struct Case {
        int n;
        Role opener;
        int number;
        Position square;
    };
    const Case cases[] = {
        // 8 x 8, the person (bottom of the screen) opens: its men are on 1-12.
        {8, Role::Black, 1, {6, 0}},
        {8, Role::Black, 4, {0, 0}},
        {8, Role::Black, 5, {7, 1}},
        {8, Role::Black, 11, {2, 2}},
        {8, Role::Black, 29, {7, 7}},
        {8, Role::Black, 32, {1, 7}},
        // 8 x 8, the top of the screen opens: the diagram is the screen as seen.
        {8, Role::White, 1, {1, 7}},
        {8, Role::White, 29, {0, 0}},
        {8, Role::White, 32, {6, 0}},
        // 10 x 10, the bottom opens and takes 31-50: the diagram is the screen as seen.
        {10, Role::Black, 1, {1, 9}},
        {10, Role::Black, 46, {0, 0}},
        {10, Role::Black, 50, {8, 0}},
        {10, Role::Black, 32, {3, 3}},
        // 10 x 10, the top opens: turned half a circle.
        {10, Role::White, 1, {8, 0}},
        {10, Role::White, 46, {9, 9}},
        // 6 x 6 numbered like 10 x 10.
        {6, Role::Black, 1, {1, 5}},
        {6, Role::Black, 16, {0, 0}},
        {6, Role::Black, 18, {4, 0}},
        {6, Role::White, 16, {5, 5}},
    };
    for (const Case& c : cases) {
        const Numbering numbering{c.n, c.opener};
        SCOPED_TRACE(std::to_string(c.n) + " square " + std::to_string(c.number));
        EXPECT_EQ(MoveNotation::SquareAt(numbering, c.number), c.square);
        EXPECT_EQ(MoveNotation::SquareNumber(numbering, c.square), c.number);
    }
}

// Every number names one playable square and back; the opener's men stand on its numbers;
// unplayed squares, off-board squares and numbers out of range have none.
TEST(MoveNotation, NumbersAndSquaresMatchOneToOne) {
    for (int n : {6, 8, 10}) {
        for (Role opener : {Role::Black, Role::White}) {
            const Numbering numbering{n, opener};
            SCOPED_TRACE(std::to_string(n) + (opener == Role::Black ? " Black" : " White"));
            const int count = MoveNotation::SquareCount(n);
            std::set<std::pair<int, int>> seen;
            for (int k = 1; k <= count; ++k) {
                const Position p = MoveNotation::SquareAt(numbering, k);
                ASSERT_EQ((p.x + p.y) % 2, 0) << k;
                EXPECT_EQ(MoveNotation::SquareNumber(numbering, p), k);
                seen.insert({p.x, p.y});
            }
            EXPECT_EQ(static_cast<int>(seen.size()), count);
            EXPECT_EQ(MoveNotation::SquareAt(numbering, 0), Position{});
            EXPECT_EQ(MoveNotation::SquareAt(numbering, count + 1), Position{});
            EXPECT_EQ(MoveNotation::SquareNumber(numbering, {1, 0}), 0);
            EXPECT_EQ(MoveNotation::SquareNumber(numbering, {n, n}), 0);
            EXPECT_EQ(MoveNotation::SquareNumber(numbering, {-1, -1}), 0);

            const CheckersLogic start(n, RuleSet{});
            const int men = start.AllPiecesEachSide();
            const bool low = MoveNotation::OpenerOnLowNumbers(n);
            for (int k = 1; k <= count; ++k) {
                const bool openerSquare = low ? k <= men : k > count - men;
                const bool otherSquare = low ? k > count - men : k <= men;
                const Role expected = openerSquare  ? opener
                                      : otherSquare ? Opponent(opener)
                                                    : Role::NONE;
                EXPECT_EQ(SideOn(start, numbering, k), expected) << k;
            }
        }
    }
    EXPECT_EQ(MoveNotation::OpenerName(8), "Black");
    EXPECT_EQ(MoveNotation::OpenerName(10), "White");
    EXPECT_EQ(MoveNotation::OpenerName(6), "White");
}

// A known English checkers opening with an exchange: 1. 11-15 23-19 2. 8-11 22-17
// 3. 9-13 17-14 4. 10x17 21x14, whichever of our sides opens.
TEST(MoveNotation, ReplaysAKnownCheckersOpening) {
    const std::vector<std::string> moves = {"11-15", "23-19", "8-11",  "22-17",
                                            "9-13",  "17-14", "10x17", "21x14"};
    for (Role opener : {Role::Black, Role::White}) {
        const CheckersLogic game = Replay(8, English(), opener, moves);
        const Numbering numbering{8, opener};
        EXPECT_EQ(game.histories.size(), moves.size());
        EXPECT_EQ(game.RedPieces(), 11);
        EXPECT_EQ(game.BlackPieces(), 11);
        // The opener's men on 15, 11, 13; the other side's on 19 and 14; 10, 17, 21 empty.
        for (int k : {15, 11, 13}) EXPECT_EQ(SideOn(game, numbering, k), opener) << k;
        for (int k : {19, 14}) EXPECT_EQ(SideOn(game, numbering, k), Opponent(opener)) << k;
        for (int k : {10, 17, 21, 9, 8, 22, 23})
            EXPECT_EQ(SideOn(game, numbering, k), Role::NONE) << k;
    }
}

// A known international opening: 1. 32-28 19-23 2. 28x19 14x23.
TEST(MoveNotation, ReplaysAKnownInternationalOpening) {
    const std::vector<std::string> moves = {"32-28", "19-23", "28x19", "14x23"};
    for (Role opener : {Role::Black, Role::White}) {
        const CheckersLogic game = Replay(10, International(), opener, moves);
        const Numbering numbering{10, opener};
        EXPECT_EQ(game.RedPieces(), 19);
        EXPECT_EQ(game.BlackPieces(), 19);
        EXPECT_EQ(SideOn(game, numbering, 23), Opponent(opener));
        for (int k : {32, 28, 19, 14}) EXPECT_EQ(SideOn(game, numbering, k), Role::NONE) << k;
    }
}

// A position of size n with the given pieces (x, y, role) on an empty board.
CheckersLogic Board(int n, const RuleSet& rules, std::vector<std::tuple<int, int, Role>> pieces) {
    std::string rows;
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            char c = '0';
            for (const auto& [px, py, role] : pieces)
                if (px == x && py == y) c = static_cast<char>('0' + static_cast<int>(role));
            rows += c;
        }
        if (y > 0) rows += '/';
    }
    return TestSupport::Game(n, rows, rules);
}

// Turns and their text on each size: quiet turns, single and multiple captures, flying
// kings, and two captures that share start and end and so name their landing squares.
TEST(MoveNotation, TurnsAndTextOnEachSize) {
    const RuleSet flying = TestSupport::Rules("flyingKing,captureMandatory");
    struct Case {
        const char* name;
        CheckersLogic game;
        Role side;
        const char* turn;  // in BoardText's step notation
        const char* text;
    };
    const Case cases[] = {
        {"6x6 start, left", CheckersLogic(6, English()), Role::Black, "1,1-0,2", "13-10"},
        {"6x6 start, right", CheckersLogic(6, English()), Role::Black, "1,1-2,2", "13-11"},
        {"8x8 start", CheckersLogic(8, English()), Role::Black, "2,2-3,3", "11-15"},
        {"8x8 start, top opens", CheckersLogic(8, English()), Role::White, "1,5-0,4", "9-13"},
        {"10x10 start", CheckersLogic(10, International()), Role::Black, "3,3-4,4", "32-28"},
        {"8x8 two pieces, one way",
         Board(8, English(), {{3, 1, Role::Black}, {4, 2, Role::White}, {4, 4, Role::White}}),
         Role::Black, "3,1-5,3x4,2 5,3-3,5x4,4", "7x23"},
        {"8x8 ring, by the left",
         Board(8, English(),
               {{3, 1, Role::Black},
                {2, 2, Role::White},
                {2, 4, Role::White},
                {4, 2, Role::White},
                {4, 4, Role::White}}),
         Role::Black, "3,1-1,3x2,2 1,3-3,5x2,4", "7x16x23"},
        {"8x8 ring, by the right",
         Board(8, English(),
               {{3, 1, Role::Black},
                {2, 2, Role::White},
                {2, 4, Role::White},
                {4, 2, Role::White},
                {4, 4, Role::White}}),
         Role::Black, "3,1-5,3x4,2 5,3-3,5x4,4", "7x14x23"},
        {"10x10 flying king lands far",
         Board(10, flying, {{0, 0, Role::KING_RED}, {3, 3, Role::White}}), Role::Black,
         "0,0-5,5x3,3", "46x23"},
        {"10x10 flying king lands near",
         Board(10, flying, {{0, 0, Role::KING_RED}, {3, 3, Role::White}}), Role::Black,
         "0,0-4,4x3,3", "46x28"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto legal = c.game.GetLegalMoves(c.side);
        const Turn turn = TestSupport::TurnFromText(c.turn);
        ASSERT_NE(std::find(legal.begin(), legal.end(), turn), legal.end()) << "not legal";
        const Numbering numbering{c.game.BoardSize(), c.side};
        EXPECT_EQ(MoveNotation::FormatTurn(numbering, turn, legal), c.text);
        auto parsed = MoveNotation::ParseTurn(numbering, c.text, legal);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message;
        EXPECT_EQ(*parsed, turn);
    }
}

// Text that names no legal turn, or more than one, is refused with the reason.
TEST(MoveNotation, RefusesTextThatNamesNoSingleTurn) {
    const CheckersLogic start(8, English());
    const CheckersLogic ring = Board(8, English(),
                                     {{3, 1, Role::Black},
                                      {2, 2, Role::White},
                                      {2, 4, Role::White},
                                      {4, 2, Role::White},
                                      {4, 4, Role::White}});
    struct Case {
        const CheckersLogic* game;
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {&start, "", "expects square numbers"},
        {&start, "11-", "expects square numbers"},
        {&start, "-15", "expects square numbers"},
        {&start, "11--15", "expects square numbers"},
        {&start, "a-b", "expects square numbers"},
        {&start, "11-15 ", "expects '-' or 'x'"},
        {&start, "11", "expects two squares"},
        {&start, "11-18", "not a legal turn"},
        {&start, "11x15", "not a legal turn"},
        {&start, "11-15-19", "a quiet turn has two squares"},
        {&start, "0-4", "no square '0'"},
        {&start, "33-29", "no square '33'"},
        {&start, "99999999-1", "no square"},
        {&ring, "7-16", "not a legal turn"},
        {&ring, "7x23", "several captures read alike"},
        {&ring, "7x16-23", "mixes"},
        {&ring, "7x15x23", "not a legal turn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto legal = c.game->GetLegalMoves(Role::Black);
        auto parsed = MoveNotation::ParseTurn({8, Role::Black}, c.text, legal);
        ASSERT_FALSE(parsed.has_value());
        EXPECT_NE(parsed.error().message.find(c.says), std::string::npos) << parsed.error().message;
    }
}
