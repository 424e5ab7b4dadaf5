#pragma once

namespace platform {
class SceneObject;
class World;
}  // namespace platform

class GameInfo;
class StatisticsPage;

// The statistics page: a window over the screen with a table of games (a row per level and
// one for two players: played, won, lost, drawn, best time, the winning streak now and at
// its longest) and a table of stages (done and stars per level), the numbers right-aligned
// under their headings; a note on where they come from; the buttons "Reset" (with its
// question over the page) and "Close". Hidden until asked for.
namespace StatisticsPageLayout {

// Names of the objects the screens and their tests look up.
inline constexpr const char* kStatisticsPage = "Statistics Page";
inline constexpr const char* kReset = "Statistics Reset";
inline constexpr const char* kClose = "Statistics Close";
inline constexpr const char* kQuestion = "Statistics Question";
inline constexpr const char* kConfirm = "Statistics Confirm Reset";
inline constexpr const char* kCancel = "Statistics Cancel Reset";

// Builds the page under `parent` (a screen's canvas or window layer) for the settings record
// `info`, and returns its component.
StatisticsPage* build(platform::World& world, platform::SceneObject* parent, GameInfo& info);

}  // namespace StatisticsPageLayout
