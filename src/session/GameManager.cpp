#include "session/GameManager.h"

#include <iterator>
#include <utility>

#include "base/Translation.h"
#include "board/CheckerBoard.h"
#include "persistence/GameInfo.h"
#include "persistence/GameTypes.h"
#include "persistence/PrefsKeys.h"
#include "persistence/SettingsRules.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiLabel.h"
#include "platform/view/Camera.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/ImageRenderer.h"
#include "session/GameDisplay.h"
#include "session/LoseWindow.h"
#include "session/MsgBox.h"
#include "session/NewGameWindow.h"
#include "session/StagePlay.h"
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
    session_.attach(world().services(), world().log());
}

void GameManager::beforeFirstFrame() {
    // The windows are made with the scene, before the manager's first frame; their buttons
    // reach the game through it from now on.
    hostWindows();
    ApplyNewRules();
}

void GameManager::everyFrame() {
    updateTimeCount();
}

// Fills only this manager's fields and touches no board, so it must run before GenerateBoard,
// which hands them on.
void GameManager::LoadSetting(const GameInfo& info) {
    GameMode = info.CurrentMode();
    mapRules(info);
    PlayAs = world().prefs().getInt(PrefsKeys::playAsDrop, 0) == 0 ? Role::Black : Role::White;
    // The board-size setting names one of three sizes; anything else keeps the scene's.
    const auto choice = static_cast<std::int32_t>(info.CurrentBoardSize());
    // Setting 0, 1 or 2 gives size 6, 8 or 10; the check also keeps a negative or too large value
    // from indexing outside the table.
    if (choice >= 0 && choice < static_cast<std::int32_t>(std::size(kBoardSizes)))
        BoardSize = kBoardSizes[choice];
}

void GameManager::ApplyNewRules(const GameInfo& info) {
    mapRules(info);
    ApplyNewRules();
}

StagePlay* GameManager::playingStage() const {
    StagePlay* stage = stagePlay.get();
    return stage != nullptr && stage->running() ? stage : nullptr;
}

void GameManager::RecordUnfinishedGame() {
    // A stage is no game of the level: the game file does not hold it.
    if (playingStage() != nullptr) return;
    const CheckerBoard* board = checkerBoard.get();
    session_.RecordUnfinishedGame(board != nullptr ? board->logic.get() : nullptr);
}

void GameManager::mapRules(const GameInfo& info) {
    // A stage keeps the rules it is set under, whatever the settings say.
    if (playingStage() != nullptr) return;
    // The same reading of the settings as the settings screen and the help page make.
    Rules = RuleFamilies::RulesOf(info, world().prefs());
}

void GameManager::ApplyNewRules() {
    if (CheckerBoard* board = checkerBoard.get()) board->ApplyNewRules(Rules);
}

void GameManager::GenerateBoard(std::unique_ptr<CheckersLogic> snapshot, int moveRed, int moveBlack,
                                float savedGameTime) {
    session_.begin(GameMode, snapshot.get(), savedGameTime);

    // A new board object from the template, at the template's own transform, as a root.
    platform::SceneObject* board = world().templates().create(boardTemplate);
    if (board == nullptr) return;
    myBoard = board;
    CheckerBoard* cb = board->component<CheckerBoard>();
    if (cb == nullptr) return;

    ConnectBoard(*cb);
    const GameInfo& info = GameController::Instance().MyGameInfo();
    cb->Set(GameMode, Rules, PlayAs, std::move(snapshot), moveRed, moveBlack);
    cb->showHint = info.ShowHint() == 1;

    // The frame and the hit area are twice as wide as the grid; the template's own scales
    // make up for it.
    boardBoxCollider = board->component<platform::HitArea2D>();
    const auto n = static_cast<float>(BoardSize);
    if (platform::ImageRenderer* border = cb->Border.get())
        border->setDrawingSize({0.1f + 2 * n, 0.1f + n});
    if (platform::HitArea2D* area = boardBoxCollider.get()) area->setSize({2 * n, n});

    // The first turn starts in here and reports at once.
    cb->boardSize = BoardSize;
    cb->GenerateBoard();

    // The camera shows the board's whole width; the clock waits for the first selection; the
    // board goes to its display placement.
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
    // The orthographic size is half the visible height. With size 8 and aspect 0.5 it becomes 8 /
    // 0.5 * 0.5 = 8, so 16 units are visible in height and 16 * 0.5 = 8 in width. A narrower
    // screen therefore sees more height and the same width.
    camera->setOrthographicSize(static_cast<float>(size) / camera->aspect() * 0.5f);
}

void GameManager::GenerateStageBoard(std::unique_ptr<CheckersLogic> start) {
    session_.snapshot.reset();
    gameTime = 0;
    if (platform::SceneObject* board = myBoard.get()) board->destroy();
    myBoard.reset();
    checkerBoard.reset();
    GenerateBoard(std::move(start), 0, 0, 0);
}

void GameManager::RegenBoard() {
    RecordUnfinishedGame();
    // A new game of the level ends the stage played.
    if (StagePlay* stage = playingStage()) stage->stop();
    // The last game's snapshot is not the new game's: leaving before the new game's first
    // turn of the person must not save it again, with the new game's clock.
    session_.snapshot.reset();
    gameTime = 0;
    if (platform::SceneObject* board = myBoard.get()) board->destroy();
    myBoard.reset();
    checkerBoard.reset();
    LoadSetting(GameController::Instance().MyGameInfo());
    GenerateBoard(nullptr, 0, 0, 0);
}

