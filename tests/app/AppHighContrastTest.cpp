// The high-contrast board in the real program: switched on from the settings screen over a
// game, shown as soon as the game resumes (the card of the side to move lit in its colours),
// and still on in the next run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "persistence/PrefsKeys.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/store/PreferenceStore.h"
#include "scenes/GameScene.h"

using AppRun::artifacts;
using AppRun::fromCanvas;
using AppTest::RunApp;
using platform::RgbaImage;

namespace {

constexpr int kWidth = AppRun::kWindowWidth;
constexpr int kHeight = AppRun::kWindowHeight;
// A new 8 x 8 game: the middle rows are empty. (1, 3) is a playable square, (0, 3) not.
constexpr int kSize = 8;
constexpr int kPlayableX = 1;
constexpr int kOtherX = 0;
constexpr int kEmptyRow = 3;
// Frames of 1/60 s: the game's first turn has come by the first; the settings layer has
// loaded by the second.
constexpr long long kOpenSettings = 100;
constexpr long long kSwitch = 150;
constexpr long long kResume = 165;
constexpr long long kShot = 240;
// The coach button on the top bar, and the middles of the two sides' cards.
constexpr platform::Vec2 kCoachButton{830, 1835};
constexpr float kPlayerCardY = 250;
constexpr float kOpponentCardY = 1662;

// The mean colour of a small box in the middle of square (x, y), as the screenshot shows it.
std::array<int, 3> squareColour(const RgbaImage& image, int x, int y) {
    const platform::Vec2 at = GameScene::squareOnScreen(kSize, x, y, kWidth, kHeight);
    const int cx = static_cast<int>(at.x);
    const int cy = kHeight - static_cast<int>(at.y);
    std::array<int, 3> sum{};
    int count = 0;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const auto p = image.at(cx + dx, cy + dy);
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            ++count;
        }
    }
    for (int& c : sum) c /= count;
    return sum;
}

bool nearWhite(const std::array<int, 3>& c) {
    return c[0] > 225 && c[1] > 225 && c[2] > 225;
}
bool nearBlack(const std::array<int, 3>& c) {
    return c[0] < 45 && c[1] < 45 && c[2] < 45;
}
std::string text(const std::array<int, 3>& c) {
    return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]);
}

// The narrowest gap, in pixels, between the coach button's white caption and the edge of
// its orange face over the caption's rows; negative when the caption runs past the face.
int coachCaptionMargin(const RgbaImage& image) {
    const AppRun::WindowPoint c = fromCanvas(kCoachButton);
    const int cx = static_cast<int>(c.x);
    const int cy = static_cast<int>(c.y);
    const int reach = kWidth * 80 / 1080;
    int margin = kWidth;
    bool caption = false;
    for (int y = cy - reach; y <= cy + reach; ++y) {
        int textLeft = kWidth, textRight = -1, faceLeft = kWidth, faceRight = -1;
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const auto p = image.at(x, y);
            if (p[0] > 225 && p[1] > 225 && p[2] > 225) {
                textLeft = std::min(textLeft, x);
                textRight = std::max(textRight, x);
            } else if (p[0] > 200 && p[1] > 120 && p[1] < 175 && p[2] < 70) {
                faceLeft = std::min(faceLeft, x);
                faceRight = std::max(faceRight, x);
            }
        }
        if (textRight < 0 || faceRight < 0) continue;
        caption = true;
        margin = std::min({margin, textLeft - faceLeft, faceRight - textRight});
    }
    return caption ? margin : -kWidth;
}

// Pixels of pure yellow (the high-contrast glow) in a column through the top edge of the card
// whose middle is at canvas height `cardY`.
int yellowOnCardEdge(const RgbaImage& image, float cardY) {
    const AppRun::WindowPoint top = fromCanvas({540, cardY + 95});
    const AppRun::WindowPoint inside = fromCanvas({540, cardY + 60});
    int count = 0;
    for (int y = static_cast<int>(top.y); y <= static_cast<int>(inside.y); ++y) {
        const auto p = image.at(kWidth / 2, y);
        count += p[0] > 220 && p[1] > 200 && p[2] < 60 ? 1 : 0;
    }
    return count;
}

