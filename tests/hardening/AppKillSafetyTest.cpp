// The game killed outright while a person plays and while it saves, then started again the
// way a person would: each time it must come up into a working game, with the last saved
// game whole and continued, no temporary file left over and the preference database sound.
//
// The kill moments are random, drawn from a seed that every failure message shows;
// CHECKERS_KILL_SEED=<seed> in the environment draws the same moments again. What is
// asserted holds for every kill moment, so the verdict does not depend on the seed or on
// the machine's speed: a run killed before it saved anything leaves nothing to continue,
// and a kill during a save may lose that save, but never the one completed before it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "app/AppRunSupport.h"
#include "hardening/HardeningProcess.h"
#include "persistence/AtomicFile.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/PrefsKeys.h"
#include "platform/store/PreferenceStore.h"
#include "rules/CheckersLogic.h"
#include "scenes/GameScene.h"
#include "screens/MenuManager.h"
#include "support/Patience.h"
#include "support/Subprocess.h"

using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::Turn;
using hardening::Started;
using platform::Vec2;

namespace {

// A small window: drawing costs little, so the many runs stay quick.
constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kSize = 8;
constexpr int kAiSeed = 41;
constexpr int kRounds = 3;
// Kills of play runs (at random moments and at saves), besides the first starts; a run
// that ends before its kill is tried again.
constexpr int kKills = 30;
constexpr int kMostAttempts = 3 * kKills;
// First starts killed in their first game once it is saved, each on a fresh data folder.
constexpr int kFirstGameKills = 2;

// Frames of 1/60 s (--fixed-step).
using AppRun::frames;
using AppRun::kMenuReady;
// A menu started on its own fades in for a second.
constexpr long long kMenuAlone = frames(MenuManager::kFadeInSeconds) + 10;
constexpr long long kPopupOpen = 50;
constexpr long long kToGame = frames(MenuManager::kFadeOutSeconds) + 100;
constexpr long long kSelectToLand = 15;
constexpr long long kFramesPerStep = 24;
constexpr long long kComputerWait = 18;
// The computer thinks on a thread of its own while the frames go on: the margin is what
// its answer may take on a loaded machine before the script's next press comes.
constexpr long long kTurnMargin = 240;
// A first start is killed in its first game: it must still be running then.
constexpr long long kIdleAfterOpening = 20000;

// Canvas points (1080 x 1920, origin bottom left) of the menu's buttons.
constexpr Vec2 kNewGame = AppRun::Menu::kNewGame;
constexpr Vec2 kContinue = AppRun::Menu::kContinue;
constexpr Vec2 kEasy = AppRun::Menu::easyButton();

using AppRun::firstRunRules;

// The opening worked out up front: the person's turns and the steps of Easy's replies;
// `after[r]` is the position after r rounds, where the person's turn r starts.
struct Plan {
    std::vector<Turn> person;
    std::vector<std::size_t> replySteps;
    std::vector<CheckersLogic> after;
};

Plan planOpening() {
    const auto previous = MinimaxAgents::secondsOfLocalTime;
    MinimaxAgents::secondsOfLocalTime = [] { return kAiSeed; };
    Plan plan;
    CheckersLogic logic(kSize, firstRunRules());
    plan.after.push_back(logic.Clone());
    for (int r = 0; r < kRounds; ++r) {
        const MinimaxAgents person(Role::Black, Role::White, 3);
        const Turn turn = AppRun::pressable(logic.GetLegalMoves(Role::Black),
                                            person.StartAiMakeMove(logic, true));
        logic.MakeMoveSeq(turn);
        const MinimaxAgents easy(Role::White, Role::Black, 0);
        const Turn reply = easy.StartAiMakeMove(logic, true);
        logic.MakeMoveSeq(reply);
        plan.person.push_back(turn);
        plan.replySteps.push_back(reply.size());
        plan.after.push_back(logic.Clone());
    }
    MinimaxAgents::secondsOfLocalTime = previous;
    return plan;
}

// An input script for the small window, frame by frame.
class Script {
public:
    explicit Script(long long first) : frame_(first) {}
    std::string text() const { return text_ + "frame " + std::to_string(frame_) + " quit\n"; }

