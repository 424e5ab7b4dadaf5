#pragma once

#include <cstdint>

#include "persistence/GameTypes.h"
#include "platform/core/Handle.h"
#include "shell/GameSceneBase.h"
#include "shell/IMessageEventPauseGamePlay.h"

class GameController;
class HelpPage;
class StatisticsPage;

namespace platform {
class SceneObject;
}

// The main menu's screen controller: the menu's background picture, the back key, and the
// handlers of the mode, settings, help and exit buttons. It listens on the message bus so
// that the background follows a skin chosen on the settings screen.
class MainController : public GameSceneBase, public MessageEvent::IMessageEventPauseGamePlay {
public:
    ~MainController() override;

    // The menu's background: an object with a user-interface image or an image renderer.
    platform::Handle<platform::SceneObject> bg;
    // The application controller the menu works with: the mode chosen, the way to the other
    // screens, the background skin. Set by the menu's builder; never null.
    GameController* app = nullptr;

    // A game against the computer at one level, through the loading screen. Like the menu's
    // other mode buttons they write the mode as "GameType" (the game screen starts in the
    // mode named there, and Continue returns to it) and show Continue from then on.
    void onModeEasy();
    void onModeMedium();
    void onModeHard();
    void onModeExpert();
    void onModeMaster();
    // The click, then the gameplay screen in place of the menu, through the loading screen.
    void ChangeSceneGamePlay();
    // A two-player game, through the loading screen, written as "GameType" like the others;
    // no click.
    void onMode2Player();
    // The settings screen over the menu, then the click.
    void onSetting();
    // The click, then the help page over the menu.
    void onHelp();
    // The click, then the statistics page over the menu.
    void onStatistics();
    // Ends the application.
    void onExit();

    // The help page the help button opens; none on a menu built without it.
    platform::Handle<HelpPage> help;
    // The statistics page the statistics button opens; none on a menu built without it.
    platform::Handle<StatisticsPage> statistics;
    // The layer holding the menu's windows (the New Game pop-up, the level window, the help
    // page): while any of them shows, it has the keys rather than the menu.
    platform::Handle<platform::SceneObject> windows;

    // The back key on the menu itself: closes the help or the statistics page when one is
    // open, otherwise ends the application, then the click.
    void OnBackButtonPressed() override;

    // The settings screen closed with a skin chosen: the background follows it (the index
    // is not needed, the application controller knows the current picture).
    void onSkinChange(std::int32_t skinIndex) override;
    void onResumeGamePlay(bool) override {}
    void onPlayAgainPlay() override {}
    void onPlayNextStagePlay() override {}
    void onGoToHome() override {}

    // Shows the application controller's current background picture on `bg`.
    void setBackground();

    // The H key opens the help page whenever the menu is showing with nothing over it.
    void UpdateState() override;
    // Whether the menu itself takes the keys: no settings or stage screen over it, no scene
    // change under way, none of its windows open.
    bool hasTheKeys() const;

protected:
    void beforeFirstFrame() override;
    void whenDestroyed() override;

private:
    static void playClick();
    // The mode of the next game, as every mode button of the menu leaves it.
    void chooseMode(GameModeType mode);

    bool registered = false;
};
