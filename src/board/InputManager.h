#pragma once

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
}

// Drives the optional 3D input path: each frame it aims a ray from the main camera through
// the mouse pointer and hands a fresh press to the tile it meets.
class InputManager : public platform::Component {
public:
    // The tile object the ray met last.
    platform::Handle<platform::SceneObject> current_obj;
    // The tile object the ray met before that.
    platform::Handle<platform::SceneObject> previous_obj;

protected:
    void everyFrame() override;
};