    Script& wait(long long n) {
        frame_ += n;
        return *this;
    }
    Script& key(const char* name, long long thenWait) {
        text_ += "frame " + std::to_string(frame_) + " key " + name + "\n";
        return wait(thenWait);
    }
    Script& click(Vec2 canvas, long long thenWait) {
        return clickAt(canvas.x * kWidth / 1080.0f, kHeight - canvas.y * kHeight / 1920.0f,
                       thenWait);
    }
    Script& square(int x, int y, long long thenWait) {
        const Vec2 s = GameScene::squareOnScreen(kSize, x, y, kWidth, kHeight);
        return clickAt(s.x, static_cast<float>(kHeight) - s.y, thenWait);
    }
    // A new Easy game from the menu's pop-up, and the planned opening.
    Script& newEasyGame(const Plan& plan) {
        click(kNewGame, kPopupOpen).click(kEasy, kToGame);
        for (std::size_t r = 0; r < plan.person.size(); ++r) {
            const Turn& t = plan.person[r];
            square(t.front().from.x, t.front().from.y, kSelectToLand);
            square(t.back().to.x, t.back().to.y,
                   kFramesPerStep * static_cast<long long>(t.size() + plan.replySteps[r]) +
                       kComputerWait + kTurnMargin);
        }
        return *this;
    }

private:
    Script& clickAt(float x, float y, long long thenWait) {
        std::ostringstream line;
        line << "frame " << frame_ << " click " << x << ' ' << y << "\n";
        text_ += line.str();
        return wait(thenWait);
    }

    long long frame_;
    std::string text_;
};

// The database, opened for reading only (or for writing too, never made anew); closed when
// this goes.
class Database {
public:
    explicit Database(const std::filesystem::path& file, bool writable = false) {
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() { sqlite3_close(db_); }

    // The first column of the first row of `sql` with `key` bound to ?1, as text; empty
    // optional when there is no such row or the statement fails.
    std::optional<std::string> text(const char* sql, const std::string& key = {}) const {
        if (db_ == nullptr) return std::nullopt;
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::string> result;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            if (!key.empty())
                sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()),
                                  SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                result = t != nullptr ? t : "";
            }
        }
        sqlite3_finalize(stmt);
        return result;
    }

private:
    sqlite3* db_ = nullptr;
};

// "ok" when SQLite finds the database sound, else what it found. A kill in the middle of a
// write can leave a journal beside the file, which the next opening for writing rolls back
// (as the game's next start does) and a reader cannot: the check opens a copy of the file
// and its journals for writing, and leaves the data folder as the kill left it.
std::string integrityOf(const std::filesystem::path& file) {
    if (!std::filesystem::exists(file)) return "no database";
    const std::filesystem::path copies = std::filesystem::temp_directory_path() /
                                         ("checkers-integrity-" + std::to_string(::getpid()));
    std::filesystem::remove_all(copies);
    std::filesystem::create_directories(copies);
    const std::filesystem::path copy = copies / file.filename();
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const std::filesystem::path from = file.string() + suffix;
        std::error_code ec;
        if (std::filesystem::exists(from, ec))
            std::filesystem::copy_file(from, copy.string() + suffix, ec);
    }
    std::string found;
    {
        const Database db(copy, true);
        found = db.text("PRAGMA integrity_check").value_or("cannot open or check");
    }
    std::filesystem::remove_all(copies);
    return found;
}

// The stored integer preference `key` as text ("kind" 0 is an integer), "absent" when the
// file holds none.
std::string storedInt(const std::filesystem::path& file, const std::string& key) {
    const Database db(file);
    return db.text("SELECT value FROM prefs WHERE key = ?1 AND kind = 0", key).value_or("absent");
}

