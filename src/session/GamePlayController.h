#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Translation.h"
#include "persistence/GameProgressUtils.h"
#include "platform/core/Colour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/media/Picture.h"
#include "rules/CheckersLogic.h"
#include "session/GameDisplay.h"
#include "shell/GameDataManager.h"
#include "shell/GameSceneBase.h"
#include "shell/IMessageEventPauseGamePlay.h"

namespace platform {
class FadeGroup;
class ImageRenderer;
class SceneObject;
class UiImage;
class UiLabel;
}  // namespace platform
class GameManager;
class NoticeLine;

// The controller of the game scene: starts or continues the game of the chosen mode, shows
// the two sides' headers with their move and piece counts, the difficulty badge and the
// turn marker, sets the scene's pictures, and answers the screen's buttons and the back key.
// The game's state (its clock, its snapshot and saved file, its record) is the session
// manager's GameSession: the screen shows it and forwards the player's commands to it.
class GamePlayController : public GameSceneBase,
                           public MessageEvent::IMessageEventPauseGamePlay,
                           public GameDisplay {
public:
    // The latest snapshot of the game against the computer, as the session keeps it
    // (GameSession::snapshot), read here under the screen's name for it; none without a
    // session manager.
    class SnapshotView {
    public:
        explicit SnapshotView(const GamePlayController& screen) : screen(screen) {}
        bool has_value() const { return get() != nullptr; }
        explicit operator bool() const { return has_value(); }
        const GameProgressUtils::GameSnapshot& operator*() const { return *get(); }
        const GameProgressUtils::GameSnapshot* operator->() const { return get(); }
        // Forgets it.
        void reset();

    private:
        const GameProgressUtils::GameSnapshot* get() const;
        const GamePlayController& screen;
    };

    // Texts of the headers and counts.
    static constexpr const char* kPlayerOne = checkers::trMark("Player : 1");
    static constexpr const char* kPlayerTwo = checkers::trMark("Player : 2");
    static constexpr const char* kMovePrefix = "Move: ";
    static constexpr const char* kPiecesPrefix = "Pieces: ";
    // The store page's path and the query key of the package identifier.
    static constexpr const char* kStorePagePath = "/store/apps/details?id=";
    static constexpr const char* kDefaultStoreAddress = "https://play.google.com";
    static constexpr const char* kDefaultPackageIdentifier = "com.checkers.draughts";
    // What the screen says when the store page cannot be opened.
    static constexpr const char* kStorePageFailed =
        checkers::trMark("The store page cannot be opened here.");
    // The resign question, and what the button says when there is nothing to give up yet.
    static constexpr const char* kResignTitle = checkers::trMark("Resign?");
    static constexpr const char* kResignQuestion =
        checkers::trMark("Give up this game? It counts as a loss.");
    static constexpr const char* kNothingToResign =
        checkers::trMark("Play a turn before you resign.");
    // Seconds the turn marker waits at a game's first report, so the layout has settled.
    static constexpr float kFirstTurnDelay = 0.1f;

    // The live screen; null while no game scene is open.
    static GamePlayController* instance;

    // Cleared when the screen pauses the game; nothing reads it.
    bool isPlaying = true;
    // The session manager on the same object, found before the first frame.
    platform::Handle<GameManager> gameManager;
    // The screen's pages; showPage makes one visible.
    std::vector<platform::Handle<platform::FadeGroup>> Page;
    // The background picture and its choices (indexed by the "Bg" key).
    platform::Handle<platform::ImageRenderer> Bg;
    std::vector<platform::PictureRef> bgSprites;
    // The board picture under the pieces and its choices (indexed by the "Board" key).
    platform::Handle<platform::ImageRenderer> Board;
    std::vector<platform::PictureRef> BoardSprites;
    // Previews on the settings page: [0] the board picture, [1] the background.
    std::vector<platform::Handle<platform::UiImage>> settingsImage;
    // The person's (or player one's) side.
    platform::Handle<platform::UiLabel> PlayerHeader;
    platform::Handle<platform::UiLabel> MoveCountPlayer;
    platform::Handle<platform::UiLabel> PieceCountPlayer;
    // The clock label, written by the session manager.
    platform::Handle<platform::UiLabel> timeTxt;
    // The opponent's side.
    platform::Handle<platform::UiLabel> AIHeader;
    // The resign button, hidden in two-player games.
    platform::Handle<platform::SceneObject> resignButton;
    // The difficulty badge, hidden in two-player games, its picture and its text.
    platform::Handle<platform::SceneObject> AiMode;
    platform::Handle<platform::UiImage> AiModeImg;
    platform::Handle<platform::UiLabel> AiModeTxt;
    // The badge's pictures: one for the four levels, its own for Master.
    static constexpr const char* kBadgePicture = "UI/Hud_Badge";
    static constexpr const char* kMasterBadgePicture = "UI/Hud_Badge_Master";
    platform::Handle<platform::UiLabel> MoveCountAI;
    platform::Handle<platform::UiLabel> PieceCountAi;
    // The turn marker.
    platform::Handle<platform::UiImage> TurnImg;
    // The cards the two headers stand on: the marker goes to the middle of the card of the
    // side to move (to the header itself when the scene gives no cards).
    platform::Handle<platform::SceneObject> PlayerCard;
    platform::Handle<platform::SceneObject> AICard;
    // Full-screen cover that fades out when the screen starts.
    platform::Handle<platform::UiImage> Fade;
    // The world point under the screen's centre.
    platform::Vec3 pos;
    // Until the first delayed marker update has run.
    bool firstTime = true;
    // Not used by the screen's logic.
    platform::Handle<platform::SceneObject> topUi;
    // The latest snapshot of the game against the computer.
    SnapshotView snapshot{*this};
    // Not used by the screen's logic.
    const GameDataManager* Data = nullptr;
    // Turn-marker counter of two-player games, 1 or 2.
    std::int32_t playerTurn = 1;
    // Where the "RateBtn" command's store page is: the store's address and the game's
    // package identifier.
    std::string storeAddress = kDefaultStoreAddress;
    std::string packageIdentifier = kDefaultPackageIdentifier;
    // The line that says on the screen what a button could not do; set by the scene.
    platform::Handle<NoticeLine> notice;
    // The help page over the game ("How to Play"): its object, and how to fill and open it
    // and how to close it; set by the scene.
    platform::Handle<platform::SceneObject> helpPage;
    std::function<void()> openHelpPage;
    std::function<void()> closeHelpPage;

    ~GamePlayController() override;

    // Sets up the board for the current mode: the saved game when it fits, else a new one.
    void StartGame();
    // Headers and badge after the new-game window changed the mode: "Player : 1" and
    // "Player : 2" without a badge for two players, else the layout's headers for the person
    // and the computer and the badge with the level's name.
    void startNewGame() override;
    // Forgets the snapshot and starts a new game.
    void regenBoard();
    // The game against the computer on the board is over: its saved game goes
    // (GameSession::dropSavedGame).
    void dropSavedGame();

    // Pictures of the background and of the board; an index that names no picture shows
    // picture 0. While the high-contrast board is switched on, the board shows its flat
    // squares of the current size whatever the index.
    void setBg(int bg);
    void setBoard(int board);
    // Scales the background to the screen.
    void stretchBg();

    // The board's reports, through the session manager.
    void UpdateMoveCountVisually(int PlayerMoveCount, int AIMoveCount) override;
    void UpdatePiecestVisually(int player, int ai) override;
    void UpdateCurrentTurnVisually(bool player, bool ai) override;
    // Whether the marker shows the player's side (the person, or player one) to move, else
    // the opponent's; the scene lights that side's card.
    bool PlayerSideShownToMove() const { return playerShownToMove; }
    void SetPlayerInfoColor(platform::Colour color);
    void SetAiInfoColor(platform::Colour color);

    // Keeps the position at the start of the person's turn and saves it
    // (GameSession::StoreSnapshot).
    void StoreSnapShot(const Assets::Script::CheckersLogic& logic, int moveRed, int moveBlack);
    // Saves the kept snapshot (games against the computer only;
    // GameSession::storeSnapshotToFile).
    void storeSnapshotToFile();

    // The screen's buttons.
    void gameBtn(const std::string& btn);
    void showPage(int page);
    void onePayerUndoClick();
    void twoPayerUndoClick();
    void onePayerSettingClick();
    void onPause();
    // The resign button: asks first, then the game against the computer ends as a loss
    // (GameManager::Resign); "No" lets the game go on.
    void onResign();
    void showResultDialog();
    // Saves the game, records it when unfinished, and goes to the menu through the loading
    // screen; once only: a press of the back key while that screen loads does nothing more.
    void onHome();
    // H: the help page over the game, the game paused until the page is closed (its close
    // button or the back key), then going on as it was.
    void onHelp();
    // Whether the help page is open over the game.
    bool HelpShown() const;

    void OnBackButtonPressed() override;
    // H, and the game going on again once the help page it opened is closed.
    void UpdateState() override;

    // The game notifications of the message bus.
    void onResumeGamePlay(bool shouldRestartGame) override;
    void onSkinChange(std::int32_t skinIndex) override;
    void onPlayAgainPlay() override;
    void onPlayNextStagePlay() override;
    void onGoToHome() override;

protected:
    void whenCreated() override;
    void beforeFirstFrame() override;
    void whenDestroyed() override;

private:
    // Shows the side of `header` to move: the marker goes to the middle of its card.
    void moveMarkerTo(const platform::UiLabel* header);
    // Plays the stage the stage screen chose, if any: false (a game of the level starts)
    // without one or when the catalogue has no such stage.
    bool startChosenStage();
    // The turn marker's back-and-forth, started once.
    void startTurnMarker();
    // In two-player games the marker follows the side to move.
    void markSideToMove();
    // The picture `index` of `list`, picture 0 (logged once) when it names none.
    platform::PictureRef pictureAt(const std::vector<platform::PictureRef>& list, int index,
                                   const char* what, bool& reported);
    void playClick();
    // The headers and the badge of a game in `mode`.
    void showSides(GameModeType mode);
    // Says `line` on the screen for a moment.
    void tell(const std::string& line);

    // The headers of a game against the computer (the person's, the computer's), as the
    // layout gave them.
    std::optional<std::pair<std::string, std::string>> computerGameHeaders;
    // The side the marker shows to move: the player's until the first report.
    bool playerShownToMove = true;
    // The help page paused a running game: closing it lets the game go on.
    bool pausedForHelp = false;
    // The turn marker's back-and-forth has been started.
    bool markerTurning = false;
    // The way home has begun (the menu is loading).
    bool leaving = false;
    bool registered = false;
    bool reportedBg = false;
    bool reportedBoard = false;
};
