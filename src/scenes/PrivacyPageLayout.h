#pragma once

#include "platform/core/Handle.h"

namespace platform {
class SceneObject;
class World;
}  // namespace platform

class PrivacyPage;
class SettingController;

// The privacy statement's page of the settings screen: a window over the screen with the
// statement's opening, a row per thing the game keeps (a heading and a few lines), and the
// buttons "Read online" and "Close"; hidden until the privacy button asks for it.
namespace PrivacyPageLayout {

// Names of the objects the screen and its tests look up.
inline constexpr const char* kPrivacyPage = "Privacy Page";
inline constexpr const char* kClose = "Privacy Close";
inline constexpr const char* kReadOnline = "Read Online";

// Builds the page under `parent` (the settings screen's canvas) and returns its component;
// "Read online" goes to `screen`.
PrivacyPage* build(platform::World& world, platform::SceneObject* parent,
                   const platform::Handle<SettingController>& screen);

}  // namespace PrivacyPageLayout
