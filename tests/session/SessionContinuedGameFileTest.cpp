// A game continued from a saved game lands in games.pdn from the position it was continued
// from (SetUp and FEN), and a game file's final position written as a saved game by
// checkers-cli continues in the game. The game files are checked by the real tool.

#include <string>
#include <vector>

#include "persistence/PdnFile.h"
#include "rules/BoardText.h"
#include "rules/DraughtsFen.h"
#include "session/SessionFixture.h"
#include "support/Subprocess.h"

namespace {

using Assets::Script::BoardText::FormatBoard;

class SessionContinuedGameFileTest : public SessionFixture {
protected:
    std::string gameFile() const {
        return (std::filesystem::path(dataFolder()) / "games.pdn").string();
    }

    std::vector<persistence::PdnGame> games() {
        auto read = persistence::PdnFile::Read(fileBytes(gameFile()));
        EXPECT_TRUE(read.has_value()) << read.error().message;
        return read ? *read : std::vector<persistence::PdnGame>{};
    }

    static TestSupport::ProgramRun cli(const std::vector<std::string>& args) {
        return TestSupport::RunProgram(CHECKERS_CLI_PATH, args);
    }

    // `checkers-cli pdn check` accepts the whole game file.
    void expectToolAcceptsGameFile() {
        const auto check = cli({"pdn", "check", gameFile()});
        EXPECT_EQ(check.status, 0) << check.err << fileBytes(gameFile());
    }

    // Writes a saved Easy game holding `rows` (row notation) with the person to move.
    void writeSavedPosition(int n, const std::string& rows) {
        auto logic = Assets::Script::BoardText::ParseBoard(n, rows, Assets::Script::RuleSet{});
        ASSERT_TRUE(logic.has_value()) << logic.error().message;
        GameProgressUtils::GameSnapshot s{.gameMode = GameModeType::EASY,
                                          .level = 0,
                                          .gameTime = 5,
                                          .logic = std::move(*logic),
                                          .moveRed = 7,
                                          .moveBlack = 7};
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, 0));
    }

    // Plays the person's turn `turn` (select, then the final square) and lets it show.
    void play(const CheckerBoard::Turn& turn) {
        CheckerBoard& b = board();
        b.GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
        b.GiveMeFakeRaycast(turn.back().to.x, turn.back().to.y);
        backend->runUntil([&b] { return !b.IsAnimating(); }, 10);
    }
};

}  // namespace

// Continued, one turn each, then left through Home: the game is written as unfinished from
// the saved position, the person (who opens it) as the first mover, and it replays to the
// position the board was left in.
TEST_F(SessionContinuedGameFileTest, AContinuedGameLeftThroughHomeStartsFromItsPosition) {
    writeSnapshot(GameModeType::EASY, 8, 1, 0, 12);
    const auto saved = GameProgressUtils::LoadSnapShot(0);
    ASSERT_TRUE(saved);
    enter("EASY", true);
    playFirstLegalTurn();
    ASSERT_TRUE(untilPersonToMove());
    ASSERT_EQ(board().logic->histories.size(), 2u);
    const std::string left = FormatBoard(*board().logic);
    screen().onHome();

    const auto played = games();
    ASSERT_EQ(played.size(), 1u);
    const persistence::PdnGame& game = played.front();
    EXPECT_EQ(game.result, "*");
    EXPECT_EQ(*game.tag("Black"), "Player");
    ASSERT_NE(game.tag("SetUp"), nullptr);
    EXPECT_EQ(*game.tag("SetUp"), "1");
    ASSERT_NE(game.tag("FEN"), nullptr);
    EXPECT_EQ(*game.tag("FEN"),
              Assets::Script::DraughtsFen::Format({8, Role::Black}, saved->logic, Role::Black));
    EXPECT_EQ(game.moves.size(), 2u);
    auto replay = persistence::PdnFile::Play(game, Role::Black);
    ASSERT_TRUE(replay.has_value()) << replay.error().message;
    EXPECT_EQ(FormatBoard(replay->logic), left);
    expectToolAcceptsGameFile();
}

