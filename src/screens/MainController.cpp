#include "screens/MainController.h"

#include "persistence/GameTypes.h"
#include "persistence/PrefsKeys.h"
#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/QuitService.h"
#include "platform/services/Services.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/UiImage.h"
#include "platform/view/ImageRenderer.h"
#include "screens/HelpPage.h"
#include "screens/MenuManager.h"
#include "screens/StatisticsPage.h"
#include "shell/GameController.h"
#include "shell/Loading.h"
#include "shell/SoundController.h"

MainController::~MainController() {
    // The bus keeps plain pointers: a controller that goes without its destruction call
    // must still leave it.
    if (registered) EndListenMessage();
}

void MainController::beforeFirstFrame() {
    StartListenMessage();
    // Remembers that there is a registration to undo, so neither teardown path leaves a bus this
    // controller never joined.
    registered = true;
    setBackground();
}

void MainController::whenDestroyed() {
    if (registered) EndListenMessage();
    // Cleared so that the destructor, which runs later, does not leave the bus a second time.
    registered = false;
}

void MainController::playClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
}

void MainController::onModeEasy() {
    chooseMode(GameModeType::EASY);
    ChangeSceneGamePlay();
}

void MainController::onModeMedium() {
    chooseMode(GameModeType::MEDIUM);
    ChangeSceneGamePlay();
}

void MainController::onModeHard() {
    chooseMode(GameModeType::HARD);
    ChangeSceneGamePlay();
}

void MainController::onModeExpert() {
    chooseMode(GameModeType::EXPERT);
    ChangeSceneGamePlay();
}

void MainController::onModeMaster() {
    chooseMode(GameModeType::MASTER);
    ChangeSceneGamePlay();
}

void MainController::ChangeSceneGamePlay() {
    playClick();
    app->loadScence(ScenceName::MainPlayGame, false);
}

void MainController::onMode2Player() {
    chooseMode(GameModeType::TWOPLAYER);
    app->loadScence(ScenceName::MainPlayGame, false);
}

void MainController::chooseMode(GameModeType mode) {
    app->setCurrentMode(mode);
    // The game screen takes its mode from "GameType" when it starts, and Continue goes back
    // to the level named there; from now on there is a game to continue.
    platform::PreferenceStore& prefs = world().prefs();
    prefs.setString(PrefsKeys::GameType, GameModeTypeName(mode));
    prefs.setInt(PrefsKeys::ContinuedBtn, 1);
    // Committed now, as the menu's other mode buttons do: a process killed during the game
    // must still continue the level that was played.
    prefs.save();
}

void MainController::onSetting() {
    app->loadScence(ScenceName::Settings, true);
    playClick();
}

void MainController::onHelp() {
    playClick();
    if (HelpPage* page = help.get()) page->show();
}

void MainController::onStatistics() {
    playClick();
    if (StatisticsPage* page = statistics.get()) page->show();
}

void MainController::UpdateState() {
    if (!world().input().keyPressed(platform::Key::H)) return;
    HelpPage* page = help.get();
    if (page != nullptr && hasTheKeys()) onHelp();
}

bool MainController::hasTheKeys() const {
    const platform::World& w = world();
    // A layer of its own over the menu (the settings or the stage screen), or a scene
    // change under way (the loading screen, the fade out to a game).
    if (app->CurrentSceneName() == ScenceName::Settings) return false;
    if (w.findScene(GameController::getStringNameScence(ScenceName::Settings)) != nullptr)
        return false;
    if (w.findScene(Loading::kSceneName) != nullptr) return false;
    if (const MenuManager* menu = component<MenuManager>(); menu != nullptr && menu->leaving())
        return false;
    // One of the menu's windows: the New Game pop-up, the level window, the help page.
    if (const platform::SceneObject* layer = windows.get()) {
        for (std::size_t i = 0; i < layer->childCount(); ++i)
            if (layer->child(i)->activeSelf()) return false;
    }
    const HelpPage* page = help.get();
    return page == nullptr || !page->isShown();
}

void MainController::onExit() {
    world().services().quit().requestQuit();
}

void MainController::OnBackButtonPressed() {
    if (HelpPage* page = help.get(); page != nullptr && page->isShown()) {
        page->close();
        return;
    }
    if (StatisticsPage* page = statistics.get(); page != nullptr && page->isShown()) {
        page->close();
        return;
    }
    onExit();
    playClick();
}

// The argument is ignored because setBackground asks GameController for the current picture
// itself.
void MainController::onSkinChange(std::int32_t) {
    setBackground();
}

void MainController::setBackground() {
    platform::SceneObject* target = bg.get();
    if (target == nullptr) return;
    platform::PictureRef picture = app->GetCurrentBackgroundSprite();
    if (auto* image = target->component<platform::UiImage>()) {
        image->setPicture(picture);
    } else if (auto* renderer = target->component<platform::ImageRenderer>()) {
        renderer->setPicture(picture);
    }
}
