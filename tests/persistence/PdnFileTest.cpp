// Game files in draughts notation: played games written and read back, games continued
// from a position of their own, the tags of a custom rule set, and text the reader must
// refuse.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "persistence/PdnFile.h"
#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/DraughtsFen.h"
#include "rules/MoveNotation.h"

using namespace Assets::Script;
using persistence::PdnFile;
using persistence::PdnGame;

namespace {

// Plays a whole game, each side taking the turn `pick` turns into its list, from `opener`
// on; stops when a side has no turn (the other won) or after `most` turns (NONE).
Role PlayOut(CheckersLogic& game, Role opener, std::size_t pick, int most) {
    Role side = opener;
    for (int i = 0; i < most; ++i) {
        const auto legal = game.GetLegalMoves(side);
        if (legal.empty()) return Opponent(side);
        game.MakeMoveSeq(legal[(pick + static_cast<std::size_t>(i)) % legal.size()]);
        side = Opponent(side);
    }
    return Role::NONE;
}

RuleSet Flags(bool backward, bool flying, bool stop, bool priority, bool mandatory, bool most) {
    return RuleSet{backward, flying, stop, priority, mandatory, most};
}

const PdnFile::Players kPlayers{"Checkers", "2024.05.01", "Ann", "Bob"};

}  // namespace

// Finished games on each size, either side opening, are written, read back and replayed
// to the same final position, with the winner in the size's result convention.
TEST(PdnFile, FinishedGamesRoundTrip) {
    struct Case {
        int n;
        RuleSet rules;
        Role opener;
    };
    const Case cases[] = {
        {6, Flags(true, true, false, true, true, false), Role::Black},
        {8, Flags(false, false, false, false, true, false), Role::Black},
        {8, Flags(false, false, false, false, true, false), Role::White},
        {8, Flags(true, true, true, false, false, false), Role::White},
        {10, Flags(true, true, false, false, true, true), Role::Black},
        {10, Flags(true, true, false, false, true, true), Role::White},
    };
    int finished = 0;
    for (const Case& c : cases) {
        for (std::size_t pick : {0u, 1u, 3u}) {
            SCOPED_TRACE(std::to_string(c.n) + " pick " + std::to_string(pick));
            CheckersLogic played(c.n, c.rules);
            const Role winner = PlayOut(played, c.opener, pick, 400);
            if (winner != Role::NONE) ++finished;
            auto game = PdnFile::FromPlayed(played, winner, kPlayers);
            ASSERT_TRUE(game.has_value()) << game.error().message;
            ASSERT_EQ(game->moves.size(), played.histories.size());

            const std::string text = PdnFile::Write(*game);
            auto read = PdnFile::Read(text + text);
            ASSERT_TRUE(read.has_value()) << read.error().message << "\n" << text;
            ASSERT_EQ(read->size(), 2u);
            EXPECT_EQ((*read)[1].tags, game->tags);
            EXPECT_EQ((*read)[1].moves, game->moves);
            EXPECT_EQ((*read)[1].result, game->result);

            auto replay = PdnFile::Play((*read)[0], c.opener);
            ASSERT_TRUE(replay.has_value()) << replay.error().message;
            EXPECT_EQ(BoardText::FormatBoard(replay->logic), BoardText::FormatBoard(played));
            EXPECT_EQ(replay->logic.Rules().flyingKing, c.rules.flyingKing);

            // Who won, in the size's convention: on 8 x 8 the opener is "Black".
            const bool openerWon = winner == c.opener;
            const bool whiteWon = (c.n == 8) != openerWon;
            const std::string expected = winner == Role::NONE ? "*"
                                         : c.n == 10          ? (whiteWon ? "2-0" : "0-2")
                                                              : (whiteWon ? "1-0" : "0-1");
            EXPECT_EQ(game->result, expected);
            EXPECT_EQ(*game->tag("Result"), expected);
        }
    }
    EXPECT_GT(finished, 0);
}

