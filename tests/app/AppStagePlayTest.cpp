// Stages in the real program, pressed through the window like a person: from the menu's
// settings to the stage screen, stage 1 of Easy opened by its card and its solution played on
// the board, the stage window with its stars; then the program started again on the same data
// folder, whose stage screen shows the stars on the card and stage 2 open. A wrong turn fails
// the stage. Each run saves its last frame in artifacts/; the checks read the screenshots and
// what the runs left in their data folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "persistence/StageCatalogue.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "platform/sdl/RgbaImage.h"
#include "scenes/GameScene.h"
#include "screens/MenuManager.h"

using AppRun::fromCanvas;
using AppRun::WindowPoint;
using AppTest::RunApp;
using Assets::Script::Turn;
using platform::RgbaImage;
using platform::Vec2;

namespace {

namespace Menu = AppRun::Menu;
namespace Settings = AppRun::Settings;
using AppRun::frames;
using AppRun::kMenuReady;

// The settings load over the menu; the stage screen replaces them; the game scene starts
// and its first turn comes soon after.
constexpr long long kToSettings = 40;
constexpr long long kToStages = 60;
constexpr long long kToGame = frames(MenuManager::kFadeOutSeconds) + 100;
// A slide takes 0.4 s a step, the computer waits 0.3 s before its reply; the margin covers
// the window's coming in (half a second).
constexpr long long kFramesPerStep = 24;
constexpr long long kComputerWait = 18;
constexpr long long kTurnMargin = 60;
constexpr long long kBetweenPresses = 15;

// The first card of the stage screen's first page, and the next two along its row; the
// stars of a card below its number (StageScreenLayout).
constexpr Vec2 kFirstCard{220, 1420};
constexpr float kCardStep = 320;
constexpr Vec2 card(int number) {
    return {kFirstCard.x + kCardStep * static_cast<float>(number - 1), kFirstCard.y};
}
constexpr Vec2 kStarOffsets[] = {{-68, -84}, {0, -78}, {68, -84}};
// A spot of a card's face away from its texts, stars and lock.
constexpr Vec2 kFaceSpot{-100, 10};

class Script {
public:
    explicit Script(long long firstFrame) : frame_(firstFrame) {}
    long long frame() const { return frame_; }
    const std::string& text() const { return text_; }

    Script& wait(long long frames) {
        frame_ += frames;
        return *this;
    }
    Script& click(Vec2 canvas, long long thenWait) {
        return clickWindow(fromCanvas(canvas), thenWait);
    }
    // The menu's settings, their Stages button, then the stage screen.
    Script& toStages() {
        click(Menu::kSettings, kToSettings);
        return click(Settings::kStages, kToStages);
    }
    // A turn of the person's on the board of `n` squares: the piece, then each landing; then
    // its slide and the computer's reply of `replySteps` steps.
    Script& turn(int n, const Turn& t, std::size_t replySteps) {
        clickWindow(square(n, t.front().from.x, t.front().from.y), kBetweenPresses);
        for (std::size_t i = 0; i < t.size(); ++i)
            clickWindow(square(n, t[i].to.x, t[i].to.y), i + 1 < t.size() ? kBetweenPresses : 0);
        return wait(kFramesPerStep * static_cast<long long>(t.size() + replySteps) + kComputerWait +
                    kTurnMargin);
    }

private:
    static WindowPoint square(int n, int x, int y) {
        return AppRun::fromScreen(
            GameScene::squareOnScreen(n, x, y, AppRun::kWindowWidth, AppRun::kWindowHeight));
    }
    Script& clickWindow(WindowPoint p, long long thenWait) {
        std::ostringstream out;
        out << "frame " << frame_ << " click " << p.x << ' ' << p.y << "\n";
        text_ += out.str();
        return wait(thenWait);
    }

    long long frame_;
    std::string text_;
};

std::array<std::uint8_t, 4> pixelAt(const RgbaImage& image, Vec2 canvas) {
    const WindowPoint p = fromCanvas(canvas);
    return image.at(static_cast<int>(p.x), static_cast<int>(p.y));
}
int colourDistance(const std::array<std::uint8_t, 4>& a, const std::array<std::uint8_t, 4>& b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return d;
}
bool gold(const std::array<std::uint8_t, 4>& p) {
    return p[0] > 180 && p[2] < p[0] - 80;
}
// The filled stars card `number` shows.
int starsOnCard(const RgbaImage& image, int number) {
    int filled = 0;
    for (const Vec2 offset : kStarOffsets)
        filled +=
            gold(pixelAt(image, {card(number).x + offset.x, card(number).y + offset.y})) ? 1 : 0;
    return filled;
}
std::array<std::uint8_t, 4> faceOf(const RgbaImage& image, int number) {
    return pixelAt(image, {card(number).x + kFaceSpot.x, card(number).y + kFaceSpot.y});
}

class AppStagePlayTest : public ::testing::Test {
protected:
    AppStagePlayTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("checkers-stage-play-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        auto read = StageCatalogue::Load(StageCatalogue::PathIn(CHECKERS_ASSETS_DIR));
        EXPECT_TRUE(read) << read.error().describe();
        if (read) catalogue = std::move(*read);
    }
    ~AppStagePlayTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path data() const { return dir / "data"; }

