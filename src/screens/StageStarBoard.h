#pragma once

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class SceneObject;
}

// One star of a stage card: an empty outline or a filled star, one of them shown.
class StageStarBoard : public platform::Component {
public:
    // The outline shown while the star is not earned.
    platform::Handle<platform::SceneObject> starEmpty;
    // The filled star shown once it is earned.
    platform::Handle<platform::SceneObject> starFill;

    // Shows the filled star (true) or the outline (false), hiding the other.
    void fileActive(bool val);
};
