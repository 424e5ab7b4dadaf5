#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/GameTypes.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/media/Picture.h"
#include "platform/objects/Component.h"
#include "rules/CheckersLogic.h"
#include "rules/Role.h"
#include "rules/RuleSet.h"
#include "session/GameSession.h"
#include "session/GameWindowsHost.h"

namespace platform {
class Camera;
class HitArea2D;
class SceneObject;
class UiLabel;
}  // namespace platform
class CheckerBoard;
class GameInfo;
class StagePlay;

// The game session manager of the gameplay scene: turns the settings into rules, creates
// the board of every game and fits it and the camera to the screen, hears the board's
// events, asks about a draw and opens the window that closes a game. The state of the game
// itself (the clock, the snapshot, the game file's record, what its end changes) it keeps in
// its GameSession, passing the board's events on to it. The windows it opens know it as
// their GameWindowsHost, handed to them from its first frame on.
class GameManager : public platform::Component, public GameWindowsHost {
    // The state of the game being played; the clock's fields below are its own.
    GameSession session_;

public:
    using Role = Assets::Script::Role;

    // Where the end-of-game and new-game windows are in Window.
    static constexpr std::size_t kWinWindow = 0;
    static constexpr std::size_t kLoseWindow = 1;
    static constexpr std::size_t kTwoPlayersWindow = 2;
    static constexpr std::size_t kNewGameWindow = 3;
    // The board sizes of the board-size setting's three choices.
    static constexpr std::int32_t kBoardSizes[] = {6, 8, 10};

    // The live instance, set when the component is created.
    static GameManager* instnace;

    // Object template of the board (CheckerBoard, a 2D hit area and the Border renderer).
    std::string boardTemplate;
    // Display position of the board.
    platform::Vec3 boardPosition;
    // Display rotation of the board, Euler angles in degrees.
    platform::Vec3 boardRoration;
    // Display scale of the board.
    platform::Vec3 boardScale{1, 1, 1};
    // The windows' objects: win, lose, two players, new game (see kWinWindow ...).
    std::vector<platform::Handle<platform::SceneObject>> Window;
    // The orthographic camera that shows the board; the main camera when none is set.
    platform::Handle<platform::Camera> cam;
    // Parent of the message box.
    platform::Handle<platform::SceneObject> cMain;
    // n, the size of the board of every game; follows the board-size setting (LoadSetting).
    std::int32_t BoardSize = 8;
    // Mode of the current game.
    GameModeType GameMode = GameModeType::EASY;
    // Black when the person opens, White when the computer opens.
    Role PlayAs = Role::Black;
    // The rule flags, reused from game to game.
    Assets::Script::RuleSet Rules;
    // The current board.
    platform::Handle<CheckerBoard> checkerBoard;
    // The current board's hit area.
    platform::Handle<platform::HitArea2D> boardBoxCollider;
    // The gameplay screen's clock label.
    platform::Handle<platform::UiLabel> controllerTimeTxt;
    // The stage's play on this screen (set by the scene): while it plays a stage, the
    // board's events go to it and nothing is saved or recorded as the level's game.
    platform::Handle<StagePlay> stagePlay;
    // Playing time of the current game, seconds (the session's clock).
    float& gameTime = session_.gameTime;
    // The clock may run (false while paused and after the end).
    bool& isPlaying = session_.isPlaying;
    // The person has made the first selection of the game.
    bool& gameStarted = session_.gameStarted;
    // The current board object.
    platform::Handle<platform::SceneObject> myBoard;
    // The board's placement remembered before its views were placed.
    platform::Vec3 resetBoardPosition;
    platform::Quat resetBoardRotation;
    platform::Vec3 resetBoardLocalScale{1, 1, 1};

    ~GameManager() override;

    // The state of the game being played.
    GameSession& session() { return session_; }
    const GameSession& session() const { return session_; }

