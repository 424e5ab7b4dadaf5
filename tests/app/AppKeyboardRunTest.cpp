// The real program played from the keyboard alone: from the menu into a game with Tab and
// Enter, a press the rules refuse (the reason shows under the board, the piece it is about
// marked), then a legal turn whose squares stay marked while the reason goes with it. Two
// games: a first game from the New Game pop-up, and a saved game continued where a capture
// is compulsory, whose taken piece leaves its ghost.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "board/KeyboardFocus.h"
#include "persistence/GameProgressUtils.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/store/PreferenceStore.h"
#include "rules/CheckersLogic.h"
#include "scenes/GameScene.h"
#include "screens/MenuManager.h"

using AppRun::artifacts;
using AppTest::RunApp;
using Assets::Script::CheckersLogic;
using Assets::Script::Position;
using Assets::Script::Role;
using Assets::Script::Turn;
using platform::RgbaImage;
using platform::Vec2;

namespace {

constexpr int kSize = 8;
constexpr int kSeed = 29;

// ---- Timing (frames of 1/60 s, --fixed-step) ---------------------------------------------

using AppRun::frames;
using AppRun::kMenuReady;
// The New Game pop-up springs open and its buttons grow.
constexpr long long kPopupOpen = 54;
// The menu fades out, the game scene starts and its first turn comes.
constexpr long long kToGame = frames(MenuManager::kFadeOutSeconds) + 120;
// Between two keys.
constexpr long long kKeyGap = 6;
// A turn of one step slides for 0.4 s; the shot is taken a little after, well inside the
// computer's 0.3 s wait before it answers.
constexpr long long kSlide = 24;
constexpr long long kAfterSlide = 8;

// ---- The rules and positions -------------------------------------------------------------

using AppRun::firstRunRules;

// A saved game where red must take: red men on (2,2), (4,0) and (6,2); black men on (3,3),
// (7,5) and (5,7). Only (2,2) over (3,3) to (4,4) may be played.
CheckersLogic captureGame() {
    CheckersLogic logic(kSize, firstRunRules());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) logic.SetPieceAt(x, y, Role::NONE);
    for (const Position p : {Position{2, 2}, Position{4, 0}, Position{6, 2}})
        logic.SetPieceAt(p.x, p.y, Role::Black);
    for (const Position p : {Position{3, 3}, Position{7, 5}, Position{5, 7}})
        logic.SetPieceAt(p.x, p.y, Role::White);
    logic.redCount = 3;
    logic.blackCount = 3;
    return logic;
}

// ---- The input script --------------------------------------------------------------------

// Keys written frame by frame, with the board's focus followed as the game moves it (the
// same steps KeyboardFocus takes), so the script can steer it to any square.
class KeyScript {
public:
    explicit KeyScript(long long firstFrame) : frame_(firstFrame) {}

    long long frame() const { return frame_; }
    const std::string& text() const { return text_; }

    KeyScript& key(const char* name, long long thenWait = kKeyGap) {
        text_ += "frame " + std::to_string(frame_) + " key " + name + "\n";
        frame_ += thenWait;
        return *this;
    }
    KeyScript& wait(long long frames) {
        frame_ += frames;
        return *this;
    }

    // The first arrow shows the focus where the game puts it: on `start`.
    KeyScript& showFocus(Position start) {
        at_ = start;
        column_ = start.x;
        return key("up");
    }
    // Arrows from the focused square to `target`; fails the test if an arrow would go
    // nowhere.
    KeyScript& focusOn(Position target) {
        for (int guard = 0; at_ != target; ++guard) {
            EXPECT_LT(guard, 4 * kSize)
                << "the focus does not reach " << target.x << "," << target.y;
            if (guard >= 4 * kSize) break;
            int dx = 0;
            int dy = 0;
            const char* name = nullptr;
            if (at_.y < target.y) {
                dy = 1;
                name = "up";
            } else if (at_.y > target.y) {
                dy = -1;
                name = "down";
            } else if (at_.x < target.x) {
                dx = 1;
                name = "right";
            } else {
                dx = -1;
                name = "left";
            }
            const Position next = KeyboardFocus::step(at_, dx, dy, column_, kSize);
            EXPECT_NE(next, at_) << "an arrow that goes nowhere";
            if (next == at_) break;
            at_ = next;
            if (dx != 0) column_ = at_.x;
            key(name);
        }
        return *this;
    }
    KeyScript& press() { return key("enter"); }

private:
    long long frame_;
    std::string text_;
    Position at_{0, 0};
    int column_ = 0;
};

