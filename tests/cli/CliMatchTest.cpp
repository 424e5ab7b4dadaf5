#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cli/CliProcess.h"
#include "rules/BoardText.h"
#include "support/RulesText.h"

using CliTest::Lines;
using CliTest::RunCli;
namespace BoardText = Assets::Script::BoardText;

namespace {

// Black's only turn takes White's only piece.
const std::string kBlackWinsAtOnce =
    "00000000/00000000/00000000/00000000/00010000/00200000/00000000/00000000";
// A Black man on (0,0) shut in by White men on (1,1) and (2,2).
const std::string kBlackShutIn =
    "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000";

std::vector<std::string> Match(const std::vector<std::string>& options) {
    std::vector<std::string> args{"match"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

TEST(CliMatch, TurnLimitMakesEveryGameADraw) {
    // Nobody can lose a piece within four turns of the start.
    const auto run =
        RunCli(Match({"--black", "2", "--white", "2", "--games", "2", "--max-turns", "4"}));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        Lines(run.out),
        (std::vector<std::string>{
            "game 1: draw after 4 turns (turn limit)", "game 2: draw after 4 turns (turn limit)",
            "summary: 2 games, Black (level 2) 0 wins, White (level 2) 0 wins, 2 draws"}));
}

TEST(CliMatch, WinsAreCreditedToTheWinnersLevel) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // A win on the last allowed turn is a win, not a draw.
        {{"--black", "3", "--white", "0", "--board", kBlackWinsAtOnce, "--max-turns", "1"},
         {"game 1: Black (level 3) wins after 1 turn (White has no piece left)",
          "summary: 1 game, Black (level 3) 1 win, White (level 0) 0 wins, 0 draws"}},
        // A side that cannot move has lost before its first turn.
        {{"--black", "0", "--white", "1", "--board", kBlackShutIn, "--games", "3"},
         {"game 1: White (level 1) wins after 0 turns (Black cannot move)",
          "game 2: White (level 1) wins after 0 turns (Black cannot move)",
          "game 3: White (level 1) wins after 0 turns (Black cannot move)",
          "summary: 3 games, Black (level 0) 0 wins, White (level 1) 3 wins, 0 draws"}},
        // --turn white: White opens, and its only turn is the capture of Black's last man
        // on (2,2) from (3,3).
        {{"--black", "2", "--white", "2", "--turn", "white", "--board", kBlackWinsAtOnce},
         {"game 1: White (level 2) wins after 1 turn (Black has no piece left)",
          "summary: 1 game, Black (level 2) 0 wins, White (level 2) 1 win, 0 draws"}},
    };
    for (const Case& c : cases) {
        const auto run = RunCli(Match(c.options));
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Lines(run.out), c.lines);
    }
}

