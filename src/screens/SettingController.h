#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Translation.h"
#include "persistence/GameTypes.h"
#include "platform/core/Handle.h"
#include "platform/media/Picture.h"
#include "platform/time/TweenHandle.h"
#include "shell/GameSceneBase.h"

namespace platform {
class SceneObject;
class UiDropDown;
class UiImage;
class UiScrollView;
class UiToggle;
}  // namespace platform
class GameController;
class GameManager;
class GamePlayController;
class NoticeLine;
class PrivacyPage;
class StatisticsPage;

// The settings screen, laid over the main menu or over a paused game: who moves first, the
// rule family and its options, the board size, hints and the other aids to play, sound and
// the skins. Its rule, option
// and toggle controls keep their own screen keys as they change; closing the screen copies
// every control into the settings record, saves it and tells the screens below whether the
// game must restart. The board and background pictures act at once: the picture windows and
// the board skin list make one choice, which every screen shows.
class SettingController : public GameSceneBase {
public:
    // Where the privacy page's "Read online" leads unless the layout gives another address.
    static constexpr const char* kDefaultPrivacyAddress = "https://checkers.example.com/privacy";
    // What the screen says when that page cannot be opened.
    static constexpr const char* kWebPageFailed =
        checkers::trMark("The web page cannot be opened here.");
    // The scene that lies below when the screen is opened over a game.
    static constexpr const char* kGameSceneName = "GameScene";
    // Seconds the picture windows take to close, and to grow in.
    static constexpr float kWindowCloseSeconds = 0.2f;
    static constexpr float kWindowOpenSeconds = 0.5f;
    // Seconds the picture lists take to slide to a chosen picture.
    static constexpr float kSlideSeconds = 0.5f;

    // Who moves first: "First", "Second".
    platform::Handle<platform::UiDropDown> playAsDrop;
    // Board size; the layout gives the options "6x6", "8x8", "10x10".
    platform::Handle<platform::UiDropDown> boardSizeDrop;
    // Rule family: "American Standard", "International", "Custom Rules".
    platform::Handle<platform::UiDropDown> ruleDrop;
    // Capture obligation.
    platform::Handle<platform::UiDropDown> captureDrop;
    // King movement.
    platform::Handle<platform::UiDropDown> kingDrop;
    // Board skin, the player's pieces, the opponent's pieces.
    platform::Handle<platform::UiDropDown> skinBoardDrop;
    platform::Handle<platform::UiDropDown> skinPlayerDrop;
    platform::Handle<platform::UiDropDown> skinEnemyDrop;
    // The language: the system's (index 0), then checkers::kLanguages in order.
    platform::Handle<platform::UiDropDown> languageDrop;
    // Men may capture backwards: the game's backward-capture switch, shown here and (over a
    // game) by BackwardSwitcher.
    platform::Handle<platform::UiToggle> menCapture;
    // Move hints.
    platform::Handle<platform::UiToggle> showHint;
    // A capture by a king must be taken first.
    platform::Handle<platform::UiToggle> kingPriority;
    // On means all sound muted.
    platform::Handle<platform::UiToggle> sound;
    // Say in a line why a press on the board is refused (on unless switched off).
    platform::Handle<platform::UiToggle> showWhyNot;
    // Mark the squares of the last turn played (on unless switched off).
    platform::Handle<platform::UiToggle> showLastMove;
    // Flat black-and-white board squares in place of the skin (off unless switched on).
    platform::Handle<platform::UiToggle> highContrastBoard;
    // The background picture in use, handed on when the screen closes (and kept as the
    // record's SkinId): the one the screen opened with, or the one picked since.
    std::int32_t skinIndex = 0;
    // The running game must restart when the screen closes (the board size changed).
    bool shouldRestartGame = false;
    // True while a rule-family preset sets the options.
    bool isRuleSelect = false;

    // The board picture window, its panel (scaled in and out), one item per board picture
    // in index order laid out along x, the selection marker and the items' scroll view.
    platform::Handle<platform::SceneObject> boardsWindow;
    platform::Handle<platform::SceneObject> boardsWindowPopup;
    std::vector<platform::Handle<platform::SceneObject>> boards;
    platform::Handle<platform::SceneObject> selectedBoard;
    platform::Handle<platform::UiScrollView> boardscroll;
    // The same for the background pictures.
    platform::Handle<platform::SceneObject> BgWindow;
    platform::Handle<platform::SceneObject> BgWindowPopup;
    std::vector<platform::Handle<platform::SceneObject>> Bgs;
    platform::Handle<platform::SceneObject> selectedBg;
    platform::Handle<platform::UiScrollView> Bgscroll;