// The standard games get their GameType number; any other rules get the board's width and
// height, and our own tag names all six flags.
TEST(PdnFile, TagsNameTheGameTypeAndTheSixFlags) {
    CheckersLogic custom(8, Flags(true, false, false, true, false, false));
    custom.MakeMoveSeq(custom.GetLegalMoves(Role::White).front());
    auto game = PdnFile::FromPlayed(custom, Role::NONE, kPlayers);
    ASSERT_TRUE(game.has_value()) << game.error().message;
    // The White side opened on 8 x 8, so it plays as "Black": its name is Bob.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Event", "Checkers"},
        {"Date", "2024.05.01"},
        {"Round", "-"},
        {"White", "Ann"},
        {"Black", "Bob"},
        {"Result", "*"},
        {"GameType", "21,B,8,8,N1,0"},
        {"RuleFlags",
         "captureBackward=1,flyingKing=0,flyingKingStopAfterCapture=0,kingCapturePriority=1,"
         "captureMandatory=0,captureMandatoryMaxMen=0"}};
    EXPECT_EQ(game->tags, expected);

    struct Case {
        int n;
        RuleSet rules;
        const char* type;
    };
    const Case cases[] = {
        {8, Flags(false, false, false, false, true, false), "21"},
        {10, Flags(true, true, false, false, true, true), "20"},
        {10, Flags(true, true, false, true, true, true), "20,W,10,10,N2,0"},
        {8, Flags(true, true, false, false, true, true), "21,B,8,8,N1,0"},
        {6, Flags(true, true, false, false, true, true), "20,W,6,6,N2,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdnFile::GameType(c.n, c.rules), c.type);
        PdnGame tagged;
        tagged.tags = {{"GameType", c.type}, {"RuleFlags", PdnFile::RuleFlags(c.rules)}};
        auto rules = PdnFile::RulesOf(tagged);
        ASSERT_TRUE(rules.has_value()) << c.type << ": " << rules.error().message;
        EXPECT_EQ(rules->first, c.n);
        EXPECT_EQ(PdnFile::RuleFlags(rules->second), PdnFile::RuleFlags(c.rules));
    }
}

// A file of another program: comments, variations, move numbers joined to turns, marks.
TEST(PdnFile, ReadsWhatOtherProgramsWrite) {
    const char* text =
        "; a collection\n[Event \"Club \\\"night\\\"\"]\n[Site \"?\"]\n"
        "1.11-15 {the usual} 23-19 2. 8-11 (2. 9-14 22-18) 22-17!? 3... 9-13 1/2-1/2\n"
        "[GameType \"20\"]\n1. 32-28 *\n";
    auto games = PdnFile::Read(text);
    ASSERT_TRUE(games.has_value()) << games.error().message;
    ASSERT_EQ(games->size(), 2u);
    EXPECT_EQ(*(*games)[0].tag("Event"), "Club \"night\"");
    EXPECT_EQ((*games)[0].moves,
              (std::vector<std::string>{"11-15", "23-19", "8-11", "22-17", "9-13"}));
    EXPECT_EQ((*games)[0].result, "1/2-1/2");
    auto replay = PdnFile::Play((*games)[0]);
    ASSERT_TRUE(replay.has_value()) << replay.error().message;
    EXPECT_EQ(replay->toMove, Role::White);
    EXPECT_EQ(replay->blackTurns, 3);
    EXPECT_TRUE(PdnFile::Play((*games)[1]).has_value());

    // A result joined to a move number ends the game like any result.
    auto joined = PdnFile::Read("1. 11-15 2.0-1 1. 9-13 *");
    ASSERT_TRUE(joined.has_value()) << joined.error().message;
    ASSERT_EQ(joined->size(), 2u);
    EXPECT_EQ((*joined)[0].result, "0-1");
    EXPECT_EQ((*joined)[0].moves.size(), 1u);
}