    // Mode, rules, opening side and board size of the next game from the settings.
    void LoadSetting(const GameInfo& info);
    // The rules from the settings, applied to the running game.
    void ApplyNewRules(const GameInfo& info);
    // Rules applied to the running game; nothing without a board.
    void ApplyNewRules();
    // Creates and starts a board: from `snapshot` (a saved game and its counters and clock)
    // or, when it is null, a new game.
    void GenerateBoard(std::unique_ptr<Assets::Script::CheckersLogic> snapshot, int moveRed,
                       int moveBlack, float savedGameTime);
    // Makes `board` the current board and hears its events: its reports come here (and
    // through here to the gameplay screen and the session), its placement is kept here. A
    // manager gone before its board is heard no more.
    void ConnectBoard(CheckerBoard& board);
    // Replaces the board with a new game under the current settings; the clock goes to 0,
    // and the session forgets the last game's snapshot.
    void RegenBoard() override;
    // Replaces the board with a stage's game from `start`, the person to move, under the
    // mode, board size and rules set; the clock goes to 0 and no snapshot is kept.
    void GenerateStageBoard(std::unique_ptr<Assets::Script::CheckersLogic> start);
    // The stage's play while it plays a stage; null otherwise.
    StagePlay* playingStage() const;
    // Appends the running game to games.pdn as unfinished ("*") when at least one turn was
    // played and it has not ended (an ended game was written when it ended).
    void RecordUnfinishedGame();
    // Fits the camera so that its visible width is exactly `size` units.
    void UpdateCamera(int size);

    // Stops the clock and the board.
    void pauseGame();
    // Starts them again and takes up the hint setting.
    void unpauseGame();

    // The board's events. The end of a game and the snapshot go to the session; the
    // reports go to the screen beside the manager (GameDisplay).
    void EndGame(Role winner);
    void SuggestDrawGame();
    // Whether the person may resign now: a game against the computer that goes on, with a
    // turn played since it started or was continued (a game with none has no record).
    bool CanResign() const;
    // The person gives up the game against the computer: it ends as the computer's win, as
    // if the board had ended it (recorded, its saved game gone, the lose window).
    void Resign();
    void GameStarted();
    void StoreSnapshot(const Assets::Script::CheckersLogic& logic, int moveRed, int moveBlack);
    void UpdateMoveCountVisually(int player, int ai);
    void UpdatePieceCountVisually(int player, int ai);
    void UpdateCurrentTurnVisually(bool player, bool AI);

    // Shows or hides the board object.
    void setBoardActive(bool active) override;
    // Opens the new-game window (its object in Window, then NewGameWindow's Show).
    void openNewGameWindow() override;
    // A new game in the mode now set, and the screen beside the manager (GameDisplay) shows
    // that mode's headers.
    void startChosenGame() override;
    // Puts the board on its display placement and shows it.
    void AdjustBoard();
    // Puts the board back on the placement remembered by StoreOriginalBoardPosition.
    void ResetBoardTransform();
    // Remembers the board's current world position, rotation and local scale.
    void StoreOriginalBoardPosition();
    // Takes back the last pair of turns.
    void Undo();
    // Playing time of the current game, seconds.
    float GameTime() const override { return session_.gameTime; }
    // New pictures for the red and the black pieces.
    void changeSkin(platform::PictureRef player, platform::PictureRef enemy);
    // Destroys the board object.
    void Reset();
    // Attaches the clock label.
    void setControllerTimeUi(platform::UiLabel* label);

    // The clock as the label shows it (GameSession::FormatTime).
    static std::string FormatTime(float seconds) { return GameSession::FormatTime(seconds); }
    // The stored best time of `mode` in milliseconds; NO_BEST_TIME for two players.
    static std::int32_t getBestTime(const GameInfo& info, GameModeType mode) {
        return GameSession::getBestTime(info, mode);
    }
    // Stores a best time for `mode` (nothing for two players) and saves the settings.
    static void saveBestTime(GameInfo& info, GameModeType mode, std::int32_t milliseconds) {
        GameSession::saveBestTime(info, mode, milliseconds);
    }

protected:
    void whenCreated() override;
    void beforeFirstFrame() override;
    void everyFrame() override;

private:
    // The one mapping from the settings to Rules, for a new game and for a resumed one.
    void mapRules(const GameInfo& info);
    // Runs the clock and writes its label.
    void updateTimeCount();
    // The window object at `index`, activated; null when the scene has none there.
    platform::SceneObject* openWindow(std::size_t index);
    // Hands this manager to the windows it opens (their instances), as their host.
    void hostWindows();
};
