/*
 * Picking an icon puts the choice into the record before the save, then closes the dialog if its
 * handle still holds one.
 */
#include "screens/SkinListItem.h"

#include "persistence/GameInfo.h"
#include "platform/ui/UiImage.h"
#include "screens/SkinListPopup.h"
#include "shell/GameController.h"

void SkinListItem::UpdateData(platform::UiImage* image, int vid) {
    id = vid;
    if (image != nullptr) image->setPicture(iconOf(vid));
}

void SkinListItem::onSelectackGround() {
    choose(*app);
    app->MyGameInfo().SaveData();
    if (SkinListPopup* open = dialog.get()) open->onClosePopup();
}
