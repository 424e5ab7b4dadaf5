/*
 * Opens a yes/no box from a template, runs the callback of the button pressed and removes the box
 * with a short animation. ShowDialogYesNo() creates and fills the box, then records it in the
 * static isShow and openBox, which together admit one box at a time. Either button plays its
 * click, runs its callback and goes through onClosePopup(), which clears that record and starts
 * the animation that ends in OnDismissDialog().
 */
#include "session/MsgBox.h"

#include <utility>

#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "shell/SoundController.h"

bool MsgBox::isShow = false;
MsgBox* MsgBox::openBox = nullptr;

void MsgBox::ShowDialogYesNo(platform::SceneObject* parantLayout, const std::string& title,
                             const std::string& content, std::function<void()> btnYesCallback,
                             std::function<void()> btnNoCallback) {
    // One box at a time: while one is open, another question is not asked.
    if (isShow) return;
    // Without a parent there is no object to take the world from, so the current one is used.
    platform::World& world =
        parantLayout != nullptr ? parantLayout->world() : platform::World::current();
    platform::SceneObject* object = world.templates().create(kTemplate, parantLayout);
    if (object == nullptr) return;
    MsgBox* box = object->component<MsgBox>();
    if (box == nullptr) {
        // A template without the MsgBox component could never be closed by its buttons, so the new
        // object is removed again.
        object->destroy();
        return;
    }
    // It grows in from nothing.
    object->transform().setLocalScale({0, 0, 0});
    world.tweens().scale(*object, 1.0f, 0.5f).ease(platform::Ease::OutBack);
    box->show(title, content, std::move(btnYesCallback), std::move(btnNoCallback));
    // Recorded only once the box is up: the early returns above leave the flag false, so a failed
    // attempt does not block the next question.
    isShow = true;
    openBox = box;
}

void MsgBox::show(const std::string& title, const std::string& content,
                  std::function<void()> btnYesCallbacka, std::function<void()> btnNoCallbacka) {
    if (!title.empty()) {
        if (platform::UiLabel* label = txtTile.get()) label->setMessage(title);
    }
    if (!content.empty()) {
        if (platform::UiLabel* label = txtTexMessage.get()) label->setMessage(content);
    }
    btnYesCallback = std::move(btnYesCallbacka);
    btnNoCallback = std::move(btnNoCallbacka);
    // With no "no" callback the button is hidden and the yes button moves to the single-button
    // place; a missing "yes" callback changes nothing in the layout.
    if (!btnNoCallback) {
        if (platform::UiButton* no = btnNo.get()) no->object().setActive(false);
        if (platform::UiButton* yes = btnYes.get())
            yes->transform().setLocalPosition({kSingleButtonX, kSingleButtonY, 0});
    }
}

void MsgBox::onYesClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    // Runs while isShow is still true, so a ShowDialogYesNo() call made inside the callback
    // returns without opening a box.
    if (btnYesCallback) btnYesCallback();
    onClosePopup();
}

void MsgBox::onNoClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    if (btnNoCallback) btnNoCallback();
    onClosePopup();
}

void MsgBox::onClosePopup() {
    DismissAnimation();
    // Cleared as the closing starts, so another box may open during the 0.3 s shrink. Dropping
    // openBox too keeps this box's later destruction from clearing the flag of that new box.
    isShow = false;
    if (openBox == this) openBox = nullptr;
}

void MsgBox::DismissAnimation() {
    platform::TweenManager& tweens = world().tweens();
    const platform::Handle<MsgBox> self(this);
    tweens.scale(object(), 0.0f, 0.3f).whenCompleted([self] {
        if (MsgBox* box = self.get()) box->OnDismissDialog();
    });
    if (platform::FadeGroup* group = groupAlpha.get()) {
        // The fade out starts from full opacity, whatever the group had before.
        group->setAlpha(1);
        tweens.fade(*group, 0.0f, 0.15f);
    }
    if (platform::SceneObject* parent = object().parent()) {
        if (auto* image = parent->component<platform::UiImage>()) image->setAlpha(0);
    }
}

void MsgBox::OnDismissDialog() {
    object().setActive(false);
    object().destroy();
}

MsgBox::~MsgBox() {
    // Does nothing if the box was closed normally or whenDestroyed() has already run, since
    // openBox no longer points here.
    if (openBox == this) {
        openBox = nullptr;
        isShow = false;
    }
}

void MsgBox::whenDestroyed() {
    // A box that goes with its scene while open must not keep later games from asking.
    if (openBox == this) {
        openBox = nullptr;
        isShow = false;
    }
}
