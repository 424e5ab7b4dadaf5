/*
 * Hands each object to the visitor together with the layout, placement and fade state gathered on
 * the way down to it. The visit function sorts the canvases and builds the first node of each
 * outermost one. From there walk derives a child's node from its parent's finished node and
 * recurses.
 */
#include "platform/ui/UiWalk.h"

#include <algorithm>
#include <vector>

#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"

namespace platform {

namespace {

bool live(const Component& c) {
    return c.enabled() && !c.isBeingDestroyed();
}

// A live canvas above this one already reaches it through its own walk, so starting here as well
// would report the subtree twice. The search begins at the parent, so the object's own canvas does
// not count, and neither does a disabled one above it.
bool insideAnotherCanvas(const SceneObject& o) {
    for (const SceneObject* p = o.parent(); p != nullptr; p = p->parent()) {
        if (const auto* c = p->component<Canvas>(); c != nullptr && live(*c)) return true;
    }
    return false;
}

void walk(SceneObject& o, const UiNode& parent, const UiWalk::Visit& visit) {
    if (!o.activeSelf() || o.isBeingDestroyed()) return;
    UiNode node;
    node.object = &o;
    node.rect = o.component<UiRect>();
    node.layout = node.rect != nullptr ? node.rect->rectIn(parent.layout) : parent.layout;
    // A rectangle starting at x = 10 with width 200 and pivot 0.5 puts this point at x = 110. It
    // has to be known before the placement, which is built from it.
    node.pivot = node.rect != nullptr
                     ? node.layout.min() + Vec2{node.rect->pivot().x * node.layout.width,
                                                node.rect->pivot().y * node.layout.height}
                     : parent.pivot;
    node.placement = parent.placement.then(UiPlacement::localOf(o, node.pivot));
    // Only the shown rectangle is mapped by the placement; layout stays unmapped because children
    // lay themselves out against it.
    node.shown = node.placement.apply(node.layout);
    node.alpha = parent.alpha;
    node.blocksInput = parent.blocksInput;
    node.interactable = parent.interactable;
    // Alphas multiply, so 0.5 inside 0.5 gives 0.25, while a single live group that refuses input
    // or interaction does so for the whole subtree.
    for (FadeGroup* g : o.components<FadeGroup>()) {
        if (!live(*g)) continue;
        node.alpha *= g->alpha();
        node.blocksInput = node.blocksInput && g->blocksInput();
        node.interactable = node.interactable && g->interactable();
    }
    visit(node);
    for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), node, visit);
}

}  // namespace

void UiWalk::visit(const World& world, const Visit& visit) {
    std::vector<Canvas*> canvases = world.findComponents<Canvas>();
    // The stable sort keeps canvases of equal layer in the order the world listed them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->layer() < b->layer(); });
    for (Canvas* canvas : canvases) {
        SceneObject& root = canvas->object();
        if (insideAnotherCanvas(root)) continue;
        UiNode node;
        node.object = &root;
        node.rect = root.component<UiRect>();
        node.layout = node.rect != nullptr ? node.rect->rectIn({}) : CanvasRect{};
        node.shown = node.layout;
        if (node.rect != nullptr) {
            node.pivot = node.layout.min() + Vec2{node.rect->pivot().x * node.layout.width,
                                                  node.rect->pivot().y * node.layout.height};
        }
        // The root has no parent node to inherit from, so its starting fade state is asked of
        // FadeGroup.
        node.alpha = FadeGroup::effectiveAlphaOf(root);
        node.blocksInput = FadeGroup::blocksInputOf(root);
        node.interactable = FadeGroup::interactableOf(root);
        visit(node);
        for (std::size_t i = 0; i < root.childCount(); ++i) walk(*root.child(i), node, visit);
    }
}

}  // namespace platform