void GameManager::updateTimeCount() {
    session_.tick(world().clock().deltaTime());
    if (platform::UiLabel* label = controllerTimeTxt.get()) label->setText(FormatTime(gameTime));
}

void GameManager::GameStarted() {
    gameStarted = true;
}

// Pauses are not counted here: after several calls a single unpauseGame lets the clock run again.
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
    if (StagePlay* stage = playingStage()) {
        stage->drawOffered();
        return;
    }
    pauseGame();
    const platform::Handle<GameManager> self(this);
    MsgBox::ShowDialogYesNo(
        cMain.get(), checkers::trMark("Draw Game?"),
        checkers::trMark("Do you want to start a new game?"),
        [self] {
            // The draw is taken and a new game begins: the game is recorded as drawn, and
            // Continue no longer offers it.
            GameManager* m = self.get();
            if (m == nullptr) return;
            const CheckerBoard* board = m->checkerBoard.get();
            m->session().EndDrawn(board != nullptr ? board->logic.get() : nullptr);
            m->RegenBoard();
        },
        [self] {
            if (GameManager* m = self.get()) m->unpauseGame();
        });
}

bool GameManager::CanResign() const {
    const CheckerBoard* board = checkerBoard.get();
    return GameMode != GameModeType::TWOPLAYER && board != nullptr && !session_.ended() &&
           session_.HasNewTurn(board->logic.get());
}

void GameManager::Resign() {
    if (!CanResign()) return;
    // The person plays the Black side: the computer's side wins. The markers of the turn
    // that will not be played go, so that the board looked at afterwards shows the end.
    EndGame(Role::White);
    if (CheckerBoard* board = checkerBoard.get()) {
        board->clearHint();
        board->clearErrorsHint();
    }
}

void GameManager::hostWindows() {
    const platform::Handle<GameWindowsHost> self(this, lifeToken());
    if (WinController::instance != nullptr) WinController::instance->host = self;
    if (LoseWindow::instance != nullptr) LoseWindow::instance->host = self;
    if (TowPlayersWindow::instance != nullptr) TowPlayersWindow::instance->host = self;
    if (NewGameWindow::instnace != nullptr) NewGameWindow::instnace->host = self;
}

platform::SceneObject* GameManager::openWindow(std::size_t index) {
    hostWindows();
    if (index >= Window.size()) return nullptr;
    platform::SceneObject* window = Window[index].get();
    if (window != nullptr) window->setActive(true);
    return window;
}

void GameManager::EndGame(Role winner) {
    // The clock and the board stop for good; the session records the game and what its
    // end changes, and a window says how it ended. A stage's end is the stage's alone.
    pauseGame();
    if (StagePlay* stage = playingStage()) {
        stage->gameEnded(winner);
        return;
    }
    const CheckerBoard* board = checkerBoard.get();
    const std::optional<GameSession::WinTimes> won =
        session_.EndGame(winner, board != nullptr ? board->logic.get() : nullptr,
                         GameController::Instance().MyGameInfo());

    // Two players: the window says who won.
    if (GameMode == GameModeType::TWOPLAYER) {
        openWindow(kTwoPlayersWindow);
        if (TowPlayersWindow::instance != nullptr)
            TowPlayersWindow::instance->Show(winner == Role::Black ? 1 : 0);
        return;
    }

    // The person won: the level's best time and this game's.
    if (won) {
        openWindow(kWinWindow);
        if (WinController::instance != nullptr)
            WinController::instance->show(won->bestTime, won->currentTime);
        return;
    }

    // The computer won: an interstitial, then the lose window.
    if (AdManager::instance != nullptr) AdManager::instance->ShowInt();
    openWindow(kLoseWindow);
    if (LoseWindow::instance != nullptr) LoseWindow::instance->show();
}

void GameManager::openNewGameWindow() {
    openWindow(kNewGameWindow);
    if (NewGameWindow::instnace != nullptr) NewGameWindow::instnace->Show();
}

void GameManager::startChosenGame() {
    RegenBoard();
    if (GameDisplay* screen = component<GameDisplay>()) screen->startNewGame();
}

void GameManager::StoreSnapshot(const CheckersLogic& logic, int moveRed, int moveBlack) {
    // A stage is saved nowhere; its play counts the turns taken back.
    if (StagePlay* stage = playingStage()) {
        stage->turnOpened(moveRed);
        return;
    }
    session_.StoreSnapshot(logic, moveRed, moveBlack);
}

void GameManager::UpdateMoveCountVisually(int player, int ai) {
    if (GameDisplay* screen = component<GameDisplay>()) screen->UpdateMoveCountVisually(player, ai);
}

void GameManager::UpdatePieceCountVisually(int player, int ai) {
    if (GameDisplay* screen = component<GameDisplay>()) screen->UpdatePiecestVisually(player, ai);
}

void GameManager::UpdateCurrentTurnVisually(bool player, bool /*AI*/) {
    // The computer is to move: the person's turn has been played, which may decide a stage.
    if (StagePlay* stage = playingStage(); stage != nullptr && !player) {
        if (const CheckerBoard* board = checkerBoard.get(); board != nullptr && board->logic)
            stage->personTurnPlayed(*board->logic);
    }
    if (GameDisplay* screen = component<GameDisplay>())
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

// Relies on an earlier StoreOriginalBoardPosition; without one the board goes to the default
// values of the reset fields. After a new board these still hold the placement that was last
// remembered.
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