// Damaged text and wrong tags are refused with a message saying where and what.
TEST(PdnFile, RefusesDamagedTextAndWrongTags) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"[Event \"x\"]\n1. 11-15", "game 1 ends without a result"},
        {"[Event \"x]\n1. 11-15 *", "line 1: the value of tag 'Event' is not closed"},
        {"[Event x]\n*", "needs a value in quotes"},
        {"[\"x\"]\n*", "a tag without a name"},
        {"[Event \"x\"\n*", "not closed with ']'"},
        {"1. 11-15 {open comment *", "a comment is not closed"},
        {"1. 11-15 (2. 9-13 *", "a variation is not closed"},
        {"1. 11-15 ) *", "without its opening bracket"},
        {"1-0\n\n1. 11-15 hello *", "game 2, line 3: unexpected 'hello'"},
        {"1. 11-15 [Event \"y\"] *", "a tag inside the move text"},
    };
    for (const Case& c : cases) {
        auto read = PdnFile::Read(c.text);
        ASSERT_FALSE(read.has_value()) << c.text;
        EXPECT_NE(read.error().message.find(c.says), std::string::npos)
            << c.text << " -> " << read.error().message;
    }

    const Case tagCases[] = {
        {"[GameType \"25\"] *", "is no game we play"},
        {"[GameType \"20,W,10,8,N2,0\"] *", "must be 6 x 6, 8 x 8 or 10 x 10"},
        {"[GameType \"20,W\"] *", "expects type,colour,width,height"},
        {"[GameType \"20,W,6,6,N2,0\"] *", "needs a RuleFlags tag"},
        {"[GameType \"21\"][RuleFlags \"captureBackward=1,flyingKing=0,"
         "flyingKingStopAfterCapture=0,kingCapturePriority=0,captureMandatory=1,"
         "captureMandatoryMaxMen=0\"] *",
         "names other rules"},
        {"[RuleFlags \"captureBackward=1\"] *", "RuleFlags lacks flyingKing"},
        {"[RuleFlags \"flying=1\"] *", "unknown flag 'flying'"},
        {"[RuleFlags \"captureBackward=2\"] *", "must be =0 or =1"},
        {"[RuleFlags \"captureBackward=1,captureBackward=0\"] *", "twice"},
        {"[Result \"3-0\"] *", "Result '3-0' is no result"},
        {"1. 11-15 22-15 *", "move 1 (White): turn '22-15': not a legal turn"},
        {"1. 11-15 23-19 2. 15x22 *", "move 2 (Black): turn '15x22'"},
    };
    for (const Case& c : tagCases) {
        auto read = PdnFile::Read(c.text);
        ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error().message;
        auto replay = PdnFile::Play(read->front());
        ASSERT_FALSE(replay.has_value()) << c.text;
        EXPECT_NE(replay.error().message.find(c.says), std::string::npos)
            << c.text << " -> " << replay.error().message;
    }
}

// Memory stays bounded: too large a file, too many games or turns are refused up front,
// and within one game too many tags or too long a word, before more of it is kept.
TEST(PdnFile, RefusesInputBeyondItsLimits) {
    persistence::PdnLimits limits;
    limits.maxBytes = 100;
    limits.maxGames = 2;
    limits.maxMoves = 3;
    EXPECT_FALSE(PdnFile::Read(std::string(101, ' '), limits).has_value());
    EXPECT_NE(PdnFile::Read("* * *", limits).error().message.find("more than 2 games"),
              std::string::npos);
    EXPECT_NE(PdnFile::Read("1. 11-15 23-19 2. 8-11 22-17 *", limits)
                  .error()
                  .message.find("more than 3 turns"),
              std::string::npos);
    EXPECT_TRUE(PdnFile::Read("* *", limits).has_value());

    persistence::PdnLimits game;
    game.maxTags = 2;
    game.maxWordText = 10;
    struct Case {
        std::string text;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"[A \"1\"]\n[B \"2\"]\n[C \"3\"]\n*", "game 1, line 3: more than 2 tags"},
        {"1. 11-15 " + std::string(5000, '7') + " *",
         "game 1, line 1: unexpected '7777777777' in the move text"},
    };
    for (const Case& c : cases) {
        persistence::PdnReader reader(c.text, game);
        auto read = reader.Next();
        ASSERT_FALSE(read.has_value()) << c.says;
        EXPECT_EQ(read.error().message, c.says);
    }
    EXPECT_TRUE(PdnFile::Read("[A \"1\"]\n[B \"2\"]\n1. 11-15 11x18x2532 *", game).has_value());
}

