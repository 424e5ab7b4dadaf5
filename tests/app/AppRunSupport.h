#pragma once

// What the scripted runs of the real program share: the window and its points, the folder
// the screenshots go to, turns a person can choose with two presses, where the screens'
// buttons are, and the preferences as the data folder holds them.

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/Letterbox.h"
#include "platform/store/PreferenceStore.h"
#include "rules/CheckersMove.h"
#include "rules/RuleSet.h"
#include "screens/StageController.h"
#include "shell/SplashManager.h"

namespace AppRun {

// The default window, and the user interface's reference canvas it shows whole.
constexpr int kWindowWidth = 540;
constexpr int kWindowHeight = 960;
constexpr float kCanvasWidth = 1080;
constexpr float kCanvasHeight = 1920;

// A point of the window as an input script names it: origin top left, y down.
struct WindowPoint {
    float x = 0;
    float y = 0;
};

// The window point of a canvas point (origin bottom left, y up) of the default window.
constexpr WindowPoint fromCanvas(platform::Vec2 canvas) {
    return {canvas.x * kWindowWidth / kCanvasWidth,
            kWindowHeight - canvas.y * kWindowHeight / kCanvasHeight};
}

// The window point of a screen point (pixels, origin bottom left) of the default window.
constexpr WindowPoint fromScreen(platform::Vec2 screen) {
    return {screen.x, kWindowHeight - screen.y};
}

// The window point of a canvas point in a window of any shape: the game's picture is the
// letterbox `box` (output pixels = window points, origin top left), bars beside it.
constexpr WindowPoint fromCanvas(platform::Vec2 canvas, const platform::Letterbox& box) {
    return {static_cast<float>(box.x) + canvas.x * static_cast<float>(box.width) / kCanvasWidth,
            static_cast<float>(box.y + box.height) -
                canvas.y * static_cast<float>(box.height) / kCanvasHeight};
}

// The window point of a screen point (pixels of the game's picture, origin bottom left).
constexpr WindowPoint fromScreen(platform::Vec2 screen, const platform::Letterbox& box) {
    return {static_cast<float>(box.x) + screen.x,
            static_cast<float>(box.y + box.height) - screen.y};
}

// Where the runs leave their screenshots: artifacts/ beside the built program.
inline std::filesystem::path artifacts() {
    const auto folder = std::filesystem::path(CHECKERS_APP_PATH).parent_path() / "artifacts";
    std::filesystem::create_directories(folder);
    return folder;
}

inline bool sameSquares(const Assets::Script::Turn& a, const Assets::Script::Turn& b) {
    return a.front().from == b.front().from && a.back().to == b.back().to;
}

// A turn a press on its first square and one on its last choose: `wanted` when no other
// legal turn shares both squares, else the first legal turn that shares them with none.
inline Assets::Script::Turn pressable(const std::vector<Assets::Script::Turn>& legal,
                                      const Assets::Script::Turn& wanted) {
    auto unique = [&](const Assets::Script::Turn& t) {
        int same = 0;
        for (const Assets::Script::Turn& other : legal) same += sameSquares(t, other) ? 1 : 0;
        return same == 1;
    };
    if (unique(wanted)) return wanted;
    for (const Assets::Script::Turn& t : legal)
        if (unique(t)) return t;
    return wanted;
}

// The rules of a first run (no settings yet), the International family: compulsory longest
// captures, flying kings, no king priority, men capture backward too.
inline Assets::Script::RuleSet firstRunRules() {
    Assets::Script::RuleSet r;
    r.captureBackward = true;
    r.flyingKing = true;
    r.flyingKingStopAfterCapture = false;
    r.kingCapturePriority = false;
    r.captureMandatory = true;
    r.captureMandatoryMaxMen = true;
    return r;
}

// ---- Timing ------------------------------------------------------------------------------

// Frames of 1/60 s, as a --fixed-step run counts them.
constexpr long long frames(float seconds) {
    return static_cast<long long>(seconds * 60 + 0.5f);
}
// The splash uncovers, fills its bar and covers again before the menu takes over; the menu
// takes presses from its first frame (about frame 218).
constexpr long long kMenuReady = frames(SplashManager::kPauseSeconds + SplashManager::kFillSeconds +
                                        SplashManager::kCoverSeconds) +
                                 34;

// ---- Where the buttons are --------------------------------------------------------------
// Canvas points (1080 x 1920, origin bottom left) as the scene builders place them.

using platform::Vec2;

// The main menu (MenuScene): the home page's buttons, and the New Game pop-up's panel with
// its mode buttons, the first (Easy) 370 units below the panel's top.
namespace Menu {
constexpr Vec2 kNewGame{540, 1200};
constexpr Vec2 kChooseLevel{540, 1005};
constexpr Vec2 kContinue{540, 615};
constexpr Vec2 kSettings{180, 330};
constexpr Vec2 kHelp{420, 330};
// The wide buttons' half width; the caption stays well inside it.
constexpr float kWideHalfWidth = 350;
constexpr Vec2 kPopupCentre{540, 960};
constexpr Vec2 kPopupSize{860, 1400};
constexpr float kFirstModeBelowTop = 370;
constexpr Vec2 easyButton() {
    return {kPopupCentre.x, kPopupCentre.y + kPopupSize.y / 2 - kFirstModeBelowTop};
}
// The pop-up's modes one under the other: Easy, Medium, Hard, Expert, Master, Two Players.
constexpr float kModeStep = 165;
constexpr Vec2 modeButton(int index) {
    return {easyButton().x, easyButton().y - kModeStep * static_cast<float>(index)};
}
// The home page's Quick Play button, and the buttons of the page it opens in the same order
// as the pop-up's, 160 units apart from the first.
constexpr Vec2 kQuickPlay{540, 810};
constexpr Vec2 kFirstQuickPlay{540, 1300};
constexpr float kQuickPlayStep = 160;
constexpr Vec2 quickPlayButton(int index) {
    return {kFirstQuickPlay.x, kFirstQuickPlay.y - kQuickPlayStep * static_cast<float>(index)};
}
}  // namespace Menu

// The game screen (GameScene): home on the top bar, settings on the play bar.
namespace Game {
constexpr Vec2 kHome{95, 1835};
constexpr Vec2 kSettings{950, 88};
}  // namespace Game

// The settings screen (SettingsLayout): sections of rows down the page, each under a
// header; over a game the rules section has one row more (the backward-capture switch) and
// the rows are closer together. Below the board size the rows and sections stand closer
// still, and the aids' switches go two to a row. Lists stand right of their labels and open
// downwards, one row of the list's own height per option.
namespace Settings {
constexpr float kFirstHeaderY = 1715;
constexpr float kHeaderToFirstRow = 75;
constexpr float kSectionGap = 80;
constexpr float kRowStepOverGame = 84;
constexpr float kRowStepOverMenu = 92;
constexpr float kLowerRowStepOverGame = 82;
constexpr float kLowerRowStepOverMenu = 86;
constexpr float kLowerSectionGapOverGame = 62;
constexpr float kLowerSectionGapOverMenu = 72;
constexpr float kListX = 705;
constexpr float kListHeight = 80;
constexpr float kLeaveY = 112;
constexpr float kStagesX = 160;
constexpr float kMenuX = 350;
constexpr float kResumeX = 920;

enum Section { kRules, kBoard, kLook, kSound };
// Rows of the rules section: play as, rule family, capture, kings, and three switches.
constexpr int kRuleFamilyRow = 1;
constexpr int kBoardSizeRow = 0;
constexpr int kMuteRow = 0;
// The switches stand at the right end of their rows.
constexpr float kSwitchX = 905;
// Rows 1 and 2 of the board section hold two switches each: move hints and last move, then
// why not and high contrast; one in each half of the row.
constexpr float kLeftHalfSwitchX = 450;
constexpr float kRightHalfSwitchX = 915;
constexpr int kHintsRow = 1;
constexpr int kLastMoveRow = 1;
constexpr int kWhyNotRow = 2;
constexpr int kHighContrastRow = 2;

// The middle of row `row` of `section`.
constexpr float rowY(bool overGame, int section, int row) {
    const float step = overGame ? kRowStepOverGame : kRowStepOverMenu;
    // Over the main menu the backward-capture row is left out.
    const int rulesRows = overGame ? 7 : 6;
    if (section == kRules) return kFirstHeaderY - kHeaderToFirstRow - step * row;
    float first = kFirstHeaderY - kHeaderToFirstRow - step * (rulesRows - 1) - kSectionGap -
                  kHeaderToFirstRow;
    // From the board size down: rows each section steps over, closer together.
    const float lower = overGame ? kLowerRowStepOverGame : kLowerRowStepOverMenu;
    const float gap = overGame ? kLowerSectionGapOverGame : kLowerSectionGapOverMenu;
    const int rows[] = {rulesRows, 3, 4, 1};
    for (int s = kBoard; s < section; ++s) first -= lower * (rows[s] - 1) + gap + kHeaderToFirstRow;
    return first - lower * row;
}
constexpr Vec2 list(bool overGame, int section, int row) {
    return {kListX, rowY(overGame, section, row)};
}
// Option `index` of the open list whose control is at `control`.
constexpr Vec2 option(Vec2 control, int index) {
    return {control.x, control.y - kListHeight / 2 - kListHeight * (index + 0.5f)};
}
constexpr Vec2 kStages{kStagesX, kLeaveY};
constexpr Vec2 kResume{kResumeX, kLeaveY};
constexpr Vec2 kMenu{kMenuX, kLeaveY};
constexpr Vec2 switchAt(bool overGame, int section, int row) {
    return {kSwitchX, rowY(overGame, section, row)};
}
// A switch of the board section's two-to-a-row rows, in the `right` or left half.
constexpr Vec2 halfSwitchAt(bool overGame, int row, bool right) {
    return {right ? kRightHalfSwitchX : kLeftHalfSwitchX, rowY(overGame, kBoard, row)};
}

// The option tables' orders.
constexpr int kAmericanStandard = 0;
constexpr int kBoard6x6 = 0;
constexpr int kBoard8x8 = 1;
constexpr int kBoard10x10 = 2;
}  // namespace Settings

// The stage screen (StageScreenLayout): laid out from the canvas's middle; the page buttons
// either side of the page text, the row of 25 dots above them.
namespace Stages {
constexpr Vec2 kMiddle{540, 960};
constexpr float kNavY = -850;
constexpr float kNavButtonX = 270;
constexpr float kDotsY = -720;
constexpr float kDotSpacing = StageController::kDotSpacing;
constexpr int kPages = 25;
// The band between the subtitle and the first row of cards holds no button: swipes cross
// it from left to right.
constexpr Vec2 kSwipeFrom{kMiddle.x - 300, kMiddle.y + 640};
constexpr Vec2 kSwipeTo{kMiddle.x + 300, kMiddle.y + 640};
constexpr Vec2 kNext{kMiddle.x + kNavButtonX, kMiddle.y + kNavY};
constexpr Vec2 kPrevious{kMiddle.x - kNavButtonX, kMiddle.y + kNavY};
// Home, left of the title: back to the main menu.
constexpr Vec2 kHome{kMiddle.x - 430, kMiddle.y + 800};
// The dot of page `page` (0 first); the row is centred, the middle dot on the middle.
constexpr Vec2 dot(int page) {
    return {kMiddle.x + kDotSpacing * static_cast<float>(page - kPages / 2), kMiddle.y + kDotsY};
}
}  // namespace Stages

// The preferences as the file holds them, read with SQLite itself: the store keeps one
// table "prefs" of (key, kind, value), kind 0 for integers and 2 for texts.
struct StoredPrefs {
    std::map<std::string, int> ints;
    std::map<std::string, std::string> texts;

    static StoredPrefs read(const std::filesystem::path& data) {
        StoredPrefs prefs;
        sqlite3* db = nullptr;
        const std::string file = (data / platform::PreferenceStore::kFileName).string();
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr) ==
                SQLITE_OK) {
                while (sqlite3_step(stmt) == SQLITE_ROW) {
                    const std::string key = textColumn(stmt, 0);
                    const int kind = sqlite3_column_int(stmt, 1);
                    if (kind == 0) prefs.ints[key] = sqlite3_column_int(stmt, 2);
                    if (kind == 2) prefs.texts[key] = textColumn(stmt, 2);
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return prefs;
    }

    static std::string textColumn(sqlite3_stmt* stmt, int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return text != nullptr ? text : "";
    }

    std::optional<int> integer(const std::string& key) const {
        const auto it = ints.find(key);
        if (it == ints.end()) return std::nullopt;
        return it->second;
    }
    std::optional<std::string> textOf(const std::string& key) const {
        const auto it = texts.find(key);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
};

}  // namespace AppRun
