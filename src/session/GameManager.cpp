#include "session/GameManager.h"

#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>
#include <utility>

#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/GameTypes.h"
#include "persistence/PdnFile.h"
#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "persistence/RuleFamilies.h"
#include "platform/Camera.h"
#include "platform/HitArea2D.h"
#include "platform/ImageRenderer.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/TemplateLibrary.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/services/Services.h"
#include "platform/ui/UiLabel.h"
#include "session/GamePlayController.h"
#include "session/LoseWindow.h"
#include "session/MsgBox.h"
#include "session/TowPlayersWindow.h"
#include "session/WinController.h"
#include "shell/AdManager.h"
#include "shell/GameController.h"

using Assets::Script::CheckersLogic;

GameManager* GameManager::instnace = nullptr;

GameManager::~GameManager() {
    if (instnace == this) instnace = nullptr;
}

void GameManager::whenCreated() {
    instnace = this;
}

void GameManager::beforeFirstFrame() {
    ApplyNewRules();
}

void GameManager::everyFrame() {
    updateTimeCount();
}

void GameManager::LoadSetting(const GameInfo& info) {
    GameMode = info.CurrentMode();
    mapRules(info);
    PlayAs = world().prefs().getInt(PrefsKeys::playAsDrop, 0) == 0 ? Role::Black : Role::White;
    // The board-size setting names one of three sizes; anything else keeps the scene's.
    const auto choice = static_cast<std::int32_t>(info.CurrentBoardSize());
    if (choice >= 0 && choice < static_cast<std::int32_t>(std::size(kBoardSizes)))
        BoardSize = kBoardSizes[choice];
}

void GameManager::ApplyNewRules(const GameInfo& info) {
    mapRules(info);
    ApplyNewRules();
}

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

// Appends the game `logic` played to games.pdn in the data folder: `winner` for a game that
// ended, NONE for one left unfinished; `start` is the position a continued game went on
// from (null for a game from its first turn). A game file that cannot be written is logged
// and told to the player (once for each cause): the game goes on whatever happens to its
// record.
void AppendToGameFile(platform::World& world, const CheckersLogic& logic, GameModeType mode,
                      Assets::Script::Role winner, const CheckersLogic* start) {
    const platform::DataFolder& folder = world.services().dataFolder();
    if (!folder.isSet() || logic.histories.empty()) return;
    persistence::PdnFile::Players players;
    const bool twoPlayers = mode == GameModeType::TWOPLAYER;
    players.blackSide = twoPlayers ? "Player 1" : "Player";
    players.whiteSide = twoPlayers ? "Player 2" : "Computer (" + GameModeTypeName(mode) + ")";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char date[16];
    if (localtime_r(&now, &local) != nullptr &&
        std::strftime(date, sizeof date, "%Y.%m.%d", &local) > 0)
        players.date = date;
    auto game = persistence::PdnFile::FromPlayed(logic, winner, players, start);
    if (!game) {
        // Turns that do not replay from where the game started (taken back past the
        // position it was continued from): nothing is written.
        world.log().info("games.pdn: the game is not recorded: " + game.error().message);
        return;
    }
    platform::SaveProblems& problems = world.services().saveProblems();
    std::string why;
    int systemError = 0;
    if (folder.create(&why, &systemError)) {
        auto appended = persistence::PdnFile::Append(folder.file("games.pdn"), *game);
        if (appended) {
            problems.succeeded(platform::SaveProblems::What::GameRecord);
            if (!appended->empty())
                world.log().info("games.pdn: the earlier games are kept in " + *appended +
                                 "; a new games.pdn is begun");
            return;
        }
        why = "games.pdn: " + appended.error().message;
        systemError = appended.error().systemError;
    }
    problems.failed(platform::SaveProblems::What::GameRecord, systemError);
    world.log().warning(why);
}

}  // namespace

