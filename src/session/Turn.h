#pragma once

#include "platform/Component.h"

// Makes the turn marker it sits on bob up and down for ever, starting shortly after the
// scene starts.
class Turn : public platform::Component {
public:
    // Seconds before the bobbing starts, and for each way up or down.
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kHalfPeriod = 0.25f;
    // How far the marker rises, in world units of the main camera.
    static constexpr float kRise = 0.05f;

    // How far the marker rises in its own (canvas) units: kRise seen through the main
    // camera and the canvas, or kRise itself without them.
    float riseInLocalUnits() const;

protected:
    void beforeFirstFrame() override;

private:
    void startBobbing();
};