// Appending keeps every earlier game and starts a missing file.
TEST(PdnFile, AppendKeepsEarlierGames) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("pdn-append-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "games.pdn").string();
    {
        std::ofstream old(path);
        old << "[Event \"old\"]\n1. 11-15 *";  // no line break at the end
    }
    CheckersLogic played(8, Flags(false, false, false, false, true, false));
    const Role winner = PlayOut(played, Role::Black, 0, 400);
    auto game = PdnFile::FromPlayed(played, winner, kPlayers);
    ASSERT_TRUE(game.has_value());
    ASSERT_TRUE(PdnFile::Append(path, *game).has_value());
    ASSERT_TRUE(PdnFile::Append(path, *game).has_value());
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    auto games = PdnFile::Read(all.str());
    ASSERT_TRUE(games.has_value()) << games.error().message;
    ASSERT_EQ(games->size(), 3u);
    EXPECT_EQ(*(*games)[0].tag("Event"), "old");
    EXPECT_EQ((*games)[2].moves, game->moves);
    std::filesystem::remove_all(folder);
}

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

// A game file that has reached its size limit is renamed games-N.pdn (N one more than the
// highest there, whatever else lies in the folder) and the game begins a new games.pdn;
// the files together keep every game, in order, and the files moved on from stay as they
// were. (Here the limit is a byte, so each file holds one game.)
TEST(PdnFile, AppendMovesOnFromAFullFile) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("pdn-move-on-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "games.pdn").string();
    std::vector<PdnGame> appended;
    std::vector<std::string> movedTo;
    const auto append = [&](std::size_t pick) {
        CheckersLogic played(8, Flags(false, false, false, false, true, false));
        const Role winner = PlayOut(played, Role::Black, pick, 40);
        auto game = PdnFile::FromPlayed(played, winner, kPlayers);
        ASSERT_TRUE(game.has_value());
        // Every game after the first finds the file full.
        auto written = PdnFile::Append(path, *game, 1);
        ASSERT_TRUE(written.has_value()) << written.error().message;
        if (!written->empty()) movedTo.push_back(*written);
        appended.push_back(*game);
    };
    // Not ours to count: a number with a leading zero, a word, another stem.
    for (const char* other : {"games-05.pdn", "games-x.pdn", "old-9.pdn"})
        std::ofstream(folder / other) << "*\n";
    for (std::size_t pick = 0; pick < 3; ++pick) append(pick);
    const std::vector<std::string> expected = {(folder / "games-1.pdn").string(),
                                               (folder / "games-2.pdn").string()};
    EXPECT_EQ(movedTo, expected);

    // Numbers go on from the highest, never over a file already there.
    std::filesystem::rename(folder / "games-1.pdn", folder / "games-7.pdn");
    const std::string seventh = FileText(folder / "games-7.pdn");
    append(3);
    append(4);
    EXPECT_EQ(movedTo.back(), (folder / "games-9.pdn").string());
    EXPECT_EQ(movedTo[movedTo.size() - 2], (folder / "games-8.pdn").string());
    EXPECT_EQ(FileText(folder / "games-7.pdn"), seventh);

    std::vector<PdnGame> all;
    for (const char* name :
         {"games-7.pdn", "games-2.pdn", "games-8.pdn", "games-9.pdn", "games.pdn"}) {
        auto games = PdnFile::Read(FileText(folder / name));
        ASSERT_TRUE(games.has_value()) << name << ": " << games.error().message;
        EXPECT_EQ(games->size(), 1u) << name;
        all.insert(all.end(), games->begin(), games->end());
    }
    ASSERT_EQ(all.size(), appended.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].moves, appended[i].moves);
    EXPECT_EQ(FileText(folder / "games-05.pdn"), "*\n");
    std::filesystem::remove_all(folder);
}

TEST(PdnFile, MovedOnNamesKeepTheExtension) {
    EXPECT_EQ(PdnFile::MovedOnName("/d/games.pdn", 3), "/d/games-3.pdn");
    EXPECT_EQ(PdnFile::MovedOnName("/d.x/games", 1), "/d.x/games-1");
    EXPECT_EQ(PdnFile::MovedOnName("/d/.pdn", 2), "/d/.pdn-2");
}

