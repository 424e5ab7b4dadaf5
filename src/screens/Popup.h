#pragma once

#include "platform/core/Handle.h"
#include "platform/objects/Component.h"

namespace platform {
class FadeGroup;
}

// A window whose panel slides in sideways: the base of the menu's level window.
class Popup : public platform::Component {
public:
    // The sliding panel.
    platform::Handle<platform::FadeGroup> popup;
    // The panel's local x position before it slid in, where it slides back to.
    float startedPos = 0;
};
