/*
 * Shows one icon and handles its pick: choose changes the record before SaveData writes it, and
 * the dialog, if still there, closes last.
 */
#include "screens/SkinListItem.h"

#include "persistence/GameInfo.h"
#include "platform/UiImage.h"
#include "screens/SkinListDialog.h"
#include "shell/GameController.h"

void SkinListItem::UpdateData(platform::UiImage* image, int vid) {
    id = vid;
    if (image != nullptr) image->setPicture(iconOf(vid));
}

void SkinListItem::onSelectackGround() {
    GameInfo& info = GameController::Instance().MyGameInfo();
    choose(info);
    info.SaveData();
    if (SkinListDialog* open = dialog.get()) open->onClosePopup();
}
