/*
 * Runs the analyse and match commands as a user would and checks exit status, standard output and
 * error text. Each test builds an argument list, passes it to RunCli and reads the finished run.
 * Lines printed by analyse go through Parse, which splits them into turn, score and depth, and
 * Rank makes the score a number so that order can be compared. Match output is compared as text.
 * The tests share only constant boards and rule names, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "cli/CliProcess.h"

using CliTest::Lines;
using CliTest::RunCli;

namespace {

// Black's only turn takes White's only piece.
const std::string kBlackWinsAtOnce =
    "00000000/00000000/00000000/00000000/00010000/00200000/00000000/00000000";
// A Black man on (0,0) shut in by White men on (1,1) and (2,2).
const std::string kBlackShutIn =
    "00000000/00000000/00000000/00000000/00000000/00100000/01000000/20000000";
// White to move wins only with 5,5-6,4: a man given up to draw Black's man into a shot.
const std::string kWhiteWinsBySacrifice =
    "00000000/10000000/00000100/20001000/00000000/00000000/00000000/00002000";
// The win in 7 expected for kWhiteWinsBySacrifice is tied to these rules, so the board and the
// rule list have to be passed together.
const std::string kSacrificeRules = "captureBackward,captureMandatory,captureMandatoryMaxMen";

// A depth of -1 marks a line that did not parse. Zero could not serve for that, because a lone
// legal turn is printed with depth 0.
struct AnalysedLine {
    std::string turn;
    std::string score;
    int depth = -1;
};

// "2,2-3,3 score +0.35 depth 9" and its parts; depth -1 when the line is not of that form.
AnalysedLine Parse(const std::string& line) {
    // Group 1 is the whole turn, group 2 the score, group 3 the depth. Only the first step may
    // lack a captured square; each further step must be a capture, so "2,2-4,4x3,3 4,4-6,6x5,5" is
    // one turn. The pattern is static so that it is compiled once rather than for each line.
    static const std::regex form(
        R"(^(\d+,\d+-\d+,\d+(?:x\d+,\d+)?(?: \d+,\d+-\d+,\d+x\d+,\d+)*) score ([+-]\d+\.\d\d|win in \d+|loss in \d+) depth (\d+)$)");
    std::smatch m;
    // The match must cover the whole line, so stray text before or after the three parts also
    // gives depth -1.
    if (!std::regex_match(line, m, form)) return {};
    return {m[1], m[2], std::stoi(m[3])};
}

// A score as a number for ordering: wins above everything, losses below.
double Rank(const std::string& score) {
    // Faster wins rank higher: "win in 7" becomes 999993 and "win in 3" becomes 999997. Slower
    // losses rank higher: "loss in 4" becomes -999996 and "loss in 10" becomes -999990. The
    // offsets 7 and 8 are the lengths of the two prefixes.
    if (score.starts_with("win in ")) return 1e6 - std::stoi(score.substr(7));
    if (score.starts_with("loss in ")) return -1e6 + std::stoi(score.substr(8));
    // An empty score makes std::stod throw, so callers check that the line parsed before ranking
    // it.
    return std::stod(score);
}

// Takes a copy, so the caller's list keeps the order in which it was printed.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The moves command supplies the expected set of turns for the same position, so no turn list has
// to be written out here. Analyse must print that set, ordered by score.
TEST(CliAnalyse, ListsEveryTurnBestFirstWithScoreAndDepth) {
    struct Case {
        std::vector<std::string> position;
        int depth;
    };
    // An empty position means the program's default start. The other two change board size, side
    // to move and rules.
    const Case cases[] = {
        {{}, 4},
        {{"--size", "10", "--turn", "white"}, 3},
        {{"--size", "6", "--rules", "captureBackward,flyingKing"}, 5},
    };
    for (const Case& c : cases) {
        std::vector<std::string> moves{"moves"};
        moves.insert(moves.end(), c.position.begin(), c.position.end());
        // With --ms 0 there is no time limit, so the search stops at the given depth however slow
        // the machine is, and the depth can be checked exactly.
        std::vector<std::string> analyse{"analyse", "--ms", "0", "--depth",
                                         std::to_string(c.depth)};
        analyse.insert(analyse.end(), c.position.begin(), c.position.end());
        const auto legal = RunCli(moves);
        const auto run = RunCli(analyse);
        ASSERT_EQ(run.status, 0) << run.err;
        // The summary goes to the error stream, which leaves standard output with nothing but turn
        // lines to parse.
        EXPECT_NE(run.err.find("analyse: depth " + std::to_string(c.depth) + ", "),
                  std::string::npos)
            << run.err;
        std::vector<std::string> turns;
        // Starts above any value Rank gives for a win, so the first line passes whatever its
        // score.
        double previous = 2e6;
        for (const std::string& line : Lines(run.out)) {
            const AnalysedLine parsed = Parse(line);
            // Stops the test on an unparsed line, whose depth is -1, before Rank meets its empty
            // score.
            ASSERT_EQ(parsed.depth, c.depth) << line;
            turns.push_back(parsed.turn);
            // Equal scores may follow each other; only a rise is an error.
            EXPECT_LE(Rank(parsed.score), previous) << line;
            previous = Rank(parsed.score);
        }
        // Sorting both sides removes the order but keeps duplicates, so a missing, extra or
        // repeated turn fails.
        EXPECT_EQ(Sorted(turns), Sorted(Lines(legal.out)));
    }
}

TEST(CliAnalyse, ProvenResultsAndTheOnlyTurn) {
    const auto win = RunCli({"analyse", "--board", kWhiteWinsBySacrifice, "--rules",
                             kSacrificeRules, "--turn", "white", "--ms", "0", "--depth", "20"});
    ASSERT_EQ(win.status, 0) << win.err;
    const auto lines = Lines(win.out);
    // The position has four legal turns. The check must stop the test, since lines[0] is read
    // next.
    ASSERT_EQ(lines.size(), 4u);
    const AnalysedLine best = Parse(lines[0]);
    EXPECT_EQ(best.turn, "5,5-6,4");
    EXPECT_EQ(best.score, "win in 7");
    // The other three turns may score anything but a win, which shows that the sacrifice is
    // singled out.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(Parse(lines[i]).score.starts_with("win")) << lines[i];

    // The only legal turn comes back at once, unsearched.
    const auto only = RunCli({"analyse", "--board", kBlackWinsAtOnce});
    ASSERT_EQ(only.status, 0) << only.err;
    EXPECT_EQ(Lines(only.out), (std::vector<std::string>{"2,2-4,4x3,3 score win in 1 depth 0"}));

    // No turn: exit 1 and nothing printed, as `ai` does.
    const auto none = RunCli({"analyse", "--board", kBlackShutIn});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "");
}

TEST(CliAnalyse, RefusesBadLimits) {
    // An empty message means that only the status and the empty standard output are checked, as
    // for --size 7.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The values lie just outside a range or on its edge: 65 against a maximum of 64, level 5
    // against 4. Analyse takes --ms 0 if a depth is given, while match starts at 1 and refuses it.
    const Case cases[] = {
        {{"analyse", "--ms", "0"}, "checkers-cli: analyse: --ms 0 (no time limit) needs --depth\n"},
        {{"analyse", "--ms", "-5"},
         "checkers-cli: --ms: expects a whole number from 0 to 600000, got '-5'\n"},
        {{"analyse", "--depth", "65"},
         "checkers-cli: --depth: expects a whole number from 1 to 64, got '65'\n"},
        {{"analyse", "--size", "7"}, ""},
        {{"match", "--black", "5", "--white", "0"},
         "checkers-cli: --black: expects a whole number from 0 to 4, got '5'\n"},
        {{"match", "--black", "4", "--white", "0", "--ms", "0"},
         "checkers-cli: --ms: expects a whole number from 1 to 600000, got '0'\n"},
    };
    for (const Case& c : cases) {
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.status, 2) << c.args.back();
        EXPECT_EQ(run.out, "");
        if (!c.message.empty()) {
            EXPECT_EQ(run.err, c.message);
        }
    }
}

TEST(CliAnalyse, MatchPlaysTheAnalysisEngineAsLevelFour) {
    const auto atOnce = RunCli(
        {"match", "--black", "4", "--white", "0", "--board", kBlackWinsAtOnce, "--ms", "20"});
    // One capture ends this game, so the complete output is known beforehand, including the
    // singular "1 turn" and "1 win".
    ASSERT_EQ(atOnce.status, 0) << atOnce.err;
    EXPECT_EQ(Lines(atOnce.out),
              (std::vector<std::string>{
                  "game 1: Black (analysis) wins after 1 turn (White has no piece left)",
                  "summary: 1 game, Black (analysis) 1 win, White (level 0) 0 wins, 0 draws"}));

    // A whole game on the small board against Expert, the engine on the White side.
    const auto game = RunCli({"match", "--black", "3", "--white", "4", "--size", "6", "--openings",
                              "2", "--ms", "10", "--max-turns", "60"});
    // Ten milliseconds a turn makes the result depend on the machine, so only the number of lines
    // and the names of the sides are checked, not who wins.
    ASSERT_EQ(game.status, 0) << game.err;
    const auto lines = Lines(game.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].starts_with("summary: 1 game, Black (level 3) ")) << lines[1];
    EXPECT_NE(lines[1].find("White (analysis)"), std::string::npos) << lines[1];
}

// The analysis engine against its frozen earlier self: the side named plays the baseline,
// and the same seed gives both colourings the same openings.
TEST(CliAnalyse, MatchPlaysTheBaselineEngineOnTheSideNamed) {
    // Only the side given to --baseline changes between calls. Seed, openings and limits stay the
    // same, so the two records can be compared.
    auto play = [](const std::string& baseline) {
        return RunCli({"match", "--black", "4", "--white", "4", "--baseline", baseline, "--size",
                       "6", "--openings", "2", "--seed", "3", "--ms", "5", "--max-turns", "8",
                       "--show"});
    };
    const auto white = play("white");
    const auto black = play("black");
    ASSERT_EQ(white.status, 0) << white.err;
    ASSERT_EQ(black.status, 0) << black.err;
    std::vector<std::string> whiteTurns;
    std::vector<std::string> blackTurns;
    for (const std::string& line : Lines(white.out))
        if (line.starts_with("Turn ")) whiteTurns.push_back(line);
    for (const std::string& line : Lines(black.out))
        if (line.starts_with("Turn ")) blackTurns.push_back(line);
    // Turns up to index 3 are read below, so a shorter record has to stop the test here.
    ASSERT_GE(whiteTurns.size(), 4u);
    ASSERT_GE(blackTurns.size(), 4u);
    // With --openings 2 the first two turns come from the seed, before either engine plays. From
    // turn 3 the label shows which engine is moving.
    EXPECT_EQ(whiteTurns[0], blackTurns[0]);
    EXPECT_EQ(whiteTurns[1], blackTurns[1]);
    EXPECT_TRUE(whiteTurns[2].starts_with("Turn 3: Black (analysis) ")) << whiteTurns[2];
    EXPECT_TRUE(whiteTurns[3].starts_with("Turn 4: White (baseline analysis) ")) << whiteTurns[3];
    EXPECT_TRUE(blackTurns[2].starts_with("Turn 3: Black (baseline analysis) ")) << blackTurns[2];
    EXPECT_TRUE(blackTurns[3].starts_with("Turn 4: White (analysis) ")) << blackTurns[3];
    EXPECT_TRUE(Lines(white.out).back().starts_with("summary: 1 game, Black (analysis) "));
    EXPECT_NE(Lines(white.out).back().find("White (baseline analysis) "), std::string::npos);

    // The baseline takes the place of the analysis engine only.
    const auto level = RunCli({"match", "--black", "4", "--white", "3", "--baseline", "white"});
    // A baseline on a side that plays an ordinary level is a usage error, status 2, and is not
    // silently ignored.
    EXPECT_EQ(level.status, 2);
    EXPECT_EQ(level.err,
              "checkers-cli: match: --baseline white needs --white 4 (the analysis engine)\n");
    const auto side = RunCli({"match", "--black", "4", "--white", "4", "--baseline", "red"});
    EXPECT_EQ(side.status, 2);
    EXPECT_NE(side.err.find("side must be black or white, got 'red'"), std::string::npos)
        << side.err;
}

// Without openings every game between two searching levels is the same game.
TEST(CliAnalyse, OpeningsMakeGamesDifferAndTheSeedRepeatsThem) {
    // Returns one string per game. The status check is an EXPECT because a gtest ASSERT cannot be
    // used in a function that returns a value.
    auto games = [](const std::string& seed) {
        const auto run = RunCli({"match", "--black", "2", "--white", "2", "--games", "4",
                                 "--max-turns", "6", "--openings", "3", "--seed", seed, "--show"});
        EXPECT_EQ(run.status, 0) << run.err;
        // Each game's turn lines, joined.
        std::vector<std::string> played;
        for (const std::string& line : Lines(run.out)) {
            // A "Game " line opens a new entry, and the turn lines after it are added to that
            // entry. The test for an empty list keeps back() from being called before the first
            // game.
            if (line.starts_with("Game ")) played.emplace_back();
            if (line.starts_with("Turn ") && !played.empty()) played.back() += line + "\n";
        }
        return played;
    };
    const auto first = games("7");
    ASSERT_EQ(first.size(), 4u);
    // Three random turns, then the levels.
    EXPECT_NE(first[0].find("Turn 3: Black (opening) "), std::string::npos) << first[0];
    EXPECT_NE(first[0].find("Turn 4: White (level 2) "), std::string::npos) << first[0];
    // std::unique drops only neighbouring duplicates, hence the sort first.
    std::vector<std::string> distinct = Sorted(first);
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // Random openings may coincide, so one repeat among the four games is allowed.
    EXPECT_GE(distinct.size(), 3u);
    // The same seed must repeat all four games turn for turn, and another seed must change at
    // least one.
    EXPECT_EQ(games("7"), first);
    EXPECT_NE(games("8"), first);
}

}  // namespace
