#pragma once

#include <cstdint>

namespace platform {

// The creation count shared by everything drawn in the scene, image renderers and particle
// effects alike: the frame's drawing breaks ties of drawing order by it, so of two things at
// the same order the one made first is drawn first (further back). Each takes its number
// when it is made.
class CreationOrder {
public:
    // The next number of the count: one more than the last one handed out.
    static std::uint64_t next();
};

}  // namespace platform
