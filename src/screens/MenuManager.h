#pragma once

#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/objects/Component.h"

namespace platform {
class FadeGroup;
class SceneObject;
class UiImage;
class UiRect;
}  // namespace platform

class AdManager;
class GameController;
struct GameDataManager;

// The main menu's command dispatcher: the mode, New Game and Continue buttons all go
// through MenuBtns, which also keeps the Continue button shown from the first command on.
// It runs the menu's own New Game pop-up, its pages and the screen fade.
class MenuManager : public platform::Component {
public:
    // Seconds of the fades and scalings.
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr float kPageFadeSeconds = 0.3f;

    // The last one created; never cleared.
    static MenuManager* instance;

    // The full-screen cover: faded out when the menu starts, in before a game starts.
    platform::Handle<platform::UiImage> Fade;
    // The buttons inside the New Game pop-up, scaled in after its panel and out with it.
    std::vector<platform::Handle<platform::UiRect>> Buttons;
    // The Continue button.
    platform::Handle<platform::SceneObject> ContinuedBtn;
    // The New Game pop-up, shown or hidden as a whole.
    platform::Handle<platform::SceneObject> NewGameWindow;
    // The pop-up's panel, faded and scaled.
    platform::Handle<platform::FadeGroup> NewGameWindowPopup;
    // The menu's pages, one shown at a time.
    std::vector<platform::Handle<platform::FadeGroup>> Page;
    // Kept for the scene; nothing reads it.
    platform::Vec3 pos;
    // Kept for the scene; no menu operation reads it.
    const GameDataManager* Data = nullptr;
    // Set by the menu's builder: the application controller (never null) and the
    // advertising component of the whole run, which every command asks for an interstitial.
    GameController* app = nullptr;
    platform::Handle<AdManager> ads;

    // One of the menu's commands: "EASY" … "TWOPLAYER" start a game in that mode (closing
    // the pop-up first), "NewGame" opens or closes the pop-up, "Continued" continues the
    // saved game. Every call, an unknown command too, then requests an interstitial and
    // remembers the command.
    void MenuBtns(const std::string& btn);
    // Shows page `page` (fading it in) and hides every other one.
    void showPage(int page);
    // A mode or Continue was chosen: the menu is fading out to the game.
    bool leaving() const { return leavingForGame; }

protected:
    void whenCreated() override;
    void beforeFirstFrame() override;

private:
    // Opens the pop-up when it is hidden, closes it when it is shown.
    void toggleNewGame();
    // Fades the cover in, then opens the gameplay scene.
    void fadeOutToGame();
    // What every command ends with.
    void commonEnding(const std::string& btn);

    bool leavingForGame = false;
};
