#include "session/GameSession.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <utility>

#include "base/Translation.h"
#include "persistence/GameInfo.h"
#include "persistence/GameStatistics.h"
#include "persistence/PdnFile.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"

using Assets::Script::CheckersLogic;

namespace {

// The most whole seconds a time in milliseconds holds in an int32: about 24.8 days.
constexpr std::int32_t kMostWholeSeconds = std::numeric_limits<std::int32_t>::max() / 1000;

// The clock's whole seconds (the fraction dropped), from 0 up to kMostWholeSeconds: a clock
// read from a saved game may hold any float, and no time shown or recorded may go negative.
std::int32_t wholeSeconds(float seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds >= static_cast<float>(kMostWholeSeconds)) return kMostWholeSeconds;
    return static_cast<std::int32_t>(seconds);
}

}  // namespace

void GameSession::attach(platform::Services& worldServices, platform::Log& worldLog) {
    services = &worldServices;
    log = &worldLog;
}

std::string GameSession::folder() const {
    if (services == nullptr || !services->dataFolder().isSet()) return {};
    return services->dataFolder().path();
}

void GameSession::tick(float seconds) {
    if (isPlaying && gameStarted) gameTime += seconds;
}

std::string GameSession::FormatTime(float seconds) {
    const int whole = wholeSeconds(seconds);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d", (whole / 60) % 60, whole % 60);
    // TRANSLATORS: %s is the clock, minutes:seconds.
    return checkers::filled(checkers::tr("Time : %s"), clock);
}

void GameSession::begin(GameModeType mode, const CheckersLogic* continued, float savedGameTime) {
    gameMode = mode;
    gameEnded = false;
    // A continued game goes on from its saved clock, so that the snapshot written at the
    // start of its first turn keeps that time.
    if (continued != nullptr) gameTime = savedGameTime;
    // Its record in the game file starts from the saved position.
    continuedFrom.reset();
    if (continued != nullptr) {
        continuedFrom = std::make_unique<CheckersLogic>(*continued);
        continuedFrom->histories = continued->histories;
    }
}

std::optional<GameSession::SavedGame> GameSession::TakeSavedGame(GameModeType mode, int n) {
    // A file that cannot be read counts as no saved game; it stays as it is until the next
    // save replaces it.
    snapshot.reset();
    GameProgressUtils::LoadResult loaded =
        GameProgressUtils::LoadFromFolder(folder(), ComputerLevelOf(mode));
    if (loaded) {
        snapshot = std::move(*loaded);
    } else if (!loaded.error().absent() && log != nullptr) {
        log->warning("The saved " + GameModeTypeName(mode) +
                     " game cannot be read, a new game starts: " + loaded.error().describe());
    }
    // The saved game goes on when it is of this level and board size.
    if (snapshot && snapshot->gameMode == mode && snapshot->logic.BoardSize() == n) {
        SavedGame saved;
        saved.gameTime = snapshot->gameTime;
        saved.logic = std::make_unique<CheckersLogic>(std::move(snapshot->logic));
        // The board keeps the saved game with its history; the snapshot a copy of it.
        snapshot->logic = saved.logic->Clone();
        saved.moveRed = snapshot->moveRed;
        saved.moveBlack = snapshot->moveBlack;
        return saved;
    }
    // Otherwise a new game, and nothing saved is kept.
    snapshot.reset();
    return std::nullopt;
}

void GameSession::StoreSnapshot(const CheckersLogic& logic, int moveRed, int moveBlack) {
    snapshot = GameSnapshot{.gameMode = gameMode,
                            .level = 0,
                            .gameTime = gameTime,
                            .logic = logic.Clone(),
                            .moveRed = moveRed,
                            .moveBlack = moveBlack};
    storeSnapshotToFile();
}

void GameSession::storeSnapshotToFile() {
    if (gameMode == GameModeType::TWOPLAYER || !snapshot || holdSnapshotWrites) return;
    snapshot->gameTime = gameTime;
    const std::string where = folder();
    // Without a data folder nothing is kept at all, as the start of the run said.
    if (where.empty()) return;
    const checkers::Result<void> saved =
        GameProgressUtils::SaveInFolder(where, *snapshot, ComputerLevelOf(gameMode));
    platform::SaveProblems& problems = services->saveProblems();
    if (saved) {
        problems.succeeded(platform::SaveProblems::What::Game);
        return;
    }
    // The player hears of it once for each cause, and the game goes on: the next turn
    // tries again.
    if (problems.failed(platform::SaveProblems::What::Game, saved.error().systemError) &&
        log != nullptr)
        log->warning("The game could not be saved: " + saved.error().describe());
}

void GameSession::dropSavedGame() {
    snapshot.reset();
    if (gameMode == GameModeType::TWOPLAYER) return;
    const checkers::Result<void> removed =
        GameProgressUtils::RemoveInFolder(folder(), ComputerLevelOf(gameMode));
    if (!removed && log != nullptr)
        log->warning("The ended game stays saved: " + removed.error().describe());
}