// Continued and won at once: the one capture takes the computer's last man; the game is
// written when it ends, with its result, its position and the turn in the standard
// numbering (the man on 11 takes 15 and lands on 18; Black, the first mover, won: "0-1").
TEST_F(SessionContinuedGameFileTest, AContinuedGamePlayedToItsEndIsWrittenWithItsResult) {
    writeSavedPosition(8,
                       "00000000/00000000/00000000/00000000/"
                       "00010000/00200000/00000000/00000000");
    enter("EASY", true);
    const CheckerBoard::Turn* capture = nullptr;
    for (const CheckerBoard::Turn& turn : board().legalsMoves())
        if (turn.front().IsJump()) capture = &turn;
    ASSERT_NE(capture, nullptr);
    play(*capture);
    EXPECT_FALSE(manager().isPlaying);

    const auto played = games();
    ASSERT_EQ(played.size(), 1u);
    const persistence::PdnGame& game = played.front();
    EXPECT_EQ(*game.tag("FEN"), "B:W15:B11");
    EXPECT_EQ(game.moves, std::vector<std::string>{"11x18"});
    EXPECT_EQ(game.result, "0-1");
    EXPECT_EQ(*game.tag("Result"), "0-1");
    expectToolAcceptsGameFile();
}

// `checkers-cli pdn to-snapshot` writes a game's final position as the Easy level's saved
// game; Continue shows exactly that position with the person to move, a legal turn is
// played and answered, and the game left then is written from that position.
TEST_F(SessionContinuedGameFileTest, AGameFileContinuesInTheGameFromItsFinalPosition) {
    struct Case {
        const char* name;
        GameBoardSizeType size;
        const char* pdn;
        // The final position in row notation, the top row first: the person's red pieces
        // (2) at the bottom, the computer's (1) at the top.
        const char* rows;
    };
    const Case cases[] = {
        {"checkers", GameBoardSizeType::Size8x8,
         "[GameType \"21\"]\n1. 11-15 23-19 2. 8-11 22-17 3. 9-13 17-14 4. 10x17 21x14 *\n",
         "01010101/10101010/01000000/00100000/00020102/20200000/00020202/20202020"},
        // White opened the position and four turns were played: the person plays White.
        {"from a position", GameBoardSizeType::Size8x8,
         "[GameType \"21\"]\n[SetUp \"1\"]\n[FEN \"W:W21,22,23:B9,10,11\"]\n"
         "1... 22-18 2. 11-15 18x11 3. 10-14 *\n",
         "00000000/00000000/01000200/00100000/00000000/20002000/00000000/00000000"},
        {"draughts", GameBoardSizeType::Size10x10,
         "[GameType \"20\"]\n1. 32-28 19-23 2. 28x19 14x23 *\n",
         "0101010101/1010101010/0101010001/1010100010/0000010000/"
         "0000000000/0200020202/2020202020/0202020202/2020202020"},
    };
    const std::string pdnFile = (data.root() / "game.pdn").string();
    std::size_t written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(pdnFile, std::ios::binary) << c.pdn;
        const auto made = cli({"pdn", "to-snapshot", pdnFile, "--game", "1", "--level", "0",
                               "--data-dir", dataFolder()});
        ASSERT_EQ(made.status, 0) << made.err;

        info().CurrentBoardSize(c.size);
        enter("EASY", true);
        ASSERT_EQ(board().logic->BoardSize(), manager().BoardSize);
        EXPECT_EQ(FormatBoard(*board().logic), c.rows);
        EXPECT_EQ(board().CurrentTurn(), Role::Black);
        ASSERT_FALSE(board().legalsMoves().empty());

        // The game plays on: the person's turn is taken, the computer answers.
        playFirstLegalTurn();
        EXPECT_EQ(board().logic->histories.size(), 1u);
        EXPECT_NE(FormatBoard(*board().logic), c.rows);
        ASSERT_TRUE(untilPersonToMove());
        EXPECT_EQ(board().logic->histories.size(), 2u);
        const std::string left = FormatBoard(*board().logic);
        const int n = board().logic->BoardSize();
        screen().onHome();

        const auto played = games();
        ASSERT_EQ(played.size(), ++written);
        auto start = persistence::PdnFile::SetUpOf(played.back(), n);
        ASSERT_TRUE(start.has_value() && start->has_value());
        auto replay = persistence::PdnFile::Play(played.back(), Role::Black);
        ASSERT_TRUE(replay.has_value()) << replay.error().message;
        EXPECT_EQ(FormatBoard(replay->logic), left);
        // Its position is the one the tool wrote.
        Assets::Script::CheckersLogic from = replay->logic.Clone();
        Assets::Script::DraughtsFen::Place({from.BoardSize(), Role::Black}, **start, from);
        EXPECT_EQ(FormatBoard(from), c.rows);
        expectToolAcceptsGameFile();
    }
}