void GameManager::RecordUnfinishedGame() {
    CheckerBoard* board = checkerBoard.get();
    if (board == nullptr || board->logic == nullptr || board->logic->histories.empty()) return;
    const CheckersLogic& logic = *board->logic;
    // An ended game (no turn for the side to move) was written when it ended.
    const Role toMove = Assets::Script::Opponent(logic.histories.back().Side);
    if (logic.CheckEndGameGetWinner(toMove) != Role::NONE) return;
    AppendToGameFile(world(), logic, GameMode, Assets::Script::Role::NONE, continuedFrom.get());
}

void GameManager::mapRules(const GameInfo& info) {
    // The same reading of the settings as the settings screen and the help page make.
    Rules = RuleFamilies::RulesOf(info, world().prefs());
}

void GameManager::ApplyNewRules() {
    if (CheckerBoard* board = checkerBoard.get()) board->ApplyNewRules(Rules);
}

void GameManager::GenerateBoard(std::unique_ptr<CheckersLogic> snapshot, int moveRed, int moveBlack,
                                float savedGameTime) {
    // A continued game goes on from its saved clock, so that the snapshot written at the
    // start of its first turn keeps that time.
    if (snapshot) gameTime = savedGameTime;
    // Its record in the game file starts from the saved position.
    continuedFrom.reset();
    if (snapshot) {
        continuedFrom = std::make_unique<CheckersLogic>(*snapshot);
        continuedFrom->histories = snapshot->histories;
    }

    // Step 1
    platform::SceneObject* board = world().templates().create(boardTemplate);
    if (board == nullptr) return;
    myBoard = board;
    CheckerBoard* cb = board->component<CheckerBoard>();
    if (cb == nullptr) return;

    // Step 2
    ConnectBoard(*cb);

    // Steps 3 and 4
    const GameInfo& info = GameController::Instance().MyGameInfo();
    cb->Set(GameMode, Rules, PlayAs, std::move(snapshot), moveRed, moveBlack);
    cb->showHint = info.ShowHint() == 1;

    // Steps 5 and 6: the frame and the hit area are twice as wide as the grid; the
    // template's own scales make up for it.
    boardBoxCollider = board->component<platform::HitArea2D>();
    const auto n = static_cast<float>(BoardSize);
    if (platform::ImageRenderer* border = cb->Border.get())
        border->setDrawingSize({0.1f + 2 * n, 0.1f + n});
    if (platform::HitArea2D* area = boardBoxCollider.get()) area->setSize({2 * n, n});

    // Step 7: the first turn starts in here and reports at once.
    cb->boardSize = BoardSize;
    cb->GenerateBoard();

    // Steps 8 to 10
    UpdateCamera(BoardSize);
    isPlaying = true;
    gameStarted = false;
    AdjustBoard();
}

void GameManager::ConnectBoard(CheckerBoard& board) {
    myBoard = &board.object();
    checkerBoard = &board;
    board.myGameManager = this;
    const platform::Handle<GameManager> self(this);
    board.EndGame = [self](Role winner) {
        if (GameManager* m = self.get()) m->EndGame(winner);
    };
    board.UpdateMoveCountVisually = [self](int player, int ai) {
        if (GameManager* m = self.get()) m->UpdateMoveCountVisually(player, ai);
    };
    board.UpdateScoreVisually = [self](int player, int ai) {
        if (GameManager* m = self.get()) m->UpdatePieceCountVisually(player, ai);
    };
    board.updateCurrentTurnVisually = [self](bool player, bool ai) {
        if (GameManager* m = self.get()) m->UpdateCurrentTurnVisually(player, ai);
    };
    board.SuggestDrawGame = [self] {
        if (GameManager* m = self.get()) m->SuggestDrawGame();
    };
    board.StoreSnapshot = [self](const CheckersLogic& logic, int red, int black) {
        if (GameManager* m = self.get()) m->StoreSnapshot(logic, red, black);
    };
    board.GameStarted = [self] {
        if (GameManager* m = self.get()) m->GameStarted();
    };
    // The views are placed while the board stands where its template made it, so that
    // placement is remembered, and an undo places them again on it.
    board.PlacingViews = [self] {
        if (GameManager* m = self.get()) m->StoreOriginalBoardPosition();
    };
    board.ReplacingViews = [self] {
        if (GameManager* m = self.get()) m->ResetBoardTransform();
    };
    board.ViewsReplaced = [self] {
        if (GameManager* m = self.get()) m->AdjustBoard();
    };
}

