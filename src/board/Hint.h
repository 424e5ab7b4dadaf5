#pragma once

#include "platform/objects/Component.h"

namespace platform {
class ImageRenderer;
}

// A hint marker on one playable square. The caller shows and hides it (by activating its
// object); these operations only choose its look from the application controller's hint
// pictures, and the passed look from the board's own picture.
class Hint : public platform::Component {
public:
    // The picture of the passed look.
    static constexpr const char* kPassedPicture = "skin/passed_landing";

    // A piece of the side to move that has a legal turn.
    void SetCanMove();
    // The selected piece, or the landing square of a step.
    void SetSelectedOrDestination();
    // An intermediate landing square, or a square passed over by a capture.
    void SetMovePath();
    // A pressed square from which no legal turn starts.
    void SetError();
    // A landing square of the selected piece's capture that has been pressed already.
    void SetPassed();
    // The marker's image renderer, or null.
    platform::ImageRenderer* Renderer() const;
};
