/*
 * Shows rings on a list of squares and hides them again, reusing the ring objects from one call to
 * the next. `marked` and `rings` run in step: the ring at index i stands on the i-th marked
 * square, and rings past the last marked one stay inactive.
 */
#include "board/ReasonMarks.h"

#include <cstddef>

#include "board/BoardGrid.h"
#include "platform/media/Resources.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/view/ImageRenderer.h"

void ReasonMarks::show(const std::vector<Position>& squares) {
    clear();
    for (const Position& square : squares) {
        if (!grid.contains(square.x, square.y)) continue;
        // A square off the board takes no index, so the rings in use have no gaps.
        const std::size_t i = marked.size();
        // Null for an index with no ring yet and for a handle that no longer gives an object; the
        // latter is refilled in its own slot.
        platform::SceneObject* ring = i < rings.size() ? rings[i].get() : nullptr;
        if (ring == nullptr) {
            ring = platform::SceneObject::create(kName, &board.object());
            auto* image = ring->addComponent<platform::ImageRenderer>();
            image->setPicture(board.world().resources().loadPicture(kPicture));
            image->setDrawingOrder(kOrder);
            image->setDrawingSize({1, 1});
            if (i < rings.size())
                rings[i] = ring;
            else
                rings.emplace_back(ring);
        }
        // In the board's own coordinates: the board stands scaled (and may stand turned) on
        // the game screen.
        ring->transform().setLocalPosition(grid.centreOf(square));
        ring->setActive(true);
        marked.push_back(square);
    }
}

void ReasonMarks::clear() {
    marked.clear();
    for (const platform::Handle<platform::SceneObject>& h : rings) {
        if (platform::SceneObject* o = h.get()) o->setActive(false);
    }
}