// The reader goes through a file a game at a time: more bytes and more games than a text
// read whole may have, each game given as it is read, and the count of those read.
TEST(PdnFile, AReaderGoesThroughAFileOfAnySize) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("pdn-reader-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "many.pdn";
    persistence::PdnLimits limits;
    limits.maxBytes = 1000;
    limits.maxGames = 10;
    const std::string game = "[Event \"e\"]\n1. 11-15 23-19 {" + std::string(200, 'c') + "} *\n\n";
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 100; ++i) out << game;
        out << "1. 11-15 0-1";  // the last one without a line break
    }
    ASSERT_FALSE(PdnFile::Read(FileText(path), limits).has_value());
    auto reader = persistence::PdnReader::Open(path.string(), limits);
    ASSERT_TRUE(reader.has_value()) << reader.error().message;
    std::size_t read = 0;
    while (true) {
        auto next = reader->Next();
        ASSERT_TRUE(next.has_value()) << next.error().message;
        if (!*next) break;
        ++read;
        EXPECT_EQ(reader->gamesRead(), read);
        EXPECT_EQ((*next)->moves.size(), read <= 100 ? 2u : 1u);
    }
    EXPECT_EQ(read, 101u);
    // After the end it stays at the end.
    auto after = reader->Next();
    ASSERT_TRUE(after.has_value());
    EXPECT_FALSE(after->has_value());

    // What is not a file, or not there, is refused at once.
    EXPECT_TRUE(persistence::PdnReader::Open((folder / "none.pdn").string()).error().absent());
    EXPECT_NE(persistence::PdnReader::Open(folder.string())
                  .error()
                  .message.find("is not a regular file: it is a folder"),
              std::string::npos);
    std::filesystem::remove_all(folder);
}

// A game continued from a saved position is written with SetUp "1" and the FEN of that
// position, the side that made the first turn written taking the first mover's squares and
// name; it reads back and replays from there to the same final position. Turns that came
// with the saved position are not written.
TEST(PdnFile, ContinuedGamesRoundTripFromTheirPosition) {
    struct Case {
        int n;
        RuleSet rules;
        Role toMove;
        bool withHistory;
    };
    const Case cases[] = {
        {6, Flags(true, true, false, true, true, false), Role::Black, false},
        {8, Flags(false, false, false, false, true, false), Role::Black, false},
        {8, Flags(false, false, false, false, true, false), Role::White, true},
        {10, Flags(true, true, false, false, true, true), Role::Black, true},
        {10, Flags(true, true, false, false, true, true), Role::White, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + (c.toMove == Role::Black ? " Black" : " White"));
        // The saved position: some turns in, `toMove` to move.
        CheckersLogic reached(c.n, c.rules);
        PlayOut(reached, Opponent(c.toMove), 2, 9);
        CheckersLogic start = reached.Clone();
        if (c.withHistory) start.histories = reached.histories;

        CheckersLogic played = start.Clone();
        played.histories = start.histories;
        const Role winner = PlayOut(played, c.toMove, 1, 400);
        auto game = PdnFile::FromPlayed(played, winner, kPlayers, &start);
        ASSERT_TRUE(game.has_value()) << game.error().message;
        ASSERT_EQ(game->moves.size(), played.histories.size() - start.histories.size());
        ASSERT_NE(game->tag("SetUp"), nullptr);
        EXPECT_EQ(*game->tag("SetUp"), "1");
        ASSERT_NE(game->tag("FEN"), nullptr);
        EXPECT_EQ(*game->tag("FEN"), DraughtsFen::Format({c.n, c.toMove}, start, c.toMove));
        EXPECT_EQ(game->tag("FEN")->front(), DraughtsFen::FirstMoverLetter(c.n));

        const std::string text = PdnFile::Write(*game);
        auto read = PdnFile::Read(text);
        ASSERT_TRUE(read.has_value()) << read.error().message << "\n" << text;
        ASSERT_EQ(read->size(), 1u);
        EXPECT_EQ(read->front().tags, game->tags);
        EXPECT_EQ(read->front().moves, game->moves);
        // Either of our sides may play the first mover's colour: the game is the same.
        for (Role opener : {c.toMove, Opponent(c.toMove)}) {
            auto replay = PdnFile::Play(read->front(), opener);
            ASSERT_TRUE(replay.has_value()) << replay.error().message << "\n" << text;
            if (opener == c.toMove) {
                EXPECT_EQ(BoardText::FormatBoard(replay->logic), BoardText::FormatBoard(played));
            }
            EXPECT_EQ(replay->logic.RedPieces() + replay->logic.BlackPieces(),
                      played.RedPieces() + played.BlackPieces());
        }
        const bool openerWon = winner == c.toMove;
        const std::string expected =
            winner == Role::NONE ? "*" : PdnFile::ResultText(c.n, openerWon ? 1 : -1);
        EXPECT_EQ(game->result, expected);
    }

    // Continued from the starting position itself, the game needs no position of its own.
    CheckersLogic fresh(8, Flags(false, false, false, false, true, false));
    const CheckersLogic untouched = fresh.Clone();
    PlayOut(fresh, Role::Black, 0, 6);
    auto plain = PdnFile::FromPlayed(fresh, Role::NONE, kPlayers, &untouched);
    ASSERT_TRUE(plain.has_value()) << plain.error().message;
    EXPECT_EQ(plain->tag("SetUp"), nullptr);
    EXPECT_EQ(plain->tags, PdnFile::FromPlayed(fresh, Role::NONE, kPlayers)->tags);
}