// Medium searches captures 2 turns deep and Expert 4 (until their first quiet turn). In
// these positions the two depths pick different captures; in a match each level's first
// turn must be the one it picks alone, whichever agent was created last.
TEST(CliMatch, EachLevelSearchesAsDeepAsItWouldAlone) {
    struct Case {
        std::vector<std::string> position;
        std::vector<std::string> levels;
        std::string expertTurnPrefix;
    };
    const Case cases[] = {
        {{"--board", "00000000/10000000/00010000/00202020/00000000/00000000/00000000/00000000"},
         {"--black", "3", "--white", "1"},
         "Turn 1: Black (level 3) "},
        {{"--turn", "white", "--board",
          "01000000/00000000/00000000/00000000/00000100/00002020/00000000/00000030"},
         {"--black", "1", "--white", "3"},
         "Turn 1: White (level 3) "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> position = c.position;
        position.insert(position.end(), {"--rules", "captureMandatory"});
        auto alone = [&](const char* level) {
            std::vector<std::string> args{"ai", "--level", level};
            args.insert(args.end(), position.begin(), position.end());
            return RunCli(args).out;
        };
        const std::string medium = alone("1");
        const std::string expert = alone("3");
        ASSERT_NE(medium, expert) << "the position no longer tells the depths apart";

        std::vector<std::string> options = c.levels;
        options.insert(options.end(), position.begin(), position.end());
        options.insert(options.end(), {"--max-turns", "1", "--show"});
        const auto run = RunCli(Match(options));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::size_t at = run.out.find(c.expertTurnPrefix);
        ASSERT_NE(at, std::string::npos) << run.out;
        const std::size_t start = at + c.expertTurnPrefix.size();
        EXPECT_EQ(run.out.substr(start, run.out.find('\n', start) + 1 - start), expert);
    }
}

// One board of the --show output: the symbol of each square, [y][x], and which squares
// are bracketed.
struct Diagram {
    std::array<std::array<char, 8>, 8> cell{};
    std::array<std::array<bool, 8>, 8> marked{};
};

// Reads the diagram whose column labels are lines[first].
Diagram ReadDiagram(const std::vector<std::string>& lines, std::size_t first) {
    Diagram d;
    EXPECT_EQ(lines.at(first), "    0 1 2 3 4 5 6 7");
    EXPECT_EQ(lines.at(first + 1), "  +-----------------+");
    for (int y = 7; y >= 0; --y) {
        const std::string& row = lines.at(first + 2 + static_cast<std::size_t>(7 - y));
        const std::string label(1, static_cast<char>('0' + y));
        EXPECT_EQ(row.size(), 23u) << row;
        if (row.size() != 23u) continue;
        EXPECT_EQ(row.substr(0, 3), label + " |") << row;
        EXPECT_EQ(row.substr(20), "| " + label) << row;
        for (int x = 0; x < 8; ++x) {
            const auto at = static_cast<std::size_t>(4 + 2 * x);
            d.cell[y][x] = row[at];
            d.marked[y][x] = row[at - 1] == '[' && row[at + 1] == ']';
        }
    }
    EXPECT_EQ(lines.at(first + 10), "  +-----------------+");
    EXPECT_EQ(lines.at(first + 11), "    0 1 2 3 4 5 6 7");
    return d;
}

// The board of `symbols` in row notation, for asking the engine what is legal there.
std::string Rows(const std::array<std::array<char, 8>, 8>& symbols) {
    std::string rows;
    for (int y = 7; y >= 0; --y) {
        for (int x = 0; x < 8; ++x) {
            switch (symbols[y][x]) {
                case 'b':
                    rows += '1';
                    break;
                case 'r':
                    rows += '2';
                    break;
                case 'B':
                    rows += '3';
                    break;
                case 'R':
                    rows += '4';
                    break;
                default:
                    rows += '0';
            }
        }
        if (y > 0) rows += '/';
    }
    return rows;
}

// Replays the shown match on a board of its own: every picture must be the previous one
// with the printed turn played on it (captured pieces gone, a man crowned on the far row),
// every printed turn must be legal there, and the sides must take turns, Black first.
TEST(CliMatch, ShowDrawsEveryTurnPlayedOnTheBoard) {
    const auto run = RunCli(Match({"--black", "3", "--white", "1", "--show", "--max-turns", "12"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);

    // What the start must look like: men of Black on rows 0-2, of White on rows 5-7.
    std::array<std::array<char, 8>, 8> board{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            board[y][x] = (x + y) % 2 != 0 ? ' ' : y <= 2 ? 'r' : y >= 5 ? 'b' : '.';

    std::size_t i = 0;
    while (i < lines.size() && lines[i].rfind("Start", 0) != 0) ++i;
    ASSERT_LT(i, lines.size()) << run.out;
    const Diagram start = ReadDiagram(lines, i + 1);
    EXPECT_EQ(start.cell, board);

    const Assets::Script::RuleSet rules;  // the match plays by the default rules
    int turns = 0;
    for (; i < lines.size(); ++i) {
        const std::string& header = lines[i];
        if (header.rfind("Turn ", 0) != 0) continue;
        ++turns;
        const bool black = turns % 2 == 1;
        const std::string expected = "Turn " + std::to_string(turns) + ": " +
                                     (black ? "Black (level 3) " : "White (level 1) ");
        ASSERT_EQ(header.substr(0, expected.size()), expected);
        const std::string turnText = header.substr(expected.size());

        auto logic = BoardText::ParseBoard(8, Rows(board), rules);
        ASSERT_TRUE(logic) << logic.error().message;
        bool legal = false;
        for (const auto& turn : logic->GetLegalMoves(black ? Assets::Script::Role::Black
                                                           : Assets::Script::Role::White))
            legal = legal || BoardText::FormatTurn(turn) == turnText;
        EXPECT_TRUE(legal) << turnText << " on " << Rows(board);

        // Play the turn by hand.
        const Assets::Script::Turn steps = TestSupport::TurnFromText(turnText);
        ASSERT_FALSE(steps.empty());
        std::array<std::array<bool, 8>, 8> captured{};
        for (const Assets::Script::CheckersMove& s : steps) {
            board[s.to.y][s.to.x] = board[s.from.y][s.from.x];
            board[s.from.y][s.from.x] = '.';
            if (s.IsJump()) {
                board[s.killedPieces.y][s.killedPieces.x] = '.';
                captured[s.killedPieces.y][s.killedPieces.x] = true;
            }
        }
        const Assets::Script::Position end = steps.back().to;
        if (board[end.y][end.x] == 'r' && end.y == 7) board[end.y][end.x] = 'R';
        if (board[end.y][end.x] == 'b' && end.y == 0) board[end.y][end.x] = 'B';

        const Diagram shown = ReadDiagram(lines, i + 1);
        int red = 0;
        int blackPieces = 0;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const char c = shown.cell[y][x];
                EXPECT_EQ(c == 'x', captured[y][x] && board[y][x] == '.') << x << "," << y;
                EXPECT_EQ(c == 'x' ? '.' : c, board[y][x])
                    << "turn " << turns << " at " << x << "," << y;
                const bool ends = (x == steps.front().from.x && y == steps.front().from.y) ||
                                  (x == end.x && y == end.y);
                EXPECT_EQ(shown.marked[y][x], ends) << x << "," << y;
                red += board[y][x] == 'r' || board[y][x] == 'R';
                blackPieces += board[y][x] == 'b' || board[y][x] == 'B';
            }
        }
        EXPECT_EQ(lines.at(i + 13), "  Black r/R: " + std::to_string(red) +
                                        "   White b/B: " + std::to_string(blackPieces));
    }
    EXPECT_EQ(turns, 12);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "game 1: draw after 12 turns (turn limit)");
}

}  // namespace
