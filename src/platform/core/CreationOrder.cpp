#include "platform/core/CreationOrder.h"

namespace platform {

std::uint64_t CreationOrder::next() {
    // Components are made on the frame thread only (background scene loads included).
    static std::uint64_t count = 0;
    return count++;
}

}  // namespace platform
