#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Math.h"

// The look the settings screen's own pages share (the privacy statement, the statistics):
// a dark panel over a dimmed screen, a title band, soft text and one accent colour, the
// panel laid out from its lower-left corner.
namespace SettingsPageLook {

inline constexpr platform::Colour kDim{0.02f, 0.03f, 0.06f, 0.72f};
inline constexpr platform::Colour kPanelColour{0.10f, 0.14f, 0.23f, 1};
inline constexpr platform::Colour kBand{1, 1, 1, 0.05f};
inline constexpr platform::Colour kTitle{0.98f, 0.95f, 0.86f, 1};
inline constexpr platform::Colour kText{0.92f, 0.94f, 0.97f, 1};
inline constexpr platform::Colour kSoftText{0.78f, 0.82f, 0.89f, 1};
inline constexpr platform::Colour kAccent{0.235f, 0.706f, 0.761f, 1};
inline constexpr platform::Colour kWhite{1, 1, 1, 1};
// The panel covers the settings screen's.
inline constexpr platform::Vec2 kPanel{1020, 1880};

}  // namespace SettingsPageLook