// Turns that do not follow from the position a game was continued from are refused, not
// written as some other game.
TEST(PdnFile, ContinuedGamesThatDoNotFollowAreRefused) {
    const RuleSet english = Flags(false, false, false, false, true, false);
    CheckersLogic reached(8, english);
    PlayOut(reached, Role::Black, 0, 4);
    CheckersLogic start = reached.Clone();
    start.histories = reached.histories;

    // Taken back past the saved position: its turns are no longer there.
    CheckersLogic undone = start.Clone();
    undone.histories = start.histories;
    undone.Undo(1);
    auto early = PdnFile::FromPlayed(undone, Role::NONE, kPlayers, &start);
    ASSERT_FALSE(early.has_value());
    EXPECT_NE(early.error().message.find("do not follow from the position"), std::string::npos)
        << early.error().message;

    // No turn since the saved position.
    CheckersLogic idle = start.Clone();
    idle.histories = start.histories;
    auto none = PdnFile::FromPlayed(idle, Role::NONE, kPlayers, &start);
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().message, "no turn was played");

    // A saved position no game reaches: a man on the row where it would have been crowned.
    CheckersLogic unreachable(8, english);
    unreachable.SetPieceAt(1, 7, Role::Black);
    unreachable.SetPieceAt(1, 1, Role::NONE);
    CheckersLogic onward = unreachable.Clone();
    PlayOut(onward, Role::Black, 0, 1);
    auto crowned = PdnFile::FromPlayed(onward, Role::NONE, kPlayers, &unreachable);
    ASSERT_FALSE(crowned.has_value());
    EXPECT_NE(crowned.error().message.find("the position the game was continued from: FEN"),
              std::string::npos)
        << crowned.error().message;
    EXPECT_NE(crowned.error().message.find("where it would have been crowned"), std::string::npos)
        << crowned.error().message;

    // Another board size.
    const CheckersLogic small(6, english);
    CheckersLogic other(8, english);
    PlayOut(other, Role::Black, 0, 2);
    EXPECT_FALSE(PdnFile::FromPlayed(other, Role::NONE, kPlayers, &small).has_value());
}

