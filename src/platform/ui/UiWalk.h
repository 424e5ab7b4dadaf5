#pragma once

#include <functional>

#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace platform {

class SceneObject;
class World;

// One object of the user interface as the walk reaches it.
struct UiNode {
    SceneObject* object = nullptr;
    // The object's own UiRect, or null.
    const UiRect* rect = nullptr;
    // Its laid-out rectangle (its nearest ancestor's when it has no UiRect of its own).
    CanvasRect layout;
    // The laid-out point its transform scales about (see UiPlacement).
    Vec2 pivot;
    // The map for its content, and where its rectangle shows, in canvas units.
    UiPlacement placement;
    CanvasRect shown;
    // What the fade groups on it and above it make of it.
    float alpha = 1;
    bool blocksInput = true;
    bool interactable = true;
};

// Walks the user interface in drawing order: every enabled canvas of the loaded scenes, by
// layer (Canvas::layer), then scene order, objects depth first (a canvas inside another
// one's tree is part of that tree), and under each the canvas object, then its children
// depth first, each object before its children and earlier siblings before later ones.
// What comes later lies on top. Inactive objects and objects being destroyed are left out
// with their subtrees.
class UiWalk {
public:
    using Visit = std::function<void(const UiNode&)>;
    static void visit(const World& world, const Visit& visit);
};

}  // namespace platform
