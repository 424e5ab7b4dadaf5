#include "screens/MenuManager.h"

#include "persistence/GameTypes.h"
#include "persistence/PrefsKeys.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "shell/AdManager.h"
#include "shell/GameController.h"

MenuManager* MenuManager::instance = nullptr;

namespace {

// The scene the menu opens for a game, loaded directly (no loading screen).
constexpr const char* kGameScene = "GameScene";

bool isModeCommand(const std::string& btn) {
    return btn == "EASY" || btn == "MEDIUM" || btn == "HARD" || btn == "EXPERT" ||
           btn == "MASTER" || btn == "TWOPLAYER";
}

}  // namespace

void MenuManager::whenCreated() {
    instance = this;
}

void MenuManager::beforeFirstFrame() {
    platform::World& w = world();
    platform::PreferenceStore& prefs = w.prefs();
    // The menu comes out of black.
    if (platform::UiImage* cover = Fade.get()) w.tweens().fade(*cover, 0.0f, kFadeInSeconds);
    // The first run of all starts at Easy, with nothing to continue.
    if (prefs.getInt(PrefsKeys::FirstTime, 0) == 0) {
        prefs.setInt(PrefsKeys::FirstTime, 1);
        app->setCurrentMode(GameModeType::EASY);
        prefs.setInt(PrefsKeys::ContinuedBtn, 0);
    }
    // The continue button shows only while there is a saved game to continue.
    if (platform::SceneObject* button = ContinuedBtn.get())
        button->setActive(prefs.getInt(PrefsKeys::ContinuedBtn, 0) == 1);
}

void MenuManager::MenuBtns(const std::string& btn) {
    platform::PreferenceStore& prefs = world().prefs();
    if (isModeCommand(btn)) {
        prefs.setString(PrefsKeys::GameType, btn);
        // The pop-up's own command, common ending included: it closes the open pop-up.
        MenuBtns("NewGame");
        fadeOutToGame();
    } else if (btn == "NewGame") {
        toggleNewGame();
    } else if (btn == "Continued") {
        prefs.setInt(PrefsKeys::Continued, 1);
        fadeOutToGame();
    }
    commonEnding(btn);
}

void MenuManager::commonEnding(const std::string& btn) {
    // The pacing of the advertising component lets at most one interstitial through.
    if (AdManager* adverts = ads.get()) adverts->ShowInt();
    platform::PreferenceStore& prefs = world().prefs();
    prefs.setString(PrefsKeys::Mode, btn);
    prefs.setInt(PrefsKeys::ContinuedBtn, 1);
    // Committed now: the game chosen here saves itself as it is played, and a process
    // killed before it quits must still come back with Continue to that saved game.
    prefs.save();
}

void MenuManager::fadeOutToGame() {
    leavingForGame = true;
    platform::World& w = world();
    platform::UiImage* cover = Fade.get();
    if (cover == nullptr) {
        w.scenes().load(kGameScene);
        return;
    }
    platform::World* worldPtr = &w;
    w.tweens().fade(*cover, 1.0f, kFadeOutSeconds).whenCompleted([worldPtr] {
        worldPtr->scenes().load(kGameScene);
    });
}

void MenuManager::toggleNewGame() {
    platform::SceneObject* window = NewGameWindow.get();
    if (window == nullptr) return;
    platform::TweenManager& tweens = world().tweens();
    platform::FadeGroup* panelGroup = NewGameWindowPopup.get();
    if (window->activeSelf()) {
        // Closing: the buttons shrink, the panel fades and shrinks, then the pop-up goes.
        for (const auto& button : Buttons) {
            if (platform::UiRect* b = button.get()) tweens.scale(b->object(), 0.0f, 0.1f);
        }
        if (panelGroup == nullptr) {
            window->setActive(false);
            return;
        }
        tweens.fade(*panelGroup, 0.0f, 0.5f);
        const platform::Handle<platform::SceneObject> shown = NewGameWindow;
        tweens.scale(panelGroup->object(), 0.0f, 0.1f).whenCompleted([shown] {
            if (platform::SceneObject* w = shown.get()) w->setActive(false);
        });
        return;
    }
    // Opening: the panel fades in and springs up from nothing, then the buttons grow.
    window->setActive(true);
    if (panelGroup == nullptr) return;
    tweens.fade(*panelGroup, 1.0f, 0.8f);
    platform::SceneObject& panel = panelGroup->object();
    panel.transform().setLocalScale({0, 0, 0});
    const platform::Handle<MenuManager> self(this);
    tweens.scale(panel, 1.0f, 0.5f).ease(platform::Ease::OutBack).whenCompleted([self] {
        MenuManager* menu = self.get();
        if (menu == nullptr) return;
        for (const auto& button : menu->Buttons) {
            if (platform::UiRect* b = button.get())
                menu->world().tweens().scale(b->object(), 1.0f, 0.25f);
        }
    });
}

void MenuManager::showPage(int page) {
    platform::TweenManager& tweens = world().tweens();
    for (std::size_t i = 0; i < Page.size(); ++i) {
        platform::FadeGroup* group = Page[i].get();
        if (group == nullptr) continue;
        if (static_cast<int>(i) == page) {
            group->object().setActive(true);
            tweens.fade(*group, 1.0f, kPageFadeSeconds);
        } else {
            group->object().setActive(false);
            group->setAlpha(0);
        }
    }
}
