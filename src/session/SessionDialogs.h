#pragma once

#include <string>
#include <utility>

#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/UiRect.h"
#include "shell/IMessageEventPauseGamePlay.h"
#include "shell/MessageEventMgr.h"
#include "shell/SoundController.h"
#include "ui_util/RectTransformExtensions.h"

namespace platform {
class Component;
}

// What the three result dialogs share: made from a template over their parent, their
// buttons telling the listening screens, and the way they go.
namespace SessionDialogs {

// Seconds the dialog takes to spread over its parent, and to shrink away.
inline constexpr float kSpreadSeconds = 1.0f;
inline constexpr float kCloseSeconds = 0.3f;

// Spreads the dialog's rectangle over its whole parent; with `resetAnchors` it first puts
// its anchors on the parent's corners and its pivot in its middle.
void spreadOver(platform::SceneObject& dialog, bool resetAnchors);

// The dialog T made from the template at `path` as a child of `parent` (a root object when
// null) at scale 1, spreading over all of it; null when there is no such template or it
// has no T.
template <typename T>
T* create(const char* path, platform::SceneObject* parent, bool resetAnchors = false) {
    platform::World& world = parent != nullptr ? parent->world() : platform::World::current();
    platform::SceneObject* object = world.templates().create(path, parent);
    if (object == nullptr) return nullptr;
    T* dialog = object->component<T>();
    if (dialog == nullptr) {
        object->destroy();
        return nullptr;
    }
    object->transform().setLocalScale({1, 1, 1});
    spreadOver(*object, resetAnchors);
    return dialog;
}

// The click sound, then `call` on every listener of the game notifications.
template <typename Call>
void clickAndBroadcast(Call&& call) {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
    MessageEvent::MessageEventMgr::Default()
        .BroadcastEvent<MessageEvent::IMessageEventPauseGamePlay>(
            [&call](MessageEvent::IMessageEventPauseGamePlay& listener) { call(listener); });
}

// Shrinks the dialog's object to 0, then deactivates and destroys it; the parent's image
// goes transparent at once.
void dismiss(platform::Component& dialog);

}  // namespace SessionDialogs
