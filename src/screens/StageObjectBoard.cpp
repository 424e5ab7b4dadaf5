/*
 * Fills one stage card from a stage record and starts that stage when the card is pressed.
 * UpdateInfo redraws the number, stars, colours and box picture, rewires the button and keeps the
 * record; onClick later reads that record, so a card that was never filled plays nothing. The
 * press hands the stage on through app, which has to be set from outside.
 */
#include "screens/StageObjectBoard.h"

#include <string>
#include <utility>

#include "persistence/StageCatalogue.h"
#include "persistence/StageInfo.h"
#include "platform/core/Log.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "screens/StageStarBoard.h"
#include "session/StagePlay.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"

using namespace platform;

void StageObjectBoard::beforeFirstFrame() {
    lookUpOwnParts();
}

void StageObjectBoard::lookUpOwnParts() {
    if (!btnClick) btnClick = component<UiButton>();
    if (!bgBoard) bgBoard = component<UiImage>();
}

void StageObjectBoard::UpdateInfo(std::shared_ptr<StageInfo> info) {
    if (!info) return;
    // A panel shows a card and fills it in the same step, before the card's first frame.
    lookUpOwnParts();

    if (_noId) _noId->setText(std::to_string(static_cast<long long>(info->Id()) + 1));
    // Stars fill from the first up: a count of 2 fills the first and second and leaves the third
    // an outline.
    if (_star1) _star1->fileActive(info->Star() > 0);
    if (_star2) _star2->fileActive(info->Star() > 1);
    if (_star3) _star3->fileActive(info->Star() > 2);

    // A card is filled again for other pages, so earlier listeners go first; otherwise one press
    // would run onClick several times, and a card that is now locked would keep its old listener.
    if (btnClick) btnClick->onClick().removeAllListeners();
    const bool unlocked = info->IsUnlock() > 0;
    setTextColour(unlocked ? kUnlockedColour : kLockedColour);
    if (bgBoard)
        bgBoard->setPicture(world().resources().loadPicture(unlocked ? kUnlockedBox : kLockedBox));
    if (btnClick) {
        btnClick->setInteractable(unlocked);
        if (unlocked) {
            // The listener holds a handle and tests it, so a press does not reach a card that is
            // gone.
            Handle<StageObjectBoard> self(this);
            btnClick->onClick().addListener([self] {
                if (self) self->onClick();
            });
        }
    }
    _stageData = std::move(info);
}

void StageObjectBoard::onClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    if (app == nullptr || !_stageData || _stageData->IsUnlock() <= 0) return;
    // A second press while the game screen loads changes nothing.
    if (app->CurrentSceneName() == ScenceName::MainPlayGame) return;
    // A card the catalogue has no stage for stays where it is: the game screen would have
    // nothing to play.
    const StageCatalogue* catalogue = StagePlay::Catalogue(world());
    // Ids count from 0 and catalogue numbers from 1: Id 4 is looked up and chosen as stage 5.
    const int number = _stageData->Id() + 1;
    if (catalogue == nullptr || catalogue->stage(app->getCurrentMode(), number) == nullptr) {
        world().log().warning("Stage " + std::to_string(number) + " of " +
                              GameModeTypeName(app->getCurrentMode()) + " is not in the catalogue");
        return;
    }
    app->ChooseStage(app->getCurrentMode(), number);
    app->loadScence(ScenceName::MainPlayGame, false);
}

void StageObjectBoard::setTextColour(Colour c) {
    if (_nameTxt) _nameTxt->setColour(c);
    if (_noId) _noId->setColour(c);
}
