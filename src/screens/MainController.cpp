/*
 * Runs the main menu: its buttons, the help page, the back key and the background picture. The
 * difficulty buttons store the mode first and then go through one shared step that clicks and
 * loads the game. From its first frame until its destruction the controller listens on the message
 * bus, and a skin change arriving there redraws the background.
 */
#include "screens/MainController.h"

#include "persistence/GameTypes.h"
#include "platform/ImageRenderer.h"
#include "platform/InputState.h"
#include "platform/SceneObject.h"
#include "platform/UiImage.h"
#include "platform/World.h"
#include "platform/services/QuitService.h"
#include "platform/services/Services.h"
#include "screens/HelpPage.h"
#include "shell/GameController.h"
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
    GameController::Instance().setCurrentMode(GameModeType::EASY);
    ChangeSceneGamePlay();
}

void MainController::onModeMedium() {
    GameController::Instance().setCurrentMode(GameModeType::MEDIUM);
    ChangeSceneGamePlay();
}

void MainController::onModeHard() {
    GameController::Instance().setCurrentMode(GameModeType::HARD);
    ChangeSceneGamePlay();
}

void MainController::onModeExpert() {
    GameController::Instance().setCurrentMode(GameModeType::EXPERT);
    ChangeSceneGamePlay();
}

void MainController::ChangeSceneGamePlay() {
    playClick();
    GameController::Instance().loadScence(ScenceName::MainPlayGame, false);
}

void MainController::onMode2Player() {
    GameController::Instance().setCurrentMode(GameModeType::TWOPLAYER);
    GameController::Instance().loadScence(ScenceName::MainPlayGame, false);
}

void MainController::onSetting() {
    GameController::Instance().loadScence(ScenceName::Settings, true);
    playClick();
}

void MainController::onHelp() {
    playClick();
    if (HelpPage* page = help.get()) page->show();
}

void MainController::UpdateState() {
    // H opens the help only while the menu is the current scene, not when another one, such as the
    // settings, has taken over.
    if (!world().input().keyPressed(platform::Key::H)) return;
    if (GameController::Instance().CurrentSceneName() != ScenceName::MenuScene) return;
    HelpPage* page = help.get();
    // With the page already open the key does nothing, which avoids another click and refill.
    if (page != nullptr && !page->isShown()) onHelp();
}

void MainController::onExit() {
    world().services().quit().requestQuit();
}

void MainController::OnBackButtonPressed() {
    // An open help page takes the back press for itself; the return keeps that same press from
    // also quitting the game.
    if (HelpPage* page = help.get(); page != nullptr && page->isShown()) {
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
    platform::PictureRef picture = GameController::Instance().GetCurrentBackgroundSprite();
    // The background object may carry either kind of picture component; the UI image wins if both
    // are there, and with neither nothing changes.
    if (auto* image = target->component<platform::UiImage>()) {
        image->setPicture(picture);
    } else if (auto* renderer = target->component<platform::ImageRenderer>()) {
        renderer->setPicture(picture);
    }
}
