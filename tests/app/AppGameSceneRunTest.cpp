// Whole games of the real program, pressed through the window like a person: a 6 x 6 game
// against Easy from the first selection to the win window, and one against Master to its
// end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "persistence/GameProgressUtils.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/store/PreferenceStore.h"
#include "rules/CheckersLogic.h"
#include "rules/RepeatedTurns.h"
#include "rules/RuleSet.h"
#include "scenes/GameScene.h"

using AppRun::artifacts;
using AppRun::pressable;
using AppTest::RunApp;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;
using platform::PreferenceStore;
using platform::RgbaImage;

namespace {

constexpr int kWidth = AppRun::kWindowWidth;
constexpr int kHeight = AppRun::kWindowHeight;
constexpr int kSize = 6;
// The seconds Easy seeds its random choice from, fixed by --ai-seed.
constexpr int kSeed = 17;
// Frames of 1/60 s: one step of a slide takes 0.4 s, the computer waits 0.3 s first.
constexpr long long kFramesPerStep = 24;
constexpr long long kComputerWait = 18;
// Room for the computer's worker and anything slow on a busy machine.
constexpr long long kMargin = 90;

// The rules the test's settings give the game: men capture forward only, kings step one
// square, captures are compulsory and the longest sequence must be taken.
RuleSet gameRules() {
    RuleSet r;
    r.captureBackward = false;
    r.flyingKing = false;
    r.flyingKingStopAfterCapture = false;
    r.kingCapturePriority = false;
    r.captureMandatory = true;
    r.captureMandatoryMaxMen = true;
    return r;
}

// The whole game worked out up front: the person (red, Black side) plays the strongest
// search's turn, the computer the turn Easy draws with the fixed seed, or Master's within
// its count of positions (a --fixed-step run counts positions, not time).
struct PlannedGame {
    std::vector<Turn> personTurns;
    std::vector<std::size_t> computerSteps;  // steps of the computer's reply to each turn
    Role winner = Role::NONE;
    // A side kept shuttling between two turns: the game would ask for a draw.
    bool repeated = false;
};

PlannedGame planGame(int computerLevel = 0) {
    const auto previous = MinimaxAgents::secondsOfLocalTime;
    MinimaxAgents::secondsOfLocalTime = [] { return kSeed; };
    PlannedGame plan;
    CheckersLogic logic(kSize, gameRules());
    for (int round = 0; round < 60; ++round) {
        plan.winner = logic.CheckEndGameGetWinner(Role::Black);
        if (plan.winner != Role::NONE) break;
        const MinimaxAgents person(Role::Black, Role::White, 3);
        const Turn chosen =
            pressable(logic.GetLegalMoves(Role::Black), person.StartAiMakeMove(logic, true));
        plan.personTurns.push_back(chosen);
        logic.MakeMoveSeq(chosen);
        plan.winner = logic.CheckEndGameGetWinner(Role::White);
        if (plan.winner != Role::NONE) break;
        plan.repeated =
            plan.repeated || Assets::Script::CountRepeatedTurns(logic.histories).repeated;
        MinimaxAgents computer(Role::White, Role::Black, computerLevel);
        computer.masterLimits = MinimaxAgents::MasterLimits(true);
        const Turn reply = computer.StartAiMakeMove(logic, true);
        plan.computerSteps.push_back(reply.size());
        logic.MakeMoveSeq(reply);
        plan.repeated =
            plan.repeated || Assets::Script::CountRepeatedTurns(logic.histories).repeated;
    }
    MinimaxAgents::secondsOfLocalTime = previous;
    return plan;
}

// The window point (origin top left) of a square's middle.
std::string windowPoint(int x, int y) {
    const platform::Vec2 s = GameScene::squareOnScreen(kSize, x, y, kWidth, kHeight);
    std::ostringstream out;
    out << s.x << ' ' << (static_cast<float>(kHeight) - s.y);
    return out.str();
}

// The input script of the planned game: each turn a press on the piece, then one on its
// last landing square, with time for both slides and the computer's wait between turns.
struct Script {
    std::string text;
    long long midFrame = 0;  // a piece selected, its paths shown
    long long lastFrame = 0;
};

Script writeScript(const PlannedGame& plan) {
    Script s;
    std::ostringstream out;
    long long frame = 90;  // the scene's start and its first turn
    for (std::size_t i = 0; i < plan.personTurns.size(); ++i) {
        const Turn& t = plan.personTurns[i];
        out << "frame " << frame << " click " << windowPoint(t.front().from.x, t.front().from.y)
            << "\n";
        if (i == 3) s.midFrame = frame + 8;
        frame += 15;
        out << "frame " << frame << " click " << windowPoint(t.back().to.x, t.back().to.y) << "\n";
        const std::size_t reply = i < plan.computerSteps.size() ? plan.computerSteps[i] : 0;
        frame +=
            kFramesPerStep * static_cast<long long>(t.size() + reply) + kComputerWait + kMargin;
    }
    // The last window opens as the next turn would start, and grows in 0.5 s.
    s.lastFrame = frame + 60;
    out << "frame " << s.lastFrame << " quit\n";
    s.text = out.str();
    return s;
}

// Settings of a person who chose `gameType` (Easy unless told) on a 6 x 6 board with the
// rules above.
void writeSettings(const std::filesystem::path& data, const std::string& gameType) {
    PreferenceStore prefs(data.string());
    prefs.setString("GameType", gameType);
    prefs.setString("kBoardSize", "0");
    prefs.setString("kKingType", "0");
    prefs.setString("kCaptureType", "0");
    prefs.setString("kKingPriority", "0");
    prefs.setString("kShowHint", "1");
    prefs.setInt("CaptureBackward", 0);
    prefs.setInt("playAsDrop", 0);
    ASSERT_TRUE(prefs.save());
}

class AppGameSceneRunTest : public ::testing::Test {
protected:
    AppGameSceneRunTest() {
        dir = std::filesystem::temp_directory_path() /
              ("checkers-game-run-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppGameSceneRunTest() override { std::filesystem::remove_all(dir); }

    // Plays the script for `frames` frames on a fresh data folder and saves the last frame.
    AppTest::AppRun play(const std::string& name, const std::string& script, long long frames,
                         const std::filesystem::path& shot, const std::string& gameType = "EASY") {
        const auto data = dir / name / "data";
        std::filesystem::create_directories(data);
        writeSettings(data, gameType);
        const auto file = dir / (name + ".txt");
        std::ofstream(file) << script;
        return RunApp({"--scene", "GameScene", "--input", file.string(), "--frames",
                       std::to_string(frames), "--screenshot", shot.string(), "--data-dir",
                       data.string(), "--assets", CHECKERS_ASSETS_DIR, "--fixed-step", "--unpaced",
                       "--mute", "--ai-seed", std::to_string(kSeed)});
    }

    std::filesystem::path dir;
};

// The share of pixels in a box of the picture that are near white (the windows' panels).
double whiteShare(const RgbaImage& image, int x0, int y0, int x1, int y1) {
    int white = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const auto p = image.at(x, y);
            white += (p[0] > 215 && p[1] > 215 && p[2] > 215) ? 1 : 0;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(white) / all : 0;
}

TEST_F(AppGameSceneRunTest, AGameAgainstEasyPlayedThroughTheWindowEndsInTheWinWindow) {
    const PlannedGame plan = planGame();
    ASSERT_EQ(plan.winner, Role::Black) << "the planned game must be won by the person";
    ASSERT_GE(plan.personTurns.size(), 5u);
    const Script script = writeScript(plan);

    // Mid-play: a piece of the person's is selected, its paths shown on the board.
    const auto midShot = artifacts() / "game-scene-mid-play.png";
    const auto mid = play("mid", script.text, script.midFrame, midShot);
    ASSERT_EQ(mid.status, 0) << mid.err;

    // The whole game, to the win window.
    const auto endShot = artifacts() / "game-scene-end-window.png";
    const auto end = play("end", script.text, script.lastFrame + 30, endShot);
    ASSERT_EQ(end.status, 0) << end.err;

    std::string why;
    const auto midImage = RgbaImage::load(midShot.string(), &why);
    ASSERT_TRUE(midImage) << why;
    const auto endImage = RgbaImage::load(endShot.string(), &why);
    ASSERT_TRUE(endImage) << why;
    ASSERT_EQ(endImage->width, kWidth);
    ASSERT_EQ(endImage->height, kHeight);
    // The middle of the screen: the board during play, the win window's light panel after.
    EXPECT_LT(whiteShare(*midImage, 170, 400, 370, 560), 0.2);
    EXPECT_GT(whiteShare(*endImage, 170, 400, 370, 560), 0.6);

    // The data folder: the win was counted and timed, and the game is over: its saved game
    // has gone, so that Continue does not bring it back.
    const auto data = dir / "end" / "data";
    const PreferenceStore prefs(data.string());
    EXPECT_EQ(prefs.getInt("winCounter", 0), 1);
    const std::string best = prefs.getString("kBestTimeEasy");
    ASSERT_FALSE(best.empty());
    const long bestMs = std::stol(best);
    EXPECT_GT(bestMs, 0);
    EXPECT_LT(bestMs, 10 * 60 * 1000);
    EXPECT_EQ(bestMs % 1000, 0);
    EXPECT_EQ(prefs.getString("GameType"), "EASY");

    EXPECT_FALSE(std::filesystem::exists(data / "snapshot0.dat"));

    // The mid-play run saved its game too, two turns in and never more.
    const auto midSaved =
        GameProgressUtils::ReadFile((dir / "mid" / "data" / "snapshot0.dat").string());
    ASSERT_TRUE(midSaved) << midSaved.error().describe();
    EXPECT_EQ(midSaved->moveRed, 3);
}

// A game against Master played to its end through the window: Master's turns on the run's
// reproducible clock are the ones worked out beside it, it beats the person's four-turn
// search, and the game is over on disk: Master's saved game gone, no best time, the game in
// the record as lost to the Master computer, the other levels' files never written.
TEST_F(AppGameSceneRunTest, AGameAgainstMasterPlayedThroughTheWindowEndsInTheLoseWindow) {
    const PlannedGame plan = planGame(MinimaxAgents::kMasterLevel);
    ASSERT_EQ(plan.winner, Role::White) << "Master must win the planned game";
    ASSERT_FALSE(plan.repeated) << "the planned game must not ask for a draw";
    ASSERT_GE(plan.personTurns.size(), 3u);
    const Script script = writeScript(plan);

    const auto endShot = artifacts() / "game-scene-master-end-window.png";
    const auto end = play("master", script.text, script.lastFrame + 30, endShot, "MASTER");
    ASSERT_EQ(end.status, 0) << end.err;
    std::string why;
    const auto endImage = RgbaImage::load(endShot.string(), &why);
    ASSERT_TRUE(endImage) << why;
    // The lose window's light panel over the middle of the screen.
    EXPECT_GT(whiteShare(*endImage, 170, 400, 370, 560), 0.6);

    const auto data = dir / "master" / "data";
    const PreferenceStore prefs(data.string());
    EXPECT_EQ(prefs.getString("GameType"), "MASTER");
    EXPECT_EQ(prefs.getInt("winCounter", 0), 0);
    EXPECT_EQ(prefs.getString("kBestTimeMaster", "2147483647"), "2147483647");
    for (int level = 0; level <= 5; ++level) {
        EXPECT_FALSE(std::filesystem::exists(data / ("snapshot" + std::to_string(level) + ".dat")))
            << level;
    }
    std::ifstream record(data / "games.pdn");
    const std::string games((std::istreambuf_iterator<char>(record)),
                            std::istreambuf_iterator<char>());
    // The record names the sides as draughts does, the side that opened as White: here the
    // person, so Master is Black and won.
    EXPECT_NE(games.find("[White \"Player\"]"), std::string::npos) << games;
    EXPECT_NE(games.find("[Black \"Computer (MASTER)\"]"), std::string::npos) << games;
    EXPECT_NE(games.find("[Result \"0-1\"]"), std::string::npos) << games;
}

}  // namespace