// ---- What a run leaves behind ------------------------------------------------------------

using Pixel = std::array<double, 3>;

// The mean colour of the middle 70 % of board square (x, y) in the screenshot.
Pixel squareColour(const RgbaImage& image, Position square) {
    const Vec2 centre = GameScene::squareOnScreen(kSize, square.x, square.y, AppRun::kWindowWidth,
                                                  AppRun::kWindowHeight);
    // One square across on the screen: the distance to the next square's middle.
    const Vec2 next = GameScene::squareOnScreen(kSize, square.x + 1, square.y, AppRun::kWindowWidth,
                                                AppRun::kWindowHeight);
    const float half = (next.x - centre.x) * 0.35f;
    Pixel sum{0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(centre.y - half); y < static_cast<int>(centre.y + half); ++y) {
        for (int x = static_cast<int>(centre.x - half); x < static_cast<int>(centre.x + half);
             ++x) {
            const auto p = image.at(x, AppRun::kWindowHeight - 1 - y);
            for (int c = 0; c < 3; ++c) sum[c] += p[static_cast<std::size_t>(c)];
            ++n;
        }
    }
    for (double& c : sum) c /= std::max(n, 1);
    return sum;
}

double distance(const Pixel& a, const Pixel& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// The spread of the picture's brightness: near 0 for a blank (one-colour) frame.
double brightnessSpread(const RgbaImage& image) {
    double sum = 0;
    double squares = 0;
    const int n = image.width * image.height;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.at(x, y);
            const double v = (p[0] + p[1] + p[2]) / 3.0;
            sum += v;
            squares += v * v;
        }
    }
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// The reason toast stands in the gap between the person's card and the board's frame: a
// dark blue pill across the screen (canvas y 394). Its left end holds no text.
bool toastShown(const RgbaImage& image) {
    const AppRun::WindowPoint p = AppRun::fromCanvas({110, 394});
    Pixel mean{0, 0, 0};
    int n = 0;
    for (int y = static_cast<int>(p.y) - 4; y <= static_cast<int>(p.y) + 4; ++y) {
        for (int x = static_cast<int>(p.x) - 4; x <= static_cast<int>(p.x) + 4; ++x) {
            const auto px = image.at(x, y);
            for (int c = 0; c < 3; ++c) mean[c] += px[static_cast<std::size_t>(c)];
            ++n;
        }
    }
    for (double& c : mean) c /= n;
    return mean[2] > mean[0] + 10 && mean[0] < 90 && mean[1] < 100;
}

// Pixels of the amber that marks the pieces a refused press's answer is about, on the whole
// of board square (x, y).
int amberPixels(const RgbaImage& image, Position square) {
    const Vec2 centre = GameScene::squareOnScreen(kSize, square.x, square.y, AppRun::kWindowWidth,
                                                  AppRun::kWindowHeight);
    const Vec2 next = GameScene::squareOnScreen(kSize, square.x + 1, square.y, AppRun::kWindowWidth,
                                                AppRun::kWindowHeight);
    const float half = (next.x - centre.x) * 0.5f;
    int n = 0;
    for (int y = static_cast<int>(centre.y - half); y < static_cast<int>(centre.y + half); ++y) {
        for (int x = static_cast<int>(centre.x - half); x < static_cast<int>(centre.x + half);
             ++x) {
            const auto p = image.at(x, AppRun::kWindowHeight - 1 - y);
            const int r = p[0];
            const int g = p[1];
            const int b = p[2];
            n += r > 200 && g > 110 && g < 215 && b < 110 && r - b > 120 ? 1 : 0;
        }
    }
    return n;
}

class AppKeyboardRunTest : public ::testing::Test {
protected:
    AppKeyboardRunTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-keyboard-run-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppKeyboardRunTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path data(const std::string& name) const { return dir / name / "data"; }

