/*
 * Animates the session dialogs in and out: spreadOver stretches a new dialog over its parent, and
 * dismiss shrinks it and then destroys it.
 */
#include "session/SessionDialogs.h"

#include "platform/objects/Component.h"
#include "platform/time/Tween.h"
#include "platform/ui/UiImage.h"

namespace SessionDialogs {

void spreadOver(platform::SceneObject& dialog, bool resetAnchors) {
    auto* rect = dialog.component<platform::UiRect>();
    // A template without a UiRect gets one here, so the anchoring below has a rectangle to work
    // on.
    if (rect == nullptr) rect = dialog.addComponent<platform::UiRect>();
    if (resetAnchors) {
        rect->setAnchorMin({0, 0});
        rect->setAnchorMax({1, 1});
        rect->setPivot({0.5f, 0.5f});
    }
    RectTransformExtensions::SetAnchor(*rect, AnchorPresets::StretchAll, 0, 0, kSpreadSeconds,
                                       platform::Ease::OutCubic);
}

void dismiss(platform::Component& dialog) {
    platform::SceneObject& object = dialog.object();
    // The completion runs kCloseSeconds later, when the object may already be gone, so it captures
    // a handle and checks it instead of keeping the reference.
    const platform::Handle<platform::SceneObject> target(&object);
    object.world().tweens().scale(object, 0.0f, kCloseSeconds).whenCompleted([target] {
        if (platform::SceneObject* o = target.get()) {
            o->setActive(false);
            o->destroy();
        }
    });
    if (platform::SceneObject* parent = object.parent()) {
        if (auto* image = parent->component<platform::UiImage>()) image->setAlpha(0);
    }
}

}  // namespace SessionDialogs
