/*
 * Works out what the fade groups on an object and its ancestors do together: alphas multiply,
 * while input and interaction need every enabled group to agree. Each query walks the parents
 * afresh, so nothing stored can go stale.
 */
#include "platform/ui/FadeGroup.h"

#include <algorithm>

#include "platform/objects/SceneObject.h"

namespace platform {

void FadeGroup::setAlpha(float a) {
    alpha_ = std::clamp(a, 0.0f, 1.0f);
}

float FadeGroup::effectiveAlpha() const {
    return effectiveAlphaOf(object());
}

namespace {

// Calls `visit` for every enabled fade group on `object` and its ancestors, nearest first,
// until it answers false.
template <typename Visit>
void forEachGroupAbove(const SceneObject& object, Visit visit) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentTotal(); ++i) {
            const auto* group = dynamic_cast<const FadeGroup*>(o->componentAt(i));
            // A disabled or dying group is passed over, and the walk goes on.
            if (group != nullptr && group->enabled() && !group->isBeingDestroyed()) {
                if (!visit(*group)) return;
            }
        }
    }
}

}  // namespace

float FadeGroup::effectiveAlphaOf(const SceneObject& object) {
    float product = 1;
    forEachGroupAbove(object, [&product](const FadeGroup& g) {
        // Groups at 0.5 and 0.4 give 0.2.
        product *= g.alpha();
        return true;
    });
    return product;
}

bool FadeGroup::blocksInputOf(const SceneObject& object) {
    bool blocks = true;
    // The assigned value is also the answer, so the first no ends the walk; without groups it
    // stays true.
    forEachGroupAbove(object, [&blocks](const FadeGroup& g) { return blocks = g.blocksInput(); });
    return blocks;
}

bool FadeGroup::interactableOf(const SceneObject& object) {
    bool on = true;
    forEachGroupAbove(object, [&on](const FadeGroup& g) { return on = g.interactable(); });
    return on;
}

}  // namespace platform
