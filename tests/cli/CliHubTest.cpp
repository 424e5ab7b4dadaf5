// checkers-cli hub: a driver of the test's own plays whole games between two engines
// through the protocol on every board size, keeping the game with the rules engine; and the
// engine's answers to pondering, stopping, the end of its input and malformed lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "rules/CheckersLogic.h"
#include "rules/MoveNotation.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"
#include "support/RunningProgram.h"

using Assets::Script::CheckersLogic;
using Assets::Script::CheckersMove;
using Assets::Script::KingOf;
using Assets::Script::Opponent;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::SideOf;
using Assets::Script::Turn;
using TestSupport::RunningProgram;
using namespace std::chrono_literals;
namespace MoveNotation = Assets::Script::MoveNotation;

namespace {

// The rules must agree with what the engine plays under "normal" and "international-6", since the
// game test looks up each engine move among the turns these rules allow. captureMandatoryMaxMen
// stands for the longest-capture duty: of several captures, only those taking the most pieces are
// legal.
RuleSet International() {
    RuleSet rules;
    rules.captureBackward = true;
    rules.flyingKing = true;
    rules.kingCapturePriority = false;
    rules.captureMandatory = true;
    rules.captureMandatoryMaxMen = true;
    return rules;
}

// Differs from International() in three flags: no backward capture by men, no flying kings, and no
// duty to pick the longest capture. The test pairs it with "english" on 8 x 8.
RuleSet AmericanStandard() {
    RuleSet rules;
    rules.captureBackward = false;
    rules.flyingKing = false;
    rules.kingCapturePriority = false;
    rules.captureMandatory = true;
    rules.captureMandatoryMaxMen = false;
    return rules;
}

// One engine, driven line by line.
class Engine {
public:
    Engine() : program_(CHECKERS_CLI_PATH, {"hub"}) {}

