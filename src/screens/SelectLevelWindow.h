#pragma once

#include <string>

#include "screens/Popup.h"

// The main menu's level window: its panel slides in from the side, and a level chosen in
// it starts the game in that mode.
class SelectLevelWindow : public Popup {
public:
    // Seconds of the fades and slides.
    static constexpr float kShowFadeSeconds = 0.5f;
    static constexpr float kShowSlideSeconds = 0.3f;
    static constexpr float kHideFadeSeconds = 0.3f;
    static constexpr float kHideSlideSeconds = 0.5f;

    // Shows the window and slides its panel in to the middle.
    void show();
    // Slides the panel back out; then `lvl` "Close" only hides the window, and a mode name
    // ("EASY" … "TWOPLAYER") hides it and starts a game in that mode.
    void hide(const std::string& lvl);
};
