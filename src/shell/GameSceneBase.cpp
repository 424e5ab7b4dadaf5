/*
 * Gives a screen its order within a frame: the back key is handled first, then UpdateState, so a
 * screen's own work already sees what the press changed. GameController's current screen name
 * decides which virtual operation the press reaches.
 */
#include "shell/GameSceneBase.h"

#include "platform/input/InputState.h"
#include "platform/objects/World.h"
#include "shell/GameController.h"
#include "shell/MessageEventMgr.h"
#include "shell/SoundController.h"

namespace {

void playClick() {
    // Instance() is null once the sound controller has gone for good, and the click is then
    // dropped.
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
}

}  // namespace

void GameSceneBase::StartListenMessage() {
    MessageEvent::MessageEventMgr::Default().Register(this, false);
}

void GameSceneBase::EndListenMessage() {
    MessageEvent::MessageEventMgr::Default().UnRegister(this);
}

void GameSceneBase::everyFrame() {
    UpdateBackButtonPressed();
    UpdateState();
}

void GameSceneBase::UpdateBackButtonPressed() {
    if (!world().input().backPressed()) return;
    if (GameController::Instance().CurrentSceneName() == ScenceName::Settings) {
        OnDisableTopLayoutPressed();
    } else {
        OnBackButtonPressed();
    }
}

void GameSceneBase::OnBackButtonPressed() {
    playClick();
}

void GameSceneBase::OnDisableTopLayoutPressed() {
    playClick();
}

void GameSceneBase::UpdateState() {}