// The temporary files of interrupted saves in a folder.
std::vector<std::string> temporaryFiles(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().find(persistence::AtomicFile::kTemporaryInfix) !=
            std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// Which file is at a path: a save replaces the file with a new one (another inode, a later
// change time; the inode alone could be handed out again after the old file went).
struct FileStamp {
    ino_t inode = 0;
    long long changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::filesystem::path& file) {
    struct stat s {};
    if (::stat(file.c_str(), &s) != 0) return {};
    return {s.st_ino, static_cast<long long>(s.st_mtim.tv_sec) * 1000000000LL + s.st_mtim.tv_nsec};
}

// The lines of a run's standard error where it reports trouble with the data it keeps
// (the preference database, a saved game, the game record).
std::vector<std::string> dataWarnings(const std::string& err) {
    std::vector<std::string> found;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        const bool trouble = line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0;
        if (!trouble) continue;
        for (const char* word : {"preferences", "save", "game", "damaged", "read"}) {
            if (line.find(word) != std::string::npos) {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

// The whole content of a file, empty when there is none.
std::string contentOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The seed of the kill moments.
unsigned killSeed() {
    if (const char* given = std::getenv("CHECKERS_KILL_SEED"); given != nullptr && *given != 0)
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

// What the runs found, printed at the end.
struct Figures {
    int attempts = 0;
    int kills = 0;
    int killsAtSaves = 0;
    // Kills that left a temporary file of the saved game, of the game record.
    int leftSnapshotTemporary = 0;
    int leftRecordTemporary = 0;
    int restartsContinued = 0;
};

class AppKillSafetyTest : public ::testing::Test {
protected:
    AppKillSafetyTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-kill-safety-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        data = dir / "game" / "data";
        freshDataFolder();
    }
    ~AppKillSafetyTest() override { std::filesystem::remove_all(dir); }

    // An empty data folder, as on a machine where the game never ran.
    void freshDataFolder() const {
        std::filesystem::remove_all(dir / "game");
        std::filesystem::create_directories(data);
    }

    std::vector<std::string> args(const std::filesystem::path& script) const {
        return {"--input",
                script.string(),
                "--data-dir",
                data.string(),
                "--assets",
                CHECKERS_ASSETS_DIR,
                "--window",
                std::to_string(kWidth) + "x" + std::to_string(kHeight),
                "--fixed-step",
                "--unpaced",
                "--mute",
                "--ai-seed",
                std::to_string(kAiSeed)};
    }
    std::filesystem::path write(const std::string& name, const std::string& text) const {
        const auto file = dir / name;
        std::ofstream(file) << text;
        return file;
    }
    // The saved game of Easy, in the data folder.
    std::filesystem::path snapshot() const { return data / "snapshot0.dat"; }
    std::filesystem::path prefsFile() const { return data / platform::PreferenceStore::kFileName; }
    // The record of played games: a game is only ever added to it.
    std::filesystem::path gameRecord() const { return data / "games.pdn"; }
    bool anyTemporaryFile() const {
        return !temporaryFiles(data.parent_path()).empty() || !temporaryFiles(data).empty();
    }

    // What a kill left: the preference database is sound; a saved game is whole, is the
    // planned position of the turn it says, and is no older than round `atLeast` (a save
    // seen completed before the kill). True when there is a saved game.
    bool checkWhatTheKillLeft(const Plan& plan, int atLeast = 0) const {
        EXPECT_EQ(integrityOf(prefsFile()), "ok");
        if (!std::filesystem::exists(snapshot())) return false;
        const auto saved = GameProgressUtils::ReadFile(snapshot().string());
        EXPECT_TRUE(saved) << "the saved game was damaged: " << saved.error().describe();
        if (!saved) return true;
        EXPECT_GE(saved->moveRed, 0);
        EXPECT_LE(saved->moveRed, kRounds);
        EXPECT_GE(saved->moveRed, atLeast) << "a save completed before the kill was lost";
        EXPECT_EQ(saved->moveBlack, saved->moveRed);
        if (saved->moveRed < 0 || saved->moveRed > kRounds) return true;
        const CheckersLogic& planned = plan.after[static_cast<std::size_t>(saved->moveRed)];
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                EXPECT_EQ(saved->logic.PieceAt(x, y), planned.PieceAt(x, y))
                    << "square " << x << "," << y << " of the saved turn " << saved->moveRed;
        return true;
    }

    // The restart through the splash to the menu; with a saved game, Continue is offered
    // and opens it, and the continued game saves itself again (a new file) holding the same
    // game. Then nothing half-written is left and the database is sound. True when the
    // restart continued a saved game.
    bool restartAndCheck(bool hasSave, const std::filesystem::path& toMenu,
                         const std::filesystem::path& toGame,
                         const std::map<std::string, std::string>& drivers) const {
        const FileStamp before = stampOf(snapshot());
        std::optional<GameProgressUtils::LoadResult> saved;
        if (hasSave) saved = GameProgressUtils::ReadFile(snapshot().string());
        // The restart's last frame is kept, to be looked at when it went wrong.
        const auto shot = dir / "restart.png";
        std::vector<std::string> restart = args(hasSave ? toGame : toMenu);
        restart.insert(restart.end(), {"--screenshot", shot.string()});
        const auto again = TestSupport::RunProgram(CHECKERS_APP_PATH, restart, drivers);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(dataWarnings(again.err), std::vector<std::string>{})
            << "the restart found trouble with the kept data";
        // The menu ran and kept its first-run flag; the game chosen in it made Continue show.
        EXPECT_EQ(storedInt(prefsFile(), PrefsKeys::FirstTime), "1");
        bool continued = false;
        if (saved && *saved) {
            EXPECT_EQ(storedInt(prefsFile(), PrefsKeys::ContinuedBtn), "1")
                << "a game was saved but the menu's Continue flag was not";
            const auto reopened = GameProgressUtils::ReadFile(snapshot().string());
            EXPECT_TRUE(reopened) << reopened.error().describe();
            continued = stampOf(snapshot()) != before;
            if (!continued) {
                const auto kept = AppRun::artifacts() / "kill-safety-restart.png";
                std::error_code ec;
                std::filesystem::copy_file(shot, kept,
                                           std::filesystem::copy_options::overwrite_existing, ec);
                ADD_FAILURE() << "the restart did not continue the saved game (no Continue on "
                                 "the menu?); its last frame: "
                              << kept << "; what it said:\n"
                              << again.err;
            }
            if (reopened) {
                const GameProgressUtils::GameSnapshot& old = **saved;
                EXPECT_EQ(reopened->moveRed, old.moveRed) << "Continue opened another game";
                EXPECT_EQ(reopened->moveBlack, old.moveBlack);
                EXPECT_GE(reopened->gameTime, old.gameTime) << "the game's clock started again";
                for (int y = 0; y < kSize; ++y)
                    for (int x = 0; x < kSize; ++x)
                        EXPECT_EQ(reopened->logic.PieceAt(x, y), old.logic.PieceAt(x, y))
                            << "square " << x << "," << y << " of the continued game";
            }
        }
        EXPECT_EQ(temporaryFiles(data.parent_path()), std::vector<std::string>{});
        EXPECT_EQ(temporaryFiles(data), std::vector<std::string>{});
        EXPECT_EQ(integrityOf(prefsFile()), "ok");
        return continued;
    }

    std::filesystem::path dir;
    std::filesystem::path data;
};

TEST_F(AppKillSafetyTest, KilledDuringPlayAndSavesTheGameAlwaysRestartsIntoTheLastSavedGame) {
    const unsigned seed = killSeed();
    SCOPED_TRACE("kill moments drawn from seed " + std::to_string(seed) +
                 " (CHECKERS_KILL_SEED=" + std::to_string(seed) + " draws them again)");
    std::mt19937 random(seed);
    const Plan plan = planOpening();
    const std::map<std::string, std::string> drivers = {{"SDL_VIDEODRIVER", "dummy"},
                                                        {"SDL_AUDIODRIVER", "dummy"}};
    // The play runs start on the menu (the splash was shown by the first start) and leave
    // their game for the menu with the back key, which saves it and adds it to the record
    // of played games; the restarts come up through the splash as a person's start does.
    Script play(kMenuAlone);
    play.newEasyGame(plan).key("back", kMenuAlone);
    const auto playScript = write("play.txt", play.text());
    auto playArgs = args(playScript);
    playArgs.insert(playArgs.end(), {"--scene", "MenuScene"});
    Script first(kMenuReady);
    first.newEasyGame(plan).wait(kIdleAfterOpening);
    const auto firstScript = write("first.txt", first.text());
    Script restartToMenu(kMenuReady);
    restartToMenu.wait(10);
    Script restartAndContinue(kMenuReady);
    restartAndContinue.click(kContinue, kToGame);
    const auto toMenu = write("menu.txt", restartToMenu.text());
    const auto toGame = write("continue.txt", restartAndContinue.text());
    Figures figures;

    // The very first start, killed at a random moment early on (on the splash, on
    // the menu, as its game opens): before the first save there is nothing to continue,
    // and the restart reaches the menu with a sound database.
    {
        SCOPED_TRACE("a first start killed before its first save");
        Started run(CHECKERS_APP_PATH, args(firstScript), "/dev/null", drivers);
        std::uniform_int_distribution<int> when(0, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(when(random)));
        run.killNow();
        ASSERT_TRUE(run.killed()) << "the first start ended before it was killed";
        // On a slow machine the kill may come before the database is made; on a fast one
        // after the first save: that game is then continued.
        const bool hasSave = std::filesystem::exists(prefsFile()) && checkWhatTheKillLeft(plan);
        restartAndCheck(hasSave, toMenu, toGame, drivers);
        if (HasFailure()) return;
    }

    // First starts through the splash, each on an empty data folder, killed in their
    // first game once the data folder shows it saved: the restart must offer Continue and
    // open that game although the game never quit.
    for (int k = 0; k < kFirstGameKills; ++k) {
        SCOPED_TRACE("a first start killed in its first game, " + std::to_string(k + 1));
        freshDataFolder();
        Started run(CHECKERS_APP_PATH, args(firstScript), "/dev/null", drivers);
        const auto deadline =
            std::chrono::steady_clock::now() + TestSupport::patience(std::chrono::seconds(30));
        while (!std::filesystem::exists(snapshot()) &&
               std::chrono::steady_clock::now() < deadline && !run.ended())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::uniform_int_distribution<int> when(0, 150);
        std::this_thread::sleep_for(std::chrono::milliseconds(when(random)));
        run.killNow();
        ASSERT_TRUE(run.killed()) << "the first game ended before it was killed";
        ASSERT_TRUE(checkWhatTheKillLeft(plan)) << "the first game was never saved";
        figures.restartsContinued += restartAndCheck(true, toMenu, toGame, drivers) ? 1 : 0;
        if (HasFailure()) return;
    }

    // One play run to its end, for the time a run takes and to see that the script
    // plays the planned opening.
    const auto start = std::chrono::steady_clock::now();
    {
        Started whole(CHECKERS_APP_PATH, playArgs, "/dev/null", drivers);
        ASSERT_EQ(whole.wait(), 0);
    }
    const auto runTime = std::chrono::steady_clock::now() - start;
    {
        const auto saved = GameProgressUtils::ReadFile(snapshot().string());
        ASSERT_TRUE(saved) << saved.error().describe();
        ASSERT_EQ(saved->moveRed, kRounds) << "the script did not play the planned opening";
        ASSERT_FALSE(contentOf(gameRecord()).empty()) << "leaving the game did not record it";
    }

    // A play run saves its new game, the game after each round, and on leaving the game
    // and the record of played games.
    std::uniform_int_distribution<int> whichSave(1, kRounds + 3);
    // The random moments are spread over a run's length: that of the run above, or of the
    // shortest run since that ended before its kill (the machine got less busy).
    auto spread = std::chrono::duration_cast<std::chrono::microseconds>(runTime);
    while (figures.kills < kKills && figures.attempts < kMostAttempts) {
        ++figures.attempts;
        SCOPED_TRACE("play run " + std::to_string(figures.attempts));
        // A run killed at a random moment, or on every other attempt while a save
        // chosen at random is written (its temporary file shows) or right after it (the
        // file changed). A saved game is there from the run before; the new game's first
        // save replaces it.
        const bool atSave = figures.attempts % 2 == 0;
        const std::string recordBefore = contentOf(gameRecord());
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<long>(0, spread.count())(random));
        const int targetSave = whichSave(random);
        // Saves of the game this run was seen to complete: the first is its opening position.
        int gameSavesSeen = 0;
        {
            Started run(CHECKERS_APP_PATH, playArgs, "/dev/null", drivers);
            const auto started = std::chrono::steady_clock::now();
            if (atSave) {
                // The saves are told apart by the files they replace; the kill comes while
                // the chosen one is written or right after it.
                FileStamp game = stampOf(snapshot());
                FileStamp record = stampOf(gameRecord());
                int saves = 0;
                int gameSaves = 0;
                const auto deadline = started + TestSupport::patience(10 * runTime);
                while (std::chrono::steady_clock::now() < deadline && !run.ended()) {
                    if (saves == targetSave - 1 && anyTemporaryFile()) break;
                    const FileStamp gameNow = stampOf(snapshot());
                    const FileStamp recordNow = stampOf(gameRecord());
                    gameSaves += gameNow != game ? 1 : 0;
                    saves += (gameNow != game ? 1 : 0) + (recordNow != record ? 1 : 0);
                    game = gameNow;
                    record = recordNow;
                    if (saves >= targetSave) break;
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                }
                gameSavesSeen = gameSaves;
            } else {
                const auto moment = started + delay;
                for (auto now = started; now < moment && !run.ended();
                     now = std::chrono::steady_clock::now())
                    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                        moment - now, std::chrono::milliseconds(1)));
            }
            const bool endedBefore = run.ended();
            const auto length = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - started);
            run.killNow();
            if (run.killed()) {
                ++figures.kills;
                figures.killsAtSaves += atSave ? 1 : 0;
            } else {
                EXPECT_EQ(run.exitStatus(), 0) << "a run that was not killed failed";
                if (endedBefore) spread = std::min(spread, length);
            }
        }
        figures.leftSnapshotTemporary += temporaryFiles(data.parent_path()).empty() ? 0 : 1;
        figures.leftRecordTemporary += temporaryFiles(data).empty() ? 0 : 1;

        // What the kill left, and the restart into the saved game. The last save
        // completed before the kill is never lost.
        const bool hasSave =
            checkWhatTheKillLeft(plan, std::min(std::max(gameSavesSeen - 1, 0), kRounds));
        EXPECT_TRUE(hasSave) << "the saved game of the run before is gone";
        EXPECT_EQ(contentOf(gameRecord()).substr(0, recordBefore.size()), recordBefore)
            << "the record of played games lost what it held before the run";
        figures.restartsContinued += restartAndCheck(hasSave, toMenu, toGame, drivers) ? 1 : 0;
        if (HasFailure()) break;
    }
    std::printf(
        "kill safety (seed %u): %d first starts killed, %d play runs, %d killed (%d at a "
        "save), %d left a temporary file of the saved game and %d of the game record, %d "
        "restarts continued the saved game\n",
        seed, 1 + kFirstGameKills, figures.attempts, figures.kills, figures.killsAtSaves,
        figures.leftSnapshotTemporary, figures.leftRecordTemporary, figures.restartsContinued);
    if (!HasFailure()) {
        EXPECT_GE(figures.kills, kKills) << "too few runs were still going when killed";
    }
}

