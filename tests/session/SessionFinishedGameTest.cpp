// A game against the computer that has ended is over: its level's saved game goes, so that
// Continue on the menu starts a new game instead of bringing the old one back, and its
// result is counted once. A new game started from the end-of-game windows, the draw
// question or a restart never lets the last game be saved again under the new game. The
// win time is counted in whole seconds and never overflows.

#include <limits>
#include <string>
#include <vector>

#include "persistence/GameInfo.h"
#include "persistence/PdnFile.h"
#include "rules/BoardText.h"
#include "session/SessionFixture.h"

namespace {

using Assets::Script::BoardText::FormatBoard;

// Row notation, the top row first: the person's man (2) takes the computer's last man (1).
constexpr const char* kWonInOne =
    "00000000/00000000/00000000/00000000/00010000/00200000/00000000/00000000";
// The person's one man can only step forward, where the computer's man must take it.
constexpr const char* kLostInOne =
    "00000000/00000000/00000000/00100000/00000000/20000000/00000000/00000000";

class SessionFinishedGameTest : public SessionFixture {
public:
    std::filesystem::path gameFile() const {
        return std::filesystem::path(dataFolder()) / "games.pdn";
    }

    std::vector<persistence::PdnGame> games() {
        if (!std::filesystem::exists(gameFile())) return {};
        auto read = persistence::PdnFile::Read(fileBytes(gameFile()));
        EXPECT_TRUE(read.has_value()) << read.error().message;
        return read ? *read : std::vector<persistence::PdnGame>{};
    }

    // Writes the Easy level's saved game: `rows` with the person to move, 5 s on the clock.
    void writeSavedPosition(const std::string& rows) {
        auto logic = Assets::Script::BoardText::ParseBoard(8, rows, Assets::Script::RuleSet{});
        ASSERT_TRUE(logic.has_value()) << logic.error().message;
        GameProgressUtils::GameSnapshot s{.gameMode = GameModeType::EASY,
                                          .level = 0,
                                          .gameTime = 5,
                                          .logic = std::move(*logic),
                                          .moveRed = 7,
                                          .moveBlack = 7};
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, 0));
    }

    // The person's first legal turn that captures, or null.
    const CheckerBoard::Turn* captureOnOffer() {
        for (const CheckerBoard::Turn& turn : board().legalsMoves())
            if (turn.front().IsJump()) return &turn;
        return nullptr;
    }

    // Plays the person's turn `turn` (select, then the final square) and lets it show.
    void play(const CheckerBoard::Turn& turn) {
        CheckerBoard& b = board();
        const CheckerBoard::Turn chosen = turn;
        b.GiveMeFakeRaycast(chosen.front().from.x, chosen.front().from.y);
        b.GiveMeFakeRaycast(chosen.back().to.x, chosen.back().to.y);
        backend->runUntil([&b] { return !b.IsAnimating(); }, 10);
    }

    // Steps frames until a result window is open, waiting on the wall clock for the
    // computer's worker.
    bool untilAResultShows(double maxSeconds = 30) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (scene.win->activeSelf() || scene.lose->activeSelf()) return true;
            const CheckerBoard* b = scene.manager ? scene.manager->checkerBoard.get() : nullptr;
            if (b == nullptr) return false;
            const auto& block = b->aiHandOff();
            if (block && !block->isDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                backend->step();
        }
        return false;
    }

    // Continues the Easy game saved at `rows` and plays the person's turn: the capture when
    // there is one, else the first legal turn; then lets the game come to its end.
    void continueAndPlayToTheEnd(const std::string& rows) {
        writeSavedPosition(rows);
        enter("EASY", true);
        ASSERT_EQ(FormatBoard(*board().logic), rows) << "Continue opened the saved game";
        const CheckerBoard::Turn* capture = captureOnOffer();
        play(capture != nullptr ? *capture : board().legalsMoves().front());
        ASSERT_TRUE(untilAResultShows());
    }

    // Home, as the player leaves the game screen, until the menu is there.
    void leaveForTheMenu() {
        screen().onHome();
        ASSERT_TRUE(
            backend->runUntil([this] { return world().findScene("GameScene") == nullptr; }, 2.0));
    }
};

}  // namespace