void GameManager::UpdateCamera(int size) {
    platform::Camera* camera = cam.get();
    if (camera == nullptr) camera = platform::Camera::main(world());
    if (camera == nullptr) return;
    camera->setOrthographicSize(static_cast<float>(size) / camera->aspect() * 0.5f);
}

void GameManager::RegenBoard() {
    RecordUnfinishedGame();
    // The last game's snapshot is not the new game's: leaving before the new game's first
    // turn of the person must not save it again, with the new game's clock.
    if (GamePlayController* screen = component<GamePlayController>()) screen->snapshot.reset();
    gameTime = 0;
    if (platform::SceneObject* board = myBoard.get()) board->destroy();
    myBoard.reset();
    checkerBoard.reset();
    LoadSetting(GameController::Instance().MyGameInfo());
    GenerateBoard(nullptr, 0, 0, 0);
}

void GameManager::updateTimeCount() {
    if (isPlaying && gameStarted) gameTime += world().clock().deltaTime();
    if (platform::UiLabel* label = controllerTimeTxt.get()) label->setText(FormatTime(gameTime));
}

std::string GameManager::FormatTime(float seconds) {
    const int whole = wholeSeconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "Time : %02d:%02d", (whole / 60) % 60, whole % 60);
    return text;
}

void GameManager::GameStarted() {
    gameStarted = true;
}

void GameManager::pauseGame() {
    isPlaying = false;
    if (CheckerBoard* board = checkerBoard.get()) board->pauseGame();
}

void GameManager::unpauseGame() {
    isPlaying = true;
    CheckerBoard* board = checkerBoard.get();
    if (board == nullptr) return;
    const bool hints = GameController::Instance().MyGameInfo().ShowHint() == 1;
    const bool hintsChanged = board->showHint != hints;
    board->showHint = hints;
    board->unpauseGame();
    // A hint setting changed over the game shows on the turn being played, not only from
    // the next one.
    if (hintsChanged) board->refreshHints();
}

void GameManager::SuggestDrawGame() {
    pauseGame();
    const platform::Handle<GameManager> self(this);
    MsgBox::ShowDialogYesNo(
        cMain.get(), "Draw Game?", "Do you want to start a new game?",
        [self] {
            // The game is given up for a new one: it is over, and Continue no longer offers it.
            GameManager* m = self.get();
            if (m == nullptr) return;
            if (GamePlayController* screen = m->component<GamePlayController>())
                screen->dropSavedGame();
            m->RegenBoard();
        },
        [self] {
            if (GameManager* m = self.get()) m->unpauseGame();
        });
}

platform::SceneObject* GameManager::openWindow(std::size_t index) {
    if (index >= Window.size()) return nullptr;
    platform::SceneObject* window = Window[index].get();
    if (window != nullptr) window->setActive(true);
    return window;
}

