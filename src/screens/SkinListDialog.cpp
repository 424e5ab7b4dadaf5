/*
 * Runs an icon-list dialog from a template object scaled up from nothing to its destruction once
 * the closing shrink ends. Opening raises the kind's flag and closing lowers it, while holdsShown_
 * records whether this dialog still has that flag to clear. The shrink finishes in a later frame,
 * so its callback reaches the dialog through a handle that may have gone empty by then.
 */
#include "screens/SkinListDialog.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/time/Tween.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiImage.h"
#include "screens/SkinListView.h"

SkinListDialog* SkinListDialog::open(platform::SceneObject* parantLayout,
                                     const char* templatePath) {
    if (parantLayout == nullptr) return nullptr;
    platform::World& world = parantLayout->world();
    platform::SceneObject* object = world.templates().create(templatePath, parantLayout);
    if (object == nullptr) return nullptr;
    auto* dialog = object->component<SkinListDialog>();
    if (dialog == nullptr) {
        object->destroy();
        return nullptr;
    }
    object->transform().setLocalPosition({0, 0, 0});
    object->transform().setLocalScale({0, 0, 0});
    world.tweens().scale(*object, 1.0f, kGrowSeconds).ease(platform::Ease::OutBack);
    if (SkinListView* list = dialog->sViewList.get()) list->genMap(kIconCount);
    // Raised after the failure returns above, so a template that yields no dialog leaves the flag
    // as it was.
    dialog->shownFlag() = true;
    dialog->holdsShown_ = true;
    return dialog;
}

void SkinListDialog::onClosePopup() {
    DismissAnimation();
    // A second close, or the destruction after this one, finds holdsShown_ false and cannot clear
    // the flag of a newer dialog.
    if (holdsShown_) shownFlag() = false;
    holdsShown_ = false;
}

void SkinListDialog::DismissAnimation() {
    platform::TweenManager& tweens = world().tweens();
    const platform::Handle<SkinListDialog> self(this);
    tweens.scale(object(), 0.0f, kShrinkSeconds).whenCompleted([self] {
        if (SkinListDialog* dialog = self.get()) dialog->OnDismissDialog();
    });
    // The content has faded after 0.15 seconds, halfway through the 0.3 second shrink.
    if (platform::FadeGroup* group = groupAlpha.get()) {
        group->setAlpha(1);
        tweens.fade(*group, 0.0f, kFadeSeconds);
    }
    if (platform::SceneObject* parent = object().parent()) {
        if (auto* image = parent->component<platform::UiImage>()) image->setAlpha(0);
    }
}

void SkinListDialog::OnDismissDialog() {
    object().setActive(false);
    object().destroy();
}

void SkinListDialog::whenDestroyed() {
    // A dialog that goes with its scene while open must not keep its kind from opening.
    if (holdsShown_) shownFlag() = false;
    holdsShown_ = false;
}