    // Plays `script` from the splash up to its last frame and saves that frame as
    // artifacts/stage-<shot>.png.
    RgbaImage play(const Script& script, const std::string& shot) {
        const auto file = dir / (shot + ".txt");
        std::ofstream(file) << script.text();
        const auto picture = AppRun::artifacts() / ("stage-" + shot + ".png");
        std::filesystem::remove(picture);
        const AppTest::AppRun run =
            RunApp({"--input", file.string(), "--frames", std::to_string(script.frame()),
                    "--screenshot", picture.string(), "--data-dir", data().string(), "--assets",
                    CHECKERS_ASSETS_DIR, "--fixed-step", "--unpaced", "--mute", "--ai-seed", "7"});
        EXPECT_EQ(run.status, 0) << run.err;
        std::string why;
        auto image = RgbaImage::load(picture.string(), &why);
        EXPECT_TRUE(image) << why;
        if (!image) return RgbaImage(AppRun::kWindowWidth, AppRun::kWindowHeight);
        return *image;
    }
    // Easy's stage table as the data folder holds it.
    StageUtils::Table easyStages() const {
        auto table = StageUtils::ReadFile((data() / StageManager::FILE_NAME_EASY).string());
        EXPECT_TRUE(table) << table.error().describe();
        return table ? *table : StageUtils::Table{};
    }
    // The person's turns of stage 1 of Easy played from its card, each with its reply.
    Script throughStageOne(std::size_t personTurns) {
        const CatalogueStage& stage = *catalogue.stage(GameModeType::EASY, 1);
        Script script(kMenuReady);
        script.toStages().click(card(1), kToGame);
        const auto& solution = stage.solutionTurns;
        for (std::size_t i = 0; i < personTurns && i < solution.size(); i += 2) {
            const std::size_t reply = i + 1 < solution.size() ? solution[i + 1].size() : 0;
            script.turn(stage.boardSize, solution[i], reply);
        }
        return script;
    }

    std::filesystem::path dir;
    StageCatalogue catalogue;
};

TEST_F(AppStagePlayTest, StageOneOfEasyPlayedFromItsCardShowsItsStarsAgainAfterARestart) {
    const CatalogueStage* stage = catalogue.stage(GameModeType::EASY, 1);
    ASSERT_NE(stage, nullptr);
    const std::size_t turns = stage->solutionTurns.size();

    // The stage in play before its last turn, then the window its last turn opens.
    play(throughStageOne(turns - 1), "in-play");
    play(throughStageOne(turns), "win-window");

    StageUtils::Table table = easyStages();
    ASSERT_TRUE(table.count(0) && table.count(1) && table.count(2));
    EXPECT_EQ(table[0]->Star(), 3) << "the solution within its par, without help";
    EXPECT_EQ(table[0]->IsDone(), 1);
    EXPECT_LT(table[0]->TimePlay(), StageInfo::NO_TIME);
    EXPECT_EQ(table[1]->IsUnlock(), 1);
    EXPECT_EQ(table[2]->IsUnlock(), 0);
    // The stage is no game of the level: nothing saved for Continue, nothing in the record.
    EXPECT_FALSE(std::filesystem::exists(data() / "snapshot0.dat"));
    EXPECT_FALSE(std::filesystem::exists(data() / "games.pdn"));

    // Started again: the stage screen reads the files.
    Script again(kMenuReady);
    again.toStages();
    const RgbaImage cards = play(again, "cards-after-restart");
    EXPECT_EQ(starsOnCard(cards, 1), 3);
    EXPECT_EQ(starsOnCard(cards, 2), 0);
    EXPECT_LT(colourDistance(faceOf(cards, 2), faceOf(cards, 1)), 30) << "stage 2 unlocked";
    EXPECT_GT(colourDistance(faceOf(cards, 3), faceOf(cards, 1)), 60) << "stage 3 locked";
    EXPECT_EQ(easyStages()[0]->Star(), 3);
}

TEST_F(AppStagePlayTest, AWrongFirstTurnFailsTheStageAndRecordsNothing) {
    const CatalogueStage* stage = catalogue.stage(GameModeType::EASY, 1);
    ASSERT_NE(stage, nullptr);
    const Turn& right = stage->solutionTurns.front();
    Turn wrong;
    for (const Turn& t : stage->startPosition().GetLegalMoves(CatalogueStage::kPerson))
        if (t != right && wrong.empty()) wrong = t;
    ASSERT_FALSE(wrong.empty()) << "stage 1 has no other turn to play";
    Script script(kMenuReady);
    script.toStages().click(card(1), kToGame).turn(stage->boardSize, wrong, 0).wait(kTurnMargin);
    play(script, "failed-window");

    StageUtils::Table table = easyStages();
    ASSERT_TRUE(table.count(0) && table.count(1));
    EXPECT_EQ(*table[0], StageInfo(0, 0, 0, 1, StageInfo::NO_TIME));
    EXPECT_EQ(table[1]->IsUnlock(), 0);
    EXPECT_FALSE(std::filesystem::exists(data() / "snapshot0.dat"));
}

}  // namespace