void GameManager::EndGame(Role winner) {
    // The clock and the board stop for good; the game goes into the game file with its
    // result.
    isPlaying = false;
    pauseGame();
    if (CheckerBoard* board = checkerBoard.get(); board != nullptr && board->logic != nullptr)
        AppendToGameFile(world(), *board->logic, GameMode, winner, continuedFrom.get());

    // Two players: the window says who won. Their games are never saved.
    if (GameMode == GameModeType::TWOPLAYER) {
        openWindow(kTwoPlayersWindow);
        if (TowPlayersWindow::instance != nullptr)
            TowPlayersWindow::instance->Show(winner == Role::Black ? 1 : 0);
        return;
    }

    // A game against the computer that has ended is not offered by Continue again: played
    // a second time from its last saved turn, its result would count twice.
    if (GamePlayController* screen = component<GamePlayController>()) screen->dropSavedGame();

    // The person won: the time in milliseconds of whole seconds, a new best time when it is
    // strictly faster than the level's record.
    if (winner == Role::Black) {
        GameInfo& info = GameController::Instance().MyGameInfo();
        const std::int32_t currentTime = wholeSeconds(gameTime) * 1000;
        std::int32_t bestTime = getBestTime(info, GameMode);
        if (currentTime < bestTime) {
            saveBestTime(info, GameMode, currentTime);
            bestTime = currentTime;
        }
        openWindow(kWinWindow);
        if (WinController::instance != nullptr)
            WinController::instance->show(bestTime, currentTime);
        return;
    }

    // The computer won: an interstitial, then the lose window.
    if (AdManager::instance != nullptr) AdManager::instance->ShowInt();
    openWindow(kLoseWindow);
    if (LoseWindow::instance != nullptr) LoseWindow::instance->show();
}

std::int32_t GameManager::getBestTime(const GameInfo& info, GameModeType mode) {
    switch (mode) {
        case GameModeType::EASY:
            return info.BestTimeEasy();
        case GameModeType::MEDIUM:
            return info.BestTimeMedium();
        case GameModeType::HARD:
            return info.BestTimeHard();
        case GameModeType::EXPERT:
            return info.BestTimeExpert();
        default:
            return GameInfo::NO_BEST_TIME;
    }
}

void GameManager::saveBestTime(GameInfo& info, GameModeType mode, std::int32_t milliseconds) {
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
        default:
            return;
    }
    info.SaveData();
}

void GameManager::StoreSnapshot(const CheckersLogic& logic, int moveRed, int moveBlack) {
    if (GamePlayController* screen = component<GamePlayController>())
        screen->StoreSnapShot(logic, moveRed, moveBlack);
}

void GameManager::UpdateMoveCountVisually(int player, int ai) {
    if (GamePlayController* screen = component<GamePlayController>())
        screen->UpdateMoveCountVisually(player, ai);
}

void GameManager::UpdatePieceCountVisually(int player, int ai) {
    if (GamePlayController* screen = component<GamePlayController>())
        screen->UpdatePiecestVisually(player, ai);
}

void GameManager::UpdateCurrentTurnVisually(bool player, bool /*AI*/) {
    if (GamePlayController* screen = component<GamePlayController>())
        screen->UpdateCurrentTurnVisually(player, false);
}

void GameManager::setBoardActive(bool active) {
    if (platform::SceneObject* board = myBoard.get()) board->setActive(active);
}

void GameManager::AdjustBoard() {
    platform::SceneObject* board = myBoard.get();
    if (board == nullptr) return;
    board->transform().setPosition(boardPosition);
    board->transform().setRotation(platform::Quat::fromEuler(boardRoration));
    board->transform().setLocalScale(boardScale);
    board->setActive(true);
}

void GameManager::ResetBoardTransform() {
    platform::SceneObject* board = myBoard.get();
    if (board == nullptr) return;
    board->transform().setPosition(resetBoardPosition);
    board->transform().setRotation(resetBoardRotation);
    board->transform().setLocalScale(resetBoardLocalScale);
}

void GameManager::StoreOriginalBoardPosition() {
    const platform::SceneObject* board = myBoard.get();
    if (board == nullptr) return;
    resetBoardPosition = board->transform().position();
    resetBoardRotation = board->transform().rotation();
    resetBoardLocalScale = board->transform().localScale();
}

void GameManager::Undo() {
    if (CheckerBoard* board = checkerBoard.get()) board->Undo();
}

void GameManager::changeSkin(platform::PictureRef player, platform::PictureRef enemy) {
    if (CheckerBoard* board = checkerBoard.get())
        board->UpdatePieceSkin(std::move(player), std::move(enemy));
}

void GameManager::Reset() {
    if (platform::SceneObject* board = myBoard.get()) board->destroy();
}

void GameManager::setControllerTimeUi(platform::UiLabel* label) {
    controllerTimeTxt = label;
}
