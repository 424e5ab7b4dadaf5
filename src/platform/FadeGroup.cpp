/*
 * Computes opacity by walking from an object up through its parents and multiplying in the clamped
 * alpha of each enabled fade group not being destroyed: a group at 0.5 under another at 0.5 gives
 * 0.25.
 */
#include "platform/FadeGroup.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace platform {

void FadeGroup::setAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

float FadeGroup::effectiveAlpha() const {
    return effectiveAlphaOf(object());
}

float FadeGroup::effectiveAlphaOf(const SceneObject& object) {
    float product = 1;
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            const auto* group = dynamic_cast<const FadeGroup*>(o->component(i));
            if (group != nullptr && group->enabled() && !group->isBeingDestroyed())
                product *= group->alpha_;
        }
    }
    return product;
}

}  // namespace platform