    // Adds the newline itself, so callers pass a bare line. ASSERT_TRUE returns from this function
    // only: a failed write marks the test as failed, but the caller goes on. ASSERT macros also
    // need a void return type.
    void send(const std::string& line) { ASSERT_TRUE(program_.write(line + "\n")) << line; }
    // Gives an empty optional when no line is to be had, so callers compare with std::nullopt or
    // test before dereferencing.
    std::optional<std::string> next(std::chrono::milliseconds wait = 30s) {
        return program_.readLine(wait);
    }
    // Introduces itself, takes the variant and says it is ready.
    void start(const std::string& variant) {
        send("hub");
        // Skips the id and param lines up to "wait". An empty result ends the loop too, so a
        // silent engine fails at the "ready" check instead of looping forever.
        while (auto line = next())
            if (*line == "wait") break;
        // Must come before init, because the engine refuses parameters after it. A parameter that
        // is accepted gets no reply, so the next line read is already "ready".
        send("set-param name=variant value=" + variant);
        send("init");
        ASSERT_EQ(next(), "ready");
    }
    RunningProgram& program() { return program_; }

private:
    RunningProgram program_;
};

// The board as the protocol writes it: one letter a square, the first mover's colour
// (white on 10 x 10 and 6 x 6, black on 8 x 8) being our Black side.
std::string PositionText(const CheckersLogic& logic, Role toMove) {
    // Worked through: on 10 x 10 with Black to move, true == true gives 'W'; on 8 x 8 with Black
    // to move, true == false gives 'B'. The same comparison picks each piece's colour below.
    const int n = logic.BoardSize();
    const bool firstIsWhite = n != 8;
    // FindTurn uses the same numbering, so squares in the position text and squares in the moves
    // mean the same places.
    const MoveNotation::Numbering numbering{n, Role::Black};
    std::string text(1, (toMove == Role::Black) == firstIsWhite ? 'W' : 'B');
    // Squares count from 1 and the colour to move sits at index 0, so square k lands at text[k]; a
    // 10 x 10 position is 51 characters long.
    for (int number = 1; number <= MoveNotation::SquareCount(n); ++number) {
        const auto at = MoveNotation::SquareAt(numbering, number);
        const Role piece = logic.PieceAt(at.x, at.y);
        const Role side = SideOf(piece);
        if (side == Role::NONE) {
            text += 'e';
            continue;
        }
        const bool white = (side == Role::Black) == firstIsWhite;
        const char letter = white ? 'w' : 'b';
        // Kings are the capital of their colour's letter: 'w' becomes 'W', 'b' becomes 'B'.
        text += piece == KingOf(side) ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    return text;
}

// The legal turn a Hub move names: start and end, then every captured square, as a set.
const Turn* FindTurn(const std::string& move, int n, const std::vector<Turn>& legal) {
    std::vector<int> squares;
    std::size_t at = 0;
    while (at < move.size()) {
        // "32x12x27x17" splits into 32, 12, 27 and 17. For the last part end is npos; substr clips
        // the oversized count, and the break comes before end + 1 could wrap to 0 and start over.
        const std::size_t end = move.find_first_of("-x", at);
        squares.push_back(std::stoi(move.substr(at, end - at)));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (squares.size() < 2) return nullptr;
    // The size check above makes begin() + 2 valid. A quiet move leaves this list empty, so it can
    // only match a turn without jumps.
    std::vector<int> captured(squares.begin() + 2, squares.end());
    std::ranges::sort(captured);
    const MoveNotation::Numbering numbering{n, Role::Black};
    for (const Turn& turn : legal) {
        std::vector<int> taken;
        for (const CheckersMove& step : turn)
            if (step.IsJump())
                taken.push_back(MoveNotation::SquareNumber(numbering, step.killedPieces));
        // Both lists are sorted, so the order in which the engine names the captured pieces does
        // not matter.
        std::ranges::sort(taken);
        // Squares passed on the way are not compared: two routes with the same start, end and
        // captures count as one, and the first in legal is returned.
        if (MoveNotation::SquareNumber(numbering, turn.front().from) == squares[0] &&
            MoveNotation::SquareNumber(numbering, turn.back().to) == squares[1] &&
            taken == captured)
            return &turn;
    }
    return nullptr;
}

// Reads up to the search's answer: its move, after one info line.
std::string Answer(Engine& engine) {
    // EXPECT is used here because ASSERT cannot return from a function with a result. The search
    // must give exactly one info line before its done line, or the second check fails.
    const auto info = engine.next();
    EXPECT_TRUE(info && info->starts_with("info depth=")) << info.value_or("(nothing)");
    const auto done = engine.next();
    EXPECT_TRUE(done && done->starts_with("done move=")) << done.value_or("(nothing)");
    // "done move=" is 10 characters long, so the rest of the line is the move. No line at all
    // gives an empty string, which callers see as a failed answer.
    return done ? done->substr(10) : std::string();
}

TEST(CliHub, TwoEnginesPlayWholeGamesOnEveryBoardSize) {
    struct Case {
        const char* variant;
        int size;
        RuleSet rules;
    };
    const Case cases[] = {
        {"normal", 10, International()},
        {"english", 8, AmericanStandard()},
        {"international-6", 6, International()},
    };
    // A cap so that a game going round in circles ends the loop; reaching it fails the test below.
    constexpr int kMostTurns = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        // The opener searches deeper than its opponent.
        Engine engines[2];
        for (Engine& e : engines) e.start(c.variant);
        CheckersLogic logic(c.size, c.rules);
        // Taken once and never updated: every pos line sends this start plus all moves so far, so
        // each engine has to replay the whole game, its opponent's moves included.
        const std::string start = PositionText(logic, Role::Black);
        Role side = Role::Black;
        std::string moves;
        int turns = 0;
        while (turns < kMostTurns) {
            // Must stay alive until MakeMoveSeq below, since turn points into it.
            const std::vector<Turn> legal = logic.GetLegalMoves(side);
            // A side without a legal turn has lost, and side then names the loser.
            if (legal.empty()) break;
            Engine& engine = engines[side == Role::Black ? 0 : 1];
            // The quotes hold the blank-separated moves together as one value; on the first turn
            // it is moves="".
            engine.send("pos pos=" + start + " moves=\"" + moves + "\"");
            engine.send(side == Role::Black ? "level depth=5" : "level depth=1");
            engine.send("go think");
            const std::string move = Answer(engine);
            const Turn* turn = FindTurn(move, c.size, legal);
            // ASSERT, not EXPECT: turn is dereferenced next, so the test has to stop here on an
            // unknown move.
            ASSERT_NE(turn, nullptr)
                << "turn " << turns + 1 << ": '" << move << "' on " << PositionText(logic, side);
            logic.MakeMoveSeq(*turn);
            // The move goes back in the engine's own wording, so this also checks that each engine
            // reads what the other writes.
            moves += (moves.empty() ? "" : " ") + move;
            side = Opponent(side);
            ++turns;
        }
        // The game ran to its end: the weaker side, on move, has no turn left.
        EXPECT_LT(turns, kMostTurns);
        // Black opens and searches to depth 5 against depth 1, so White should be the one left
        // without a turn, after an odd number of turns.
        EXPECT_EQ(side, Role::White) << moves;
        EXPECT_GT(turns, 6);
        // After quit an engine owes no further line, exit status 0 and an empty error stream.
        for (Engine& e : engines) {
            e.send("quit");
            EXPECT_EQ(e.next(), std::nullopt);
            EXPECT_EQ(e.program().wait(30s), 0);
            EXPECT_EQ(e.program().errText(), "");
        }
    }
}

TEST(CliHub, IntroducesItselfAndItsParameters) {
    Engine engine;
    engine.send("hub");
    // Only the start of the id line is compared, which leaves the version free to change.
    const std::string id = "id name=checkers-cli version=";
    const auto first = engine.next();
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(first->starts_with(id)) << *first;
    EXPECT_EQ(engine.next(),
              "param name=variant value=normal type=enum values=\"normal english "
              "international-8 international-6 english-10 english-6\"");
    EXPECT_EQ(engine.next(), "param name=tt-size value=20 type=int min=16 max=24");
    EXPECT_EQ(engine.next(), "wait");
    engine.send("set-param name=tt-size value=16");
    engine.send("set-param name=variant value=english");
    engine.send("init");
    EXPECT_EQ(engine.next(), "ready");
    // Parameters come before init; the 8 x 8 board takes 33 characters.
    engine.send("set-param name=variant value=normal");
    EXPECT_EQ(engine.next(),
              "error message=\"set-param: parameters are set before init, not after\"");
    // 51 characters would fit "normal", but the refused set-param left "english" in force, so the
    // error speaks of 33.
    engine.send("pos pos=Wbbbbbbbbbbbbbbbbbbbbeeeeeeeeeewwwwwwwwwwwwwwwwwwww");
    EXPECT_EQ(engine.next(),
              "error message=\"bad position: 51 characters, a position of english has 33 (the "
              "colour to move, then one letter a square)\"");
    // The position is a colour letter, 12 b, 8 e and 12 w, 33 in all; after the two moves the
    // opening side is on move again.
    engine.send("pos pos=Bbbbbbbbbbbbbeeeeeeeewwwwwwwwwwww moves=\"11-15 23-19\"");
    engine.send("level depth=3");
    engine.send("go");
    EXPECT_FALSE(Answer(engine).empty());
    engine.program().closeInput();
    EXPECT_EQ(engine.program().wait(30s), 0);
}

TEST(CliHub, PingStopPonderHitAndTheEndOfInputDuringASearch) {
    Engine engine;
    engine.start("normal");
    // A ponder search runs until told: a ping is answered beside it.
    engine.send("pos");
    engine.send("level infinite");
    engine.send("go ponder");
    engine.send("ping");
    // The pong arrives before any info or done line, which shows that the search is still running
    // and has not answered yet.
    EXPECT_EQ(engine.next(), "pong");
    // A stop still owes exactly one answer.
    engine.send("stop");
    EXPECT_FALSE(Answer(engine).empty());
    // The ping works as a fence: a second answer to the stop would be read here in place of the
    // pong.
    engine.send("ping");
    EXPECT_EQ(engine.next(), "pong");
    // A stop with no search running is nothing to answer.
    engine.send("stop");
    engine.send("ping");
    EXPECT_EQ(engine.next(), "pong");

    // After ponder-hit the search has the time its level gave it, and then answers alone.
    engine.send("pos moves=\"32-28\"");
    engine.send("level move-time=0.1");
    engine.send("go ponder");
    // No stop follows. The level allows 0.1 seconds, so the search must end by itself well within
    // the 30 seconds that each read waits.
    engine.send("ponder-hit");
    EXPECT_FALSE(Answer(engine).empty());

    // Any other line ends the search first: its answer comes before the line's.
    engine.send("pos");
    engine.send("level infinite");
    engine.send("go think");
    engine.send("frobnicate");
    EXPECT_FALSE(Answer(engine).empty());
    EXPECT_EQ(engine.next(), "error message=\"unknown command 'frobnicate'\"");

    // The end of input ends an endless search and the program.
    engine.send("pos");
    engine.send("level infinite");
    engine.send("go think");
    // Unlike the unknown command above, a ping leaves a "go think" search running, so the input
    // closes in the middle of it.
    engine.send("ping");
    EXPECT_EQ(engine.next(), "pong");
    engine.program().closeInput();
    EXPECT_EQ(engine.program().wait(30s), 0);
}

TEST(CliHub, MalformedOrImpossibleLinesGetAnErrorAndChangeNothing) {
    const std::string empty(50, 'e');
    // Builds the 50 squares of a 10 x 10 board from (square, letter) pairs. Squares run from 1 to
    // 50, hence the minus one; the caller puts the colour to move in front.
    const auto board = [&](std::vector<std::pair<int, char>> pieces) {
        std::string text = empty;
        for (const auto& [square, letter] : pieces)
            text[static_cast<std::size_t>(square - 1)] = letter;
        return text;
    };
    // The lines are sent in order and only the last may be answered, with error as the text inside
    // error message="...".
    struct Case {
        std::vector<std::string> lines;
        std::string error;
    };
    // Order matters: "go think" comes first because it needs an engine that has no position yet.
    // The last case sends a valid position, so it has two lines: the white man on 6 has only
    // square 1 ahead, which is occupied and cannot be jumped at the board's edge.
    const Case cases[] = {
        {{"go think"}, "go: no position; send pos first"},
        {{"foo bar=1"}, "unknown command 'foo'"},
        {{"pos pos=Wbbb"},
         "bad position: 4 characters, a position of normal has 51 (the colour to move, then "
         "one letter a square)"},
        {{"pos pos=X" + empty}, "bad position: the colour to move must be W or B, not 'X'"},
        {{"pos pos=W" + board({{1, 'q'}})},
         "bad position: square 1 holds 'q', which is none of wWbBe"},
        {{"pos pos=W" + board({{3, 'w'}, {20, 'b'}})},
         "bad position: a man on square 3, where it would have been crowned"},
        {{"pos pos=B" + board({{30, 'w'}, {48, 'b'}})},
         "bad position: a man on square 48, where it would have been crowned"},
        {{"pos pos=W" + board({{33, 'w'}})}, "bad position: the side not to move has no piece"},
        {{"pos pos"}, "bad position: pos is a flag here; give pos=<position>"},
        {{"pos moves=\"32-23\""}, "illegal move '32-23' for white"},
        // A capture is compulsory ...
        {{"pos moves=\"32-28 19-23 33-29\""}, "illegal move '33-29' for white"},
        // ... and the longest one: 32 takes 27 and 17, not 27 alone.
        {{"pos pos=W" + board({{32, 'w'}, {27, 'b'}, {17, 'b'}}) + " moves=\"32x21x27\""},
         "illegal move '32x21x27' for white"},
        {{"pos moves=\"28x19\""},
         "bad move '28x19': a capture names its start, its end and the pieces taken"},
        {{"pos moves=\"32-28-23\""}, "bad move '32-28-23': a quiet turn names two squares"},
        {{"pos moves=\"32-99\""}, "bad move '32-99': no square 99 on a board of 50"},
        {{"pos moves=\"32x28x27x27\""}, "bad move '32x28x27x27': a captured square named twice"},
        {{"pos moves=\"32-28x23\""}, "bad move '32-28x23': mixes '-' and 'x'"},
        {{"pos moves=\"32-28"}, "the value of 'moves' opens a quote that is never closed"},
        {{"level depth="}, "'depth=' has no value (an empty one is written '')"},
        {{"level depth=abc"}, "level: depth must be a whole number from 1 to 64, not 'abc'"},
        {{"level move-time=-1"}, "level: move-time must be seconds, from 0 to a year, not '-1'"},
        {{"level time=nan"}, "level: time must be seconds, from 0 to a year, not 'nan'"},
        {{"level nodes=0"}, "level: nodes must be a whole number of 1 or more, not '0'"},
        {{"set-param value=1"}, "set-param: missing name"},
        {{"set-param name=variant"}, "set-param: missing value for 'variant'"},
        {{"set-param name=variant value=chess"},
         "set-param: no variant 'chess'; one of normal, english, international-8, "
         "international-6, english-10, english-6"},
        {{"set-param name=tt-size value=40"},
         "set-param: tt-size must be a whole number from 16 to 24, not '40'"},
        {{"set-param name=colour value=red"}, "set-param: no parameter 'colour'"},
        {{"=x"}, "the line starts with '=' instead of a command"},
        {{"pos =x"}, "'=' at column 5 where a name belongs"},
        {{"pos pos=\"W\"x"}, "'x' at column 12 where a blank belongs"},
        {{std::string("ping\x01", 5)}, "a control character at column 5"},
        {{std::string(70000, 'a')}, "a line longer than 65536 characters"},
        {{"pos pos=W" + board({{6, 'w'}, {1, 'b'}}), "go think"},
         "go: the side to move has no turn"},
    };
    // One engine serves all cases, so a bad line that altered its state could show up in a later
    // case. It gets no set-param that succeeds, so it stays on the default variant, "normal".
    Engine engine;
    for (const Case& c : cases) {
        // Cut to 60 characters because one case sends a line of 70000.
        SCOPED_TRACE(c.lines.back().substr(0, 60));
        for (const std::string& line : c.lines) engine.send(line);
        // One read for each case keeps lines and replies in step; a surplus reply would be taken
        // for the next case's.
        EXPECT_EQ(engine.next(), "error message=\"" + c.error + "\"");
    }
    // None of it stopped the engine, nor left it answering anything twice.
    engine.send("ping");
    EXPECT_EQ(engine.next(), "pong");
    // The longest capture is the only legal turn, so the answer does not hang on the search: 32
    // jumps 27 to 21, then 17 to 12, written as start, end, then the pieces taken.
    engine.send("pos pos=W" + board({{32, 'w'}, {27, 'b'}, {17, 'b'}}));
    engine.send("level depth=2");
    engine.send("go think");
    EXPECT_EQ(Answer(engine), "32x12x27x17");
    engine.send("quit");
    EXPECT_EQ(engine.next(), std::nullopt);
    EXPECT_EQ(engine.program().wait(30s), 0);
}

}  // namespace