void GameSession::appendToGameFile(const CheckersLogic& logic, Role winner, bool drawn) {
    if (services == nullptr || log == nullptr) return;
    const platform::DataFolder& data = services->dataFolder();
    if (!data.isSet() || logic.histories.empty()) return;
    persistence::PdnFile::Players players;
    const bool twoPlayers = gameMode == GameModeType::TWOPLAYER;
    // The names the statistics know each row's games by.
    players.blackSide =
        std::string(twoPlayers ? GameStatistics::kPlayerOne : GameStatistics::kPerson);
    players.whiteSide = twoPlayers ? std::string(GameStatistics::kPlayerTwo)
                                   : GameStatistics::ComputerName(gameMode);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[16];
    if (localtime_r(&now, &local) != nullptr &&
        std::strftime(date, sizeof date, "%Y.%m.%d", &local) > 0)
        players.date = date;
    auto game = persistence::PdnFile::FromPlayed(logic, winner, players, continuedFrom.get());
    if (!game) {
        // Turns that do not replay from where the game started (taken back past the
        // position it was continued from): nothing is written.
        log->info("games.pdn: the game is not recorded: " + game.error().message);
        return;
    }
    if (drawn) {
        game->result = persistence::PdnFile::DrawText(logic.boardSize);
        for (auto& [name, value] : game->tags)
            if (name == "Result") value = game->result;
    }
    // A game file that cannot be written is logged and told to the player (once for each
    // cause): the game goes on whatever happens to its record.
    platform::SaveProblems& problems = services->saveProblems();
    std::string why;
    int systemError = 0;
    if (data.create(&why, &systemError)) {
        auto appended = persistence::PdnFile::Append(data.file("games.pdn"), *game);
        if (appended) {
            problems.succeeded(platform::SaveProblems::What::GameRecord);
            if (!appended->empty())
                log->info("games.pdn: the earlier games are kept in " + *appended +
                          "; a new games.pdn is begun");
            return;
        }
        why = "games.pdn: " + appended.error().message;
        systemError = appended.error().systemError;
    }
    problems.failed(platform::SaveProblems::What::GameRecord, systemError);
    log->warning(why);
}

void GameSession::RecordUnfinishedGame(const CheckersLogic* logic) {
    // An ended game was written with its result when it ended, also one that stopped with
    // pieces left to play (resigned, drawn).
    if (gameEnded || logic == nullptr || logic->histories.empty()) return;
    // An ended game (no turn for the side to move) was written when it ended.
    const Role toMove = Assets::Script::Opponent(logic->histories.back().Side);
    if (logic->CheckEndGameGetWinner(toMove) != Role::NONE) return;
    appendToGameFile(*logic, Role::NONE);
}

std::optional<GameSession::WinTimes> GameSession::EndGame(Role winner, const CheckersLogic* logic,
                                                          GameInfo& info) {
    // The clock stops for good; the game goes into the game file with its result, once.
    isPlaying = false;
    if (gameEnded) return std::nullopt;
    gameEnded = true;
    if (logic != nullptr) appendToGameFile(*logic, winner);
    // Two players' games are never saved, and keep no best time.
    if (gameMode == GameModeType::TWOPLAYER) return std::nullopt;
    dropSavedGame();
    if (winner != Role::Black) return std::nullopt;
    // The person won: the time in milliseconds of whole seconds, a new best time when it is
    // strictly faster than the level's record.
    WinTimes times;
    times.currentTime = wholeSeconds(gameTime) * 1000;
    times.bestTime = getBestTime(info, gameMode);
    if (times.currentTime < times.bestTime) {
        saveBestTime(info, gameMode, times.currentTime);
        times.bestTime = times.currentTime;
    }
    return times;
}

void GameSession::EndDrawn(const CheckersLogic* logic) {
    isPlaying = false;
    if (gameEnded) return;
    gameEnded = true;
    if (logic != nullptr) appendToGameFile(*logic, Role::NONE, true);
    dropSavedGame();
}

bool GameSession::HasNewTurn(const CheckersLogic* logic) const {
    if (logic == nullptr) return false;
    const std::size_t before = continuedFrom != nullptr ? continuedFrom->histories.size() : 0;
    return logic->histories.size() > before;
}

std::int32_t GameSession::getBestTime(const GameInfo& info, GameModeType mode) {
    switch (mode) {
        case GameModeType::EASY:
            return info.BestTimeEasy();
        case GameModeType::MEDIUM:
            return info.BestTimeMedium();
        case GameModeType::HARD:
            return info.BestTimeHard();
        case GameModeType::EXPERT:
            return info.BestTimeExpert();
        case GameModeType::MASTER:
            return info.BestTimeMaster();
        default:
            return GameInfo::NO_BEST_TIME;
    }
}

void GameSession::saveBestTime(GameInfo& info, GameModeType mode, std::int32_t milliseconds) {
    switch (mode) {
        case GameModeType::EASY:
            info.BestTimeEasy(milliseconds);
            break;
        case GameModeType::MEDIUM:
            info.BestTimeMedium(milliseconds);
            break;
        case GameModeType::HARD:
            info.BestTimeHard(milliseconds);
            break;
        case GameModeType::EXPERT:
            info.BestTimeExpert(milliseconds);
            break;
        case GameModeType::MASTER:
            info.BestTimeMaster(milliseconds);
            break;
        default:
            return;
    }
    info.SaveData();
}
