#pragma once

#include "platform/objects/Component.h"

namespace platform {

// Makes everything under its object more or less transparent at once: the alpha of every
// picture and text in the subtree is multiplied by the alpha of each fade group above it.
// It can also let the pointer through everything under it, or make the controls under it
// stop taking input.
class FadeGroup : public Component {
public:
    // Opacity of the group itself, 0 (invisible) to 1; values outside are clamped.
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    // Whether the elements under it catch the pointer. Off, the pointer passes through them
    // to whatever lies beneath (other elements, or the game), as if they were not there.
    bool blocksInput() const { return blocksInput_; }
    void setBlocksInput(bool on) { blocksInput_ = on; }
    // Whether the controls under it can be used. Off, they show their disabled colour and
    // ignore clicks, while still catching the pointer.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    // The opacity that reaches this object's content: the product of the alphas of the
    // enabled fade groups on this object and on every ancestor.
    float effectiveAlpha() const;
    // The same for any object (1 when no fade group is above it).
    static float effectiveAlphaOf(const SceneObject& object);
    // Whether every enabled fade group on `object` and its ancestors blocks input.
    static bool blocksInputOf(const SceneObject& object);
    // Whether every enabled fade group on `object` and its ancestors is interactable.
    static bool interactableOf(const SceneObject& object);

private:
    float alpha_ = 1;
    bool blocksInput_ = true;
    bool interactable_ = true;
};

}  // namespace platform
