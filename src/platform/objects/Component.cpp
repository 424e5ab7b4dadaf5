/*
 * Pairs changes of a component's enabled flag with its hooks, and asks the scene object or world
 * for the rest.
 */
#include "platform/objects/Component.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!created_ || destroying_ || !object_->activeInHierarchy()) return;
    if (on && !live_) {
        // Set before the hook runs, so a setEnabled call made inside the hook sees the new state
        // and the two hooks stay paired.
        live_ = true;
        whenEnabled();
    } else if (!on && live_) {
        live_ = false;
        whenDisabled();
    }
}

void Component::destroy() {
    if (destroying_) return;
    world().markForDestruction(this);
}

}  // namespace platform