    // The backward-capture switch and its two pictures: [0] on, [1] off.
    platform::Handle<platform::UiImage> BackwardSwitcher;
    std::array<platform::PictureRef, 2> OnOff;
    // The row that holds the switch and its caption, hidden when no game lies below (the
    // switch's own object when the layout gives none).
    platform::Handle<platform::SceneObject> BackwardRow;
    // The privacy statement's online version.
    std::string privacyAddress = kDefaultPrivacyAddress;
    // The privacy statement's page over the screen, and the line that says on the screen
    // what a button could not do; set by the layout.
    platform::Handle<PrivacyPage> privacyPage;
    platform::Handle<NoticeLine> notice;
    // The statistics page over the screen; set by the layout.
    platform::Handle<StatisticsPage> statisticsPage;

    // What the screen acts on, set by its builder: the application controller (the record,
    // the pictures, the way between screens; never null) and, when the screen lies over a
    // game, that game's session manager and gameplay screen (empty over the main menu).
    GameController* app = nullptr;
    platform::Handle<GameManager> session;
    platform::Handle<GamePlayController> game;

    ~SettingController() override;

    // Fills the lists and toggles and attaches the handlers code owns: the rule controls show
    // the rules the game plays (the record's options and the backward-capture switch), the
    // others their screen keys (a key never written yet stands for the record's value).
    void initValues();
    // Shows the backward-capture switch's state when a game lies below, else hides it.
    void loadSettings();

    // The controls' handlers.
    void OnPlayAsValueChange();
    void OnBoardSizeValueChange();
    void OnRuleValueChange();
    void OnCaptureValueChange();
    void OnKingValueChange();
    void onSelectToogleMen();
    void onKingCapturePriorityToggle();
    void onSelectToogleShowHint();
    void onSelectToogleSound();
    // The three switches of our own: each keeps its key; the board's look shows at once on
    // a game below.
    void onWhyNotToggle();
    void onLastMoveToggle();
    void onHighContrastToggle();
    // Keeps the language chosen and speaks it at once: every label of the open screens
    // shows its text in it from the next frame.
    void onLanguageChange();
    void onDropdownClick();
    void setCaptureBackward();
    // Closes the screen: the controls go into the settings record, the layer unloads and
    // the screens below hear whether the game restarts.
    void onResumGame();
    void OnDisableTopLayoutPressed() override;
    // Leave for the stage screen (the main menu in two-player mode) or the main menu,
    // without keeping the controls in the settings record.
    void onStageClick();
    void onTitleClick();
    // The privacy button: the statement's page over the screen (its close button and the
    // back key close it again).
    void showPrivacy();
    // The statistics button: the statistics page over the screen (its close button and the
    // back key close it again).
    void showStatistics();
    // The page's "Read online": the statement in the browser, or a line on the screen when
    // it cannot be opened.
    void openPrivacyOnline();

    // Rule validation after an option changed by hand: stores the options and shows (and
    // stores) the family they match.
    void OnValidateRule();
    // Copies the controls into the settings record and saves it.
    void finalizeSetting();

    // The family whose preset a set of options is; Custom Rules for any other.
    static GameRuleType RuleFamilyOf(GameCaptureType capture, GameKingType king,
                                     bool kingPriorityOn, bool menCaptureOn);

    // The picture windows and the skin lists.
    void showBoardsWindow();
    void selectBoard(int board);
    void showBgWindow();
    void selectBg(int bg);
    void onSkinBoardChange();
    void onSkinPlayerChange();
    void onSkinEnemyChange();
    void selectSkinBg();
    void selectSkinBoard();

protected:
    void beforeFirstFrame() override;
    void whenDestroyed() override;

private:
    struct PictureWindow;
    PictureWindow boardWindow();
    PictureWindow bgWindow();
    void toggleWindow(const PictureWindow& window);
    void choosePicture(const PictureWindow& window, int index);
    // After a piece list changed: moves `other` off the index `changed` holds.
    static void keepPiecesApart(platform::UiDropDown* changed, platform::UiDropDown* other);
    void attachRuleHandler();
    // Backward captures by men on or off: stored, shown by the switch, and played at once by
    // a game below.
    void applyBackwardCapture(bool on);
    void playClick();

    bool registered_ = false;
    bool closed_ = false;
    // The running scale of each picture window's panel, and the slide of its list.
    platform::TweenHandle boardTween_;
    platform::TweenHandle bgTween_;
    platform::TweenHandle boardSlide_;
    platform::TweenHandle bgSlide_;
};