// A position of another program with the other colour to move: its first turn is numbered
// "1...", the move numbers of messages follow, and writing it keeps that numbering. The
// opener for a saved game is the one that leaves our Black side to move at the end.
TEST(PdnFile, ReadsAPositionWithTheOtherColourToMove) {
    const char* text =
        "[GameType \"21\"]\n[SetUp \"1\"]\n[FEN \"W:W21,22,23:B9,10,11\"]\n"
        "1... 22-18 2. 11-15 18x11 3. 10-14 *\n";
    auto games = PdnFile::Read(text);
    ASSERT_TRUE(games.has_value()) << games.error().message;
    const PdnGame& game = games->front();
    EXPECT_EQ(game.moves, (std::vector<std::string>{"22-18", "11-15", "18x11", "10-14"}));

    auto replay = PdnFile::Play(game, Role::Black);
    ASSERT_TRUE(replay.has_value()) << replay.error().message;
    // Our Black side plays Black (1-12, the first mover), so White's turn came first.
    EXPECT_EQ(replay->toMove, Role::White);
    EXPECT_EQ(replay->blackTurns, 2);
    EXPECT_EQ(replay->whiteTurns, 2);
    const MoveNotation::Numbering numbering{8, Role::Black};
    const auto on = [&](int square) {
        const Position p = MoveNotation::SquareAt(numbering, square);
        return replay->logic.PieceAt(p.x, p.y);
    };
    EXPECT_EQ(on(11), Role::White);  // the capture's landing square
    EXPECT_EQ(on(15), Role::NONE);   // the captured man
    EXPECT_EQ(on(14), Role::Black);
    EXPECT_EQ(on(9), Role::Black);
    EXPECT_EQ(replay->logic.RedPieces(), 2);
    EXPECT_EQ(replay->logic.BlackPieces(), 3);

    const std::string written = PdnFile::Write(game);
    EXPECT_NE(written.find("1... 22-18 2. 11-15 18x11 3. 10-14 *"), std::string::npos) << written;
    auto again = PdnFile::Read(written);
    ASSERT_TRUE(again.has_value()) << again.error().message;
    EXPECT_EQ(again->front().moves, game.moves);

    // Four turns from White: White is to move at the end, so for our Black side to move
    // then it plays White.
    auto opener = PdnFile::OpenerLeaving(game, Role::Black);
    ASSERT_TRUE(opener.has_value()) << opener.error().message;
    EXPECT_EQ(*opener, Role::White);
    auto left = PdnFile::Play(game, *opener);
    ASSERT_TRUE(left.has_value()) << left.error().message;
    EXPECT_EQ(left->toMove, Role::Black);
    PdnGame plain;
    plain.moves = {"11-15"};
    EXPECT_EQ(*PdnFile::OpenerLeaving(plain, Role::Black), Role::White);
}

// Wrong SetUp and FEN tags, and a wrong turn after a FEN, are refused with the tag and the
// reason.
TEST(PdnFile, RefusesWrongPositionTags) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"[SetUp \"2\"] *", "SetUp '2' must be \"0\" (the starting position) or \"1\""},
        {"[SetUp \"1\"] *", "SetUp \"1\" needs a FEN tag"},
        {"[SetUp \"0\"][FEN \"W:W21:B1\"] *", "SetUp \"0\" names the starting position"},
        {"[SetUp \"1\"][FEN \"W:W21;B1\"] *", "FEN 'W:W21;B1': expects the colour to move"},
        {"[SetUp \"1\"][FEN \"W:W33:B1\"] *", "FEN 'W:W33:B1': no square 33"},
        {"[GameType \"20\"][SetUp \"1\"][FEN \"W:W33:B51\"] *", "no square 51 on a board of 50"},
        {"[SetUp \"1\"][FEN \"W:W21:B21\"] *", "square 21 is given twice"},
        {"[SetUp \"1\"][FEN \"B:W21:B1\"] 1. 1-10 *", "move 1 (Black): turn '1-10'"},
        {"[SetUp \"1\"][FEN \"W:W21:B1\"] 1... 21-17 2. 1-5 17-13 3. 1-6 *",
         "move 3 (Black): turn '1-6'"},
        {"[SetUp \"1\"][FEN \"W:W21:B\"] 1... 21-17 *", "move 1 (White): '21-17' after the game"},
    };
    for (const Case& c : cases) {
        auto read = PdnFile::Read(c.text);
        ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error().message;
        auto replay = PdnFile::Play(read->front());
        ASSERT_FALSE(replay.has_value()) << c.text;
        EXPECT_NE(replay.error().message.find(c.says), std::string::npos)
            << c.text << " -> " << replay.error().message;
    }
}
