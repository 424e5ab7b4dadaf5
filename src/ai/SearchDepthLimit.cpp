#include "ai/SearchDepthLimit.h"

namespace Assets::Script {

const std::shared_ptr<SearchDepthLimit>& SearchDepthLimit::shared() {
    // Made on first use, so it exists before any agent that joins it; never destroyed
    // before a detached worker that still holds it lets go.
    static const std::shared_ptr<SearchDepthLimit> limit = std::make_shared<SearchDepthLimit>();
    return limit;
}

}  // namespace Assets::Script