    // Plays `script` from the splash on the data folder `name` to its last frame and keeps
    // that frame as artifacts/keyboard-run-<name>.png.
    RgbaImage play(const std::string& name, const KeyScript& script) {
        std::filesystem::create_directories(data(name));
        const auto file = dir / (name + ".txt");
        std::ofstream(file) << script.text();
        const auto picture = artifacts() / ("keyboard-run-" + name + ".png");
        std::filesystem::remove(picture);
        const AppTest::AppRun run = RunApp(
            {"--input", file.string(), "--frames", std::to_string(script.frame()), "--screenshot",
             picture.string(), "--data-dir", data(name).string(), "--assets", CHECKERS_ASSETS_DIR,
             "--fixed-step", "--unpaced", "--mute", "--ai-seed", std::to_string(kSeed)});
        EXPECT_EQ(run.status, 0) << run.err;
        std::string why;
        auto image = RgbaImage::load(picture.string(), &why);
        EXPECT_TRUE(image) << why;
        if (!image) return RgbaImage(AppRun::kWindowWidth, AppRun::kWindowHeight);
        EXPECT_EQ(image->width, AppRun::kWindowWidth);
        EXPECT_EQ(image->height, AppRun::kWindowHeight);
        EXPECT_GT(brightnessSpread(*image), 20) << "a blank frame";
        return *image;
    }

    // The player's switch for the last move's marks, stored before the run: off, or (when
    // never stored) on.
    void switchMarksOff(const std::string& name) {
        std::filesystem::create_directories(data(name));
        platform::PreferenceStore prefs(data(name).string());
        prefs.setInt("showLastMove", 0);
        ASSERT_TRUE(prefs.save());
    }

    // A data folder whose menu offers Continue for an Easy game saved at `position`.
    void seedSavedGame(const std::string& name, const CheckersLogic& position) {
        std::filesystem::create_directories(data(name));
        {
            platform::PreferenceStore prefs(data(name).string());
            prefs.setInt("FirstTime", 1);
            prefs.setInt("ContinuedBtn", 1);
            prefs.setString("GameType", "EASY");
            ASSERT_TRUE(prefs.save());
        }
        const GameProgressUtils::GameSnapshot snapshot{.gameMode = GameModeType::EASY,
                                                       .level = 0,
                                                       .gameTime = 12,
                                                       .logic = position.Clone(),
                                                       .moveRed = 9,
                                                       .moveBlack = 9};
        const auto written = GameProgressUtils::SaveInFolder(data(name).string(), snapshot, 0);
        ASSERT_TRUE(written) << written.error().describe();
    }

    // The marked squares differ between the run with the marks and the same run without
    // them; `unmarked` squares are drawn alike in both.
    static void expectMarksOnly(const RgbaImage& marked, const RgbaImage& plain,
                                const std::vector<Position>& marks,
                                const std::vector<Position>& unmarked) {
        for (const Position p : marks)
            EXPECT_GT(distance(squareColour(marked, p), squareColour(plain, p)), 12)
                << "square " << p.x << "," << p.y << " shows no mark";
        for (const Position p : unmarked)
            EXPECT_LT(distance(squareColour(marked, p), squareColour(plain, p)), 2)
                << "square " << p.x << "," << p.y << " is drawn otherwise";
    }

    // The saved game of Easy in the data folder.
    GameProgressUtils::LoadResult savedEasyGame(const std::string& name) const {
        return GameProgressUtils::ReadFile((data(name) / "snapshot0.dat").string());
    }

    std::filesystem::path dir;
};