std::string click(long long frame, platform::Vec2 canvas) {
    const AppRun::WindowPoint p = fromCanvas(canvas);
    return "frame " + std::to_string(frame) + " click " + std::to_string(p.x) + " " +
           std::to_string(p.y) + "\n";
}

class AppHighContrastTest : public ::testing::Test {
protected:
    AppHighContrastTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-contrast-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(data());
    }
    ~AppHighContrastTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path data() const { return dir / "data"; }

    // A run of the game scene on the test's data folder with `script`, its last frame
    // saved as `shot` and read back.
    RgbaImage play(const std::string& name, const std::string& script,
                   const std::filesystem::path& shot) {
        const auto file = dir / (name + ".txt");
        std::ofstream(file) << script;
        const AppTest::AppRun run = RunApp(
            {"--scene", "GameScene", "--input", file.string(), "--frames", std::to_string(kShot),
             "--screenshot", shot.string(), "--data-dir", data().string(), "--assets",
             CHECKERS_ASSETS_DIR, "--fixed-step", "--unpaced", "--mute"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::string why;
        auto image = RgbaImage::load(shot.string(), &why);
        EXPECT_TRUE(image.has_value()) << why;
        return image.value_or(RgbaImage(kWidth, kHeight));
    }

    std::filesystem::path dir;
};

TEST_F(AppHighContrastTest, TheSwitchOverAGameTurnsTheSquaresBlackAndWhiteForGood) {
    // The skin first: the playable squares are its dark wood, the others its light wood.
    const RgbaImage skin = play("skin", "", artifacts() / "board-skin.png");
    const auto skinPlayable = squareColour(skin, kPlayableX, kEmptyRow);
    const auto skinOther = squareColour(skin, kOtherX, kEmptyRow);
    EXPECT_FALSE(nearWhite(skinPlayable)) << text(skinPlayable);
    EXPECT_FALSE(nearBlack(skinOther)) << text(skinOther);
    // The same picture shows the top bar: the coach's caption keeps inside its round face.
    EXPECT_GE(coachCaptionMargin(skin), 3);

    // The settings over the game, the switch, and back to the game.
    const std::string script = click(kOpenSettings, AppRun::Game::kSettings) +
                               click(kSwitch, AppRun::Settings::halfSwitchAt(
                                                  true, AppRun::Settings::kHighContrastRow, true)) +
                               click(kResume, AppRun::Settings::kResume);
    const RgbaImage on = play("switch", script, artifacts() / "board-high-contrast.png");
    const auto onPlayable = squareColour(on, kPlayableX, kEmptyRow);
    const auto onOther = squareColour(on, kOtherX, kEmptyRow);
    EXPECT_TRUE(nearWhite(onPlayable)) << text(onPlayable);
    EXPECT_TRUE(nearBlack(onOther)) << text(onOther);
    // The person is to move: their card wears the high-contrast glow, the computer's not.
    EXPECT_GE(yellowOnCardEdge(on, kPlayerCardY), 2);
    EXPECT_EQ(yellowOnCardEdge(on, kOpponentCardY), 0);
    {
        const platform::PreferenceStore prefs(data().string());
        EXPECT_EQ(prefs.getInt(PrefsKeys::highContrastBoard, -1), 1);
    }

    // The next run starts with it.
    const RgbaImage next = play("next", "", artifacts() / "board-high-contrast-next-run.png");
    EXPECT_TRUE(nearWhite(squareColour(next, kPlayableX, kEmptyRow)));
    EXPECT_TRUE(nearBlack(squareColour(next, kOtherX, kEmptyRow)));
}

}  // namespace
