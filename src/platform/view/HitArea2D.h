#pragma once

#include <cstdint>

#include "platform/core/Math.h"
#include "platform/objects/Component.h"

namespace platform {

// A box that catches 2D point queries (presses on the board). The box is set in its
// object's local space, centred on `offset`; the object's world transform places it, so it
// follows a moved, rotated or scaled parent. In 2D only the x-y plane counts: the box is
// seen as the world transform flattens it onto that plane.
class HitArea2D : public Component {
public:
    HitArea2D();

    // Width and height of the box in local units.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { size_ = size; }
    // The box's centre in local units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { offset_ = offset; }

    // Which of several overlapping areas a query reports: the highest order wins, and among
    // equal orders the one added last.
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }
    // Increases with every hit area made; breaks ties of order.
    std::uint64_t serial() const { return serial_; }

    // Whether a world point lies in the box (edges included), whatever the component's state.
    bool contains(Vec2 world) const;

private:
    Vec2 size_{1, 1};
    Vec2 offset_;
    int order_ = 0;
    std::uint64_t serial_;
};

}  // namespace platform