TEST_F(AppKeyboardRunTest, ANewGameByKeysShowsTheRefusalsReasonAndMarksTheTurnPlayed) {
    CheckersLogic start(kSize, firstRunRules());
    const std::vector<Turn> legal = start.GetLegalMoves(Role::Black);
    ASSERT_FALSE(legal.empty());
    // The focus first shows on the first piece that can move; one row down stands a man
    // that cannot move.
    const Position first = legal.front().front().from;
    const Position stuck = KeyboardFocus::step(first, 0, -1, first.x, kSize);
    ASSERT_EQ(start.PieceAt(stuck.x, stuck.y), Role::Black);
    for (const Turn& t : legal) ASSERT_NE(t.front().from, stuck);
    const Turn& turn = legal.front();
    const Position landing = turn.back().to;

    // Tab to New Game, Enter; in the pop-up Tab passes its close button to Easy, Enter.
    KeyScript script(kMenuReady);
    script.key("tab").key("enter", kPopupOpen).key("tab").key("tab").key("enter", kToGame);
    script.showFocus(first).focusOn(stuck).press();
    script.focusOn(first).press().focusOn(landing).key("enter", kSlide + kAfterSlide);
    // With the marks on (the switch never touched), and the same run with them off.
    const RgbaImage shot = play("new-game", script);
    switchMarksOff("new-game-off");
    const RgbaImage plainShot = play("new-game-off", script);

    // The reason for the refused press was about the position before the turn: it went
    // with the turn played.
    EXPECT_FALSE(toastShown(shot));
    EXPECT_FALSE(toastShown(plainShot));
    // The square the man left is tinted; the empty squares of the middle rows are not.
    std::vector<Position> empty;
    for (int y = 3; y <= 4; ++y)
        for (int x = y % 2; x < kSize; x += 2)
            if (Position{x, y} != landing) empty.push_back({x, y});
    expectMarksOnly(shot, plainShot, {turn.front().from}, empty);

    // The data folder: the first run's preferences, and the game saved at the start of the
    // person's turn (the turn played is the computer's to answer, not saved yet).
    const AppRun::StoredPrefs prefs = AppRun::StoredPrefs::read(data("new-game"));
    EXPECT_EQ(prefs.integer("FirstTime"), 1);
    EXPECT_EQ(prefs.textOf("GameType"), "EASY");
    EXPECT_EQ(prefs.integer("showLastMove"), std::nullopt) << "the switch was never stored";
    const auto saved = savedEasyGame("new-game");
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(saved->moveRed, 0);
    EXPECT_EQ(saved->logic.PieceAt(turn.front().from.x, turn.front().from.y), Role::Black);
    EXPECT_TRUE(std::filesystem::exists(data("new-game") / "checkers.log"));
}

TEST_F(AppKeyboardRunTest, AContinuedGameByKeysRefusesAQuietMoveAndMarksTheCaptureWithItsGhost) {
    const CheckersLogic position = captureGame();
    const std::vector<Turn> legal = position.GetLegalMoves(Role::Black);
    ASSERT_EQ(legal.size(), 1u);
    ASSERT_EQ(legal.front().front().from, (Position{2, 2}));
    ASSERT_EQ(legal.front().back().to, (Position{4, 4}));

    // Tab past New Game, Choose Level and Quick Play to Continue, Enter. A quiet move of the
    // man on (6,2) is refused (the capture comes first), then the capture is played.
    KeyScript script(kMenuReady);
    script.key("tab").key("tab").key("tab").key("tab").key("enter", kToGame);
    script.showFocus({2, 2}).focusOn({6, 2}).press();
    script.focusOn({2, 2}).press().focusOn({4, 4}).key("enter", kSlide + kAfterSlide);
    seedSavedGame("capture", position);
    const RgbaImage shot = play("capture", script);
    seedSavedGame("capture-off", position);
    switchMarksOff("capture-off");
    const RgbaImage plainShot = play("capture-off", script);
    // The same game up to just after the refused press.
    KeyScript refusal(kMenuReady);
    refusal.key("tab").key("tab").key("tab").key("tab").key("enter", kToGame);
    refusal.showFocus({2, 2}).focusOn({6, 2}).press().wait(kAfterSlide);
    seedSavedGame("capture-refused", position);
    const RgbaImage refusedShot = play("capture-refused", refusal);

    // While the reason shows, the man that can take is marked; the other men are not.
    EXPECT_TRUE(toastShown(refusedShot)) << "the reason for the refused press shows";
    EXPECT_GT(amberPixels(refusedShot, {2, 2}), 40) << "the piece that can take is marked";
    EXPECT_EQ(amberPixels(refusedShot, {4, 0}), 0);
    EXPECT_EQ(amberPixels(shot, {2, 2}), 0) << "the mark went with the turn";
    EXPECT_EQ(amberPixels(shot, {4, 4}), 0);
    EXPECT_FALSE(toastShown(shot)) << "and so did the reason";
    // The square the capture started on is tinted and the taken man's square shows its
    // ghost; the empty squares round them show nothing.
    expectMarksOnly(shot, plainShot, {{2, 2}, {3, 3}},
                    {{0, 2}, {1, 3}, {5, 3}, {0, 4}, {2, 4}, {6, 4}, {5, 5}});

    // The game continued is the saved one: its snapshot still holds the position before the
    // capture and the counters as saved, until the person's next turn.
    const auto saved = savedEasyGame("capture");
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(saved->moveRed, 9);
    EXPECT_EQ(saved->logic.PieceAt(3, 3), Role::White);
    EXPECT_EQ(AppRun::StoredPrefs::read(data("capture")).textOf("GameType"), "EASY");
}

}  // namespace