// What saves killed part way left, in the data folder (the record of played games, the
// saved games) and beside it (the saved games of earlier versions, which lay there), goes
// when the game starts, even when that run saves nothing there; a temporary file of a
// process that still runs stays, and so does one beside the folder that is not of a save.
TEST_F(AppKillSafetyTest, AStartRemovesTheTemporaryFilesOfKilledSaves) {
    // A process id that no longer runs: a child that ended at once, waited for.
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(ended, &status, 0), ended);
    const std::string dead =
        std::string(persistence::AtomicFile::kTemporaryInfix) + std::to_string(ended) + "-0-12345";
    const std::string live = std::string(persistence::AtomicFile::kTemporaryInfix) +
                             std::to_string(::getpid()) + "-0-12345";
    const std::vector<std::filesystem::path> leftovers = {
        data / ("games.pdn" + dead), std::filesystem::path(snapshot().string() + dead),
        std::filesystem::path(data.string() + "snapshot2.dat" + dead)};
    const std::filesystem::path running = snapshot().string() + live;
    const std::filesystem::path notOurs = dir / ("notes.txt" + dead);
    std::filesystem::create_directories(data);
    for (const auto& file : leftovers) write(file.lexically_relative(dir).string(), "half");
    write(running.lexically_relative(dir).string(), "being written");
    write(notOurs.lexically_relative(dir).string(), "another program's");

    Script toMenu(kMenuReady);
    toMenu.wait(10);
    const auto run =
        TestSupport::RunProgram(CHECKERS_APP_PATH, args(write("menu.txt", toMenu.text())),
                                {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(snapshot())) << "the run saved a game after all";
    for (const auto& file : leftovers)
        EXPECT_FALSE(std::filesystem::exists(file)) << file << " was left behind";
    EXPECT_TRUE(std::filesystem::exists(running)) << "the file of a running writer went";
    EXPECT_TRUE(std::filesystem::exists(notOurs)) << "a file beside the folder that is no save";
}

}  // namespace
