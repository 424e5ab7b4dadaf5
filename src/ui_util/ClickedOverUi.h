#pragma once

namespace platform {
class InputState;
}

namespace Vellum {

// Whether a press should go to the user interface rather than to the scene behind it.
class ClickedOverUi {
public:
    // True when the pointer is over a user-interface element, or when the first touch has
    // just begun over one, in this frame's `input`.
    static bool Check(const platform::InputState& input);
    // The same for the current world's input.
    static bool Check();
};

}  // namespace Vellum
