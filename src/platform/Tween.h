#pragma once

namespace platform {

// Placeholder: tweens fill this in.
class TweenManager {
public:
    void advance(float, float) {}
};

}  // namespace platform