// Won or lost, then Home and Continue: the saved game is gone, Continue opens a new Easy
// game, and playing on counts nothing more. A save left behind would reopen the position one
// turn before the end, where the same capture wins the game a second time.
TEST_F(SessionFinishedGameTest, AFinishedGameIsNotContinuedAndItsResultCountsOnce) {
    struct Case {
        const char* name;
        const char* rows;
        bool won;
    };
    const Case cases[] = {{"won", kWonInOne, true}, {"lost", kLostInOne, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(gameFile());
        info().BestTimeEasy(GameInfo::NO_BEST_TIME);
        prefs().setInt(WinController::kWinCounterKey, 0);

        continueAndPlayToTheEnd(c.rows);
        EXPECT_EQ(scene.win->activeSelf(), c.won);
        EXPECT_EQ(scene.lose->activeSelf(), !c.won);
        EXPECT_FALSE(std::filesystem::exists(snapshotFile(GameModeType::EASY)))
            << "the finished game is still saved";
        const int wins = c.won ? 1 : 0;
        const std::int32_t best = c.won ? 5000 : GameInfo::NO_BEST_TIME;
        EXPECT_EQ(prefs().getInt(WinController::kWinCounterKey, 0), wins);
        EXPECT_EQ(info().BestTimeEasy(), best);

        leaveForTheMenu();
        EXPECT_FALSE(std::filesystem::exists(snapshotFile(GameModeType::EASY)))
            << "leaving saved the finished game again";

        // Continue on the menu: a new game of the level, not the one that ended.
        enter("EASY", true);
        EXPECT_EQ(text(screen().AiModeTxt), "EASY");
        EXPECT_EQ(board().moveRed() + board().moveBlack(), 0);
        EXPECT_EQ(text(screen().MoveCountPlayer), "Move: 0");
        EXPECT_EQ(board().logic->redCount, 12);
        EXPECT_EQ(board().logic->blackCount, 12);
        // The player takes whatever capture is on offer, as they did to end the game.
        if (const CheckerBoard::Turn* capture = captureOnOffer()) {
            play(*capture);
            untilAResultShows(5);
        }
        leaveForTheMenu();

        EXPECT_EQ(prefs().getInt(WinController::kWinCounterKey, 0), wins);
        EXPECT_EQ(info().BestTimeEasy(), best);
        const auto played = games();
        ASSERT_EQ(played.size(), 1u) << fileBytes(gameFile());
        EXPECT_EQ(played.front().result, c.won ? "0-1" : "1-0");
    }
}

// Each way to a new game after a game of the computer level, then Home before the new
// game's first person turn (the computer opens it): what the level's save holds then. A
// finished or given-up game is gone, and Home never writes its last position again with the
// new game's clock (0).
TEST_F(SessionFinishedGameTest, ANewGameLeftBeforeItsFirstTurnSavesNothingOfTheLastGame) {
    enum class Save { Absent, Unchanged };
    struct Case {
        const char* name;
        // Brings the game on screen to its end (or not) and starts the next game.
        std::function<void(SessionFinishedGameTest&)> newGame;
        Save save;
    };
    const Case cases[] = {
        {"the win window's New game",
         [](SessionFinishedGameTest& t) {
             t.continueAndPlayToTheEnd(kWonInOne);
             WinController::instance->NewGame();
         },
         Save::Absent},
        {"the lose window, then Easy in the new-game window",
         [](SessionFinishedGameTest& t) {
             t.continueAndPlayToTheEnd(kLostInOne);
             LoseWindow::instance->hide();
             t.backend->run(0.6);
             ASSERT_TRUE(t.scene.newGame->activeSelf());
             NewGameWindow::instnace->MenuBtns("EASY");
         },
         Save::Absent},
        {"Yes to the draw question",
         [](SessionFinishedGameTest& t) {
             t.writeSnapshot(GameModeType::EASY, 8, 5, 4, 90);
             t.enter("EASY", true);
             t.board().SuggestDrawGame();
             auto* box = t.world().findComponent<MsgBox>();
             ASSERT_NE(box, nullptr);
             box->onYesClick();
         },
         Save::Absent},
        // The session manager's own new game, as the win and two-player windows start one,
        // over a game that goes on: that game stays saved as it was.
        {"the session manager's new game",
         [](SessionFinishedGameTest& t) {
             t.writeSnapshot(GameModeType::EASY, 8, 5, 4, 90);
             t.enter("EASY", true);
             t.manager().RegenBoard();
         },
         Save::Unchanged},
        // The game given up for another board size stays saved for that size.
        {"a board-size restart from the settings",
         [](SessionFinishedGameTest& t) {
             t.writeSnapshot(GameModeType::EASY, 8, 5, 4, 90);
             t.enter("EASY", true);
             t.info().CurrentBoardSize(GameBoardSizeType::Size10x10);
             t.screen().onPause();
             t.screen().onResumeGamePlay(true);
         },
         Save::Unchanged},
    };
    prefs().setInt(PrefsKeys::playAsDrop, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        info().CurrentBoardSize(GameBoardSizeType::Size8x8);
        c.newGame(*this);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(board().CurrentTurn(), Role::White) << "the new game waits for the computer";
        ASSERT_EQ(board().moveRed() + board().moveBlack(), 0);
        const bool saved = std::filesystem::exists(snapshotFile(GameModeType::EASY));
        const std::string before = saved ? fileBytes(snapshotFile(GameModeType::EASY)) : "";

        leaveForTheMenu();
        if (c.save == Save::Absent) {
            EXPECT_FALSE(std::filesystem::exists(snapshotFile(GameModeType::EASY)))
                << "the last game is still saved";
        } else {
            ASSERT_TRUE(saved);
            EXPECT_EQ(fileBytes(snapshotFile(GameModeType::EASY)), before) << "saved again";
            const auto reread = GameProgressUtils::LoadSnapShot(0);
            ASSERT_TRUE(reread);
            EXPECT_FLOAT_EQ(reread->gameTime, 90.0f);
        }
        std::filesystem::remove(snapshotFile(GameModeType::EASY));
    }
}

// A two-player game that ends leaves the computer levels' saves alone.
TEST_F(SessionFinishedGameTest, ATwoPlayerResultLeavesTheSavedGamesAlone) {
    writeSnapshot(GameModeType::EASY, 8, 5, 4, 90);
    const std::string saved = fileBytes(snapshotFile(GameModeType::EASY));
    enter("TWOPLAYER");
    playFirstLegalTurn();
    board().EndGame(Role::Black);
    TowPlayersWindow::instance->Hide();
    backend->run(0.5);
    leaveForTheMenu();
    EXPECT_EQ(fileBytes(snapshotFile(GameModeType::EASY)), saved);
}

// The win time is the clock's whole seconds in milliseconds, capped at the largest whole
// second an int32 holds: a clock read from a saved game may say anything up to the
// largest float, and a record must never go negative.
TEST_F(SessionFinishedGameTest, AHugeClockRecordsTheLargestWholeSecondAsTheWinTime) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max() / 1000 * 1000;
    struct Case {
        float seconds;
        std::int32_t milliseconds;
    };
    const Case cases[] = {{59.9f, 59000},
                          {2147483.0f, kMost},
                          {2147484.0f, kMost},
                          {3.0e6f, kMost},
                          {std::numeric_limits<float>::max(), kMost}};
    enter("EASY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        info().BestTimeEasy(GameInfo::NO_BEST_TIME);
        manager().gameTime = c.seconds;
        board().EndGame(Role::Black);
        EXPECT_EQ(info().BestTimeEasy(), c.milliseconds);
        EXPECT_EQ(text(WinController::instance->currentTimeTxt), std::to_string(c.milliseconds));
        EXPECT_EQ(text(WinController::instance->newTimeBest), std::to_string(c.milliseconds));
        WinController::instance->NewGame();
        backend->step();
    }
}
