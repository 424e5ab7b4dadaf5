#pragma once

#include "platform/Component.h"

namespace platform {

// Makes everything under its object more or less transparent at once: the alpha of every
// picture and text in the subtree is multiplied by the alpha of each fade group above it.
// It can also keep pointer input from reaching the controls under it.
class FadeGroup : public Component {
public:
    // Opacity of the group itself, 0 (invisible) to 1; values outside are clamped.
    float alpha() const { return alpha_; }
    void setAlpha(float a);
    // Whether the controls under it take pointer input.
    bool blocksInput() const { return blocksInput_; }
    void setBlocksInput(bool on) { blocksInput_ = on; }

    // The opacity that reaches this object's content: the product of the alphas of the
    // enabled fade groups on this object and on every ancestor.
    float effectiveAlpha() const;
    // The same for any object (1 when no fade group is above it).
    static float effectiveAlphaOf(const SceneObject& object);

private:
    float alpha_ = 1;
    bool blocksInput_ = true;
};

}  // namespace platform
