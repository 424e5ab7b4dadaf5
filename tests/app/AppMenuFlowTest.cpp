// The menus of the real program, pressed through the window like a person: from the splash
// to the menu, a game against Easy left for the menu and continued, the settings over the
// game (a new rule family for the same game, then a new board size for a new game), and the
// stage screen paged to its last page and back. Each run ends on a screen and saves it in
// artifacts/; the checks read what the run left in its data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "app/AppProcess.h"
#include "app/AppRunSupport.h"
#include "persistence/GameProgressUtils.h"
#include "platform/sdl/RgbaImage.h"
#include "platform/store/PreferenceStore.h"
#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/RuleSet.h"
#include "scenes/GameScene.h"
#include "screens/MenuManager.h"
#include "screens/StageController.h"

using AppRun::fromCanvas;
using AppRun::WindowPoint;
using AppTest::RunApp;
using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;
using platform::RgbaImage;
using platform::Vec2;

namespace {

// The screens' buttons and the preference reader are shared with the other runs of the
// program (app/AppRunSupport.h).
namespace Menu = AppRun::Menu;
namespace Game = AppRun::Game;
namespace Settings = AppRun::Settings;
namespace Stages = AppRun::Stages;
using AppRun::firstRunRules;
using AppRun::StoredPrefs;

// ---- Timing ------------------------------------------------------------------------------
// Frames of 1/60 s (--fixed-step), from the durations the screens run by.

using AppRun::frames;
using AppRun::kMenuReady;
// The New Game pop-up springs open in 0.5 s, then its buttons grow in 0.25 s.
constexpr long long kPopupOpen = 50;
// The menu fades out and the game scene starts; its first turn comes soon after.
constexpr long long kToGame = frames(MenuManager::kFadeOutSeconds) + 100;
// Home goes through the loading scene to the menu.
constexpr long long kToMenu = 70;
// The settings screen loads over the game or the menu; a list opens and closes.
constexpr long long kToSettings = 40;
constexpr long long kListOpen = 20;
// The game takes up its turn again after the settings close; a new game starts.
constexpr long long kResumed = 40;
// A page turn of the stage screen, and a little more before the next press.
constexpr long long kPageTurn = frames(StageController::kTurnSeconds) + 6;
// A slide takes 0.4 s a step, the computer waits 0.3 s before it thinks; the margin covers
// its worker on a busy machine.
constexpr long long kFramesPerStep = 24;
constexpr long long kComputerWait = 18;
constexpr long long kTurnMargin = 90;
// Between the press on a piece and the one on its landing square.
constexpr long long kSelectToLand = 15;

// The seconds Easy seeds its random choice from, fixed by --ai-seed.
constexpr int kSeed = 23;
constexpr int kSize = 8;

// ---- The planned game --------------------------------------------------------------------

// The American Standard preset: kings step one square, men capture forward only, any
// capture sequence may be chosen.
RuleSet americanRules() {
    RuleSet r = firstRunRules();
    r.flyingKing = false;
    r.captureBackward = false;
    r.captureMandatoryMaxMen = false;
    return r;
}

// A round: the person's turn (red, Black side) and the computer's reply.
struct Round {
    Turn person;
    std::size_t replySteps = 0;
};

// The game worked out up front: the person plays the strongest search's turn, Easy the turn
// it draws with the fixed seed. `after[r]` is the position after r rounds; from round
// `switchAt` on the game is played by the American Standard rules.
struct PlannedGame {
    std::vector<Round> rounds;
    std::vector<CheckersLogic> after;
};

PlannedGame planGame(int roundCount, int switchAt) {
    const auto previous = MinimaxAgents::secondsOfLocalTime;
    MinimaxAgents::secondsOfLocalTime = [] { return kSeed; };
    PlannedGame plan;
    CheckersLogic logic(kSize, firstRunRules());
    plan.after.push_back(logic.Clone());
    for (int r = 0; r < roundCount; ++r) {
        if (r == switchAt) logic.ApplyRuleSet(americanRules());
        Round round;
        const MinimaxAgents person(Role::Black, Role::White, 3);
        round.person = AppRun::pressable(logic.GetLegalMoves(Role::Black),
                                         person.StartAiMakeMove(logic, true));
        logic.MakeMoveSeq(round.person);
        const MinimaxAgents easy(Role::White, Role::Black, 0);
        const Turn reply = easy.StartAiMakeMove(logic, true);
        round.replySteps = reply.size();
        logic.MakeMoveSeq(reply);
        plan.rounds.push_back(round);
        plan.after.push_back(logic.Clone());
    }
    MinimaxAgents::secondsOfLocalTime = previous;
    return plan;
}

// ---- The input script --------------------------------------------------------------------

// An input script written as a person would go through the screens, frame by frame.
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
        const WindowPoint p = fromCanvas(canvas);
        return clickWindow(p, thenWait);
    }
    Script& clickWindow(WindowPoint p, long long thenWait) {
        line(frame_, "click", p);
        return wait(thenWait);
    }
    // A mouse drag across the window from `from` to `to`.
    Script& swipe(Vec2 from, Vec2 to, long long thenWait) {
        const WindowPoint a = fromCanvas(from);
        const WindowPoint b = fromCanvas(to);
        line(frame_, "mouse-down", a);
        line(frame_ + 2, "mouse-move", b);
        line(frame_ + 4, "mouse-up", b);
        return wait(thenWait);
    }

    // The person's turns of rounds [from, to) of the plan, each waited out to the end of
    // the computer's reply.
    Script& play(const PlannedGame& plan, int from, int to) {
        for (int r = from; r < to; ++r) {
            const Round& round = plan.rounds[static_cast<std::size_t>(r)];
            clickWindow(square(round.person.front().from.x, round.person.front().from.y),
                        kSelectToLand);
            clickWindow(
                square(round.person.back().to.x, round.person.back().to.y),
                kFramesPerStep * static_cast<long long>(round.person.size() + round.replySteps) +
                    kComputerWait + kTurnMargin);
        }
        return *this;
    }

    // The menu's New Game pop-up, then Easy.
    Script& startEasy() {
        click(Menu::kNewGame, kPopupOpen);
        return click(Menu::easyButton(), kToGame);
    }
    Script& home() { return click(Game::kHome, kToMenu); }
    Script& continueGame() { return click(Menu::kContinue, kToGame); }
    Script& settingsOverGame() { return click(Game::kSettings, kToSettings); }
    // Opens the list at `control` and picks option `index`.
    Script& choose(Vec2 control, int index) {
        click(control, kListOpen);
        return click(Settings::option(control, index), kListOpen);
    }
    Script& resume() { return click(Settings::kResume, kResumed); }

private:
    static WindowPoint square(int x, int y) {
        return AppRun::fromScreen(
            GameScene::squareOnScreen(kSize, x, y, AppRun::kWindowWidth, AppRun::kWindowHeight));
    }

    void line(long long frame, const char* action, WindowPoint p) {
        std::ostringstream out;
        out << "frame " << frame << ' ' << action << ' ' << p.x << ' ' << p.y << "\n";
        text_ += out.str();
    }

    long long frame_;
    std::string text_;
};

// ---- What a run leaves behind ------------------------------------------------------------

// The Easy game saved in the data folder.
GameProgressUtils::LoadResult savedEasyGame(const std::filesystem::path& data) {
    return GameProgressUtils::ReadFile((data / "snapshot0.dat").string());
}

void expectPosition(const CheckersLogic& saved, const CheckersLogic& planned, const char* what) {
    ASSERT_EQ(saved.BoardSize(), planned.BoardSize()) << what;
    int different = 0;
    for (int y = 0; y < planned.BoardSize(); ++y)
        for (int x = 0; x < planned.BoardSize(); ++x)
            different += saved.PieceAt(x, y) != planned.PieceAt(x, y) ? 1 : 0;
    EXPECT_EQ(different, 0) << what << ": squares that differ from the planned game";
}

// A window pixel of a screenshot, at a canvas point.
std::array<std::uint8_t, 4> pixelAt(const RgbaImage& image, Vec2 canvas) {
    const WindowPoint p = fromCanvas(canvas);
    return image.at(static_cast<int>(p.x), static_cast<int>(p.y));
}

int colourDistance(const std::array<std::uint8_t, 4>& a, const std::array<std::uint8_t, 4>& b) {
    int d = 0;
    for (int i = 0; i < 3; ++i) d += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return d;
}

// The page dot that stands out: the filled one is gold, the others pale.
int filledDot(const RgbaImage& image) {
    int found = -1;
    for (int page = 0; page < Stages::kPages; ++page) {
        const auto p = pixelAt(image, Stages::dot(page));
        const bool gold = p[0] > 180 && p[2] < p[0] - 80;
        if (gold) found = found == -1 ? page : -2;
    }
    return found;
}

class AppMenuFlowTest : public ::testing::Test {
protected:
    AppMenuFlowTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("checkers-menu-flow-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~AppMenuFlowTest() override { std::filesystem::remove_all(dir); }

    std::filesystem::path data(const std::string& name) const { return dir / name / "data"; }

    // Plays `script` from the splash on the data folder `name` up to its last frame, and
    // saves that frame as artifacts/menu-flow-<shot>.png.
    RgbaImage play(const std::string& name, const Script& script, const std::string& shot) {
        std::filesystem::create_directories(data(name));
        const auto file = dir / (shot + ".txt");
        std::ofstream(file) << script.text();
        const auto picture = AppRun::artifacts() / ("menu-flow-" + shot + ".png");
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
        return *image;
    }

    // Whether the Continue button shows: its face matches the Choose Level button's, the same
    // picture, at a spot left of both captions.
    static bool continueShown(const RgbaImage& menu) {
        const float left = Menu::kNewGame.x - Menu::kWideHalfWidth * 0.8f;
        return colourDistance(pixelAt(menu, {left, Menu::kContinue.y}),
                              pixelAt(menu, {left, Menu::kChooseLevel.y})) < 30;
    }

    // A data folder that holds an Easy game saved after `rounds` rounds of the plan, as a
    // person leaves it for the menu.
    void seedSavedGame(const std::string& name, const PlannedGame& plan, int rounds) {
        std::filesystem::create_directories(data(name));
        {
            platform::PreferenceStore prefs(data(name).string());
            prefs.setInt("FirstTime", 1);
            prefs.setInt("ContinuedBtn", 1);
            prefs.setString("GameType", "EASY");
            ASSERT_TRUE(prefs.save());
        }
        GameProgressUtils::GameSnapshot saved{
            .gameMode = GameModeType::EASY,
            .level = 0,
            .gameTime = 30,
            .logic = plan.after[static_cast<std::size_t>(rounds)].Clone(),
            .moveRed = rounds,
            .moveBlack = rounds};
        const auto written = GameProgressUtils::SaveInFolder(data(name).string(), saved, 0);
        ASSERT_TRUE(written) << written.error().describe();
    }

    std::filesystem::path dir;
};

// The first run: the menu comes out of the splash with nothing to continue.
TEST_F(AppMenuFlowTest, TheFirstRunGoesFromTheSplashToAMenuWithoutContinue) {
    // Midway through the splash the menu is not there yet.
    const RgbaImage splash = play("splash", Script(kMenuReady / 2), "splash");
    const RgbaImage menu = play("first", Script(kMenuReady).wait(60), "menu-first-run");
    EXPECT_GT(colourDistance(pixelAt(splash, Menu::kNewGame), pixelAt(menu, Menu::kNewGame)), 90);
    EXPECT_FALSE(continueShown(menu));
    const StoredPrefs prefs = StoredPrefs::read(data("first"));
    EXPECT_EQ(prefs.integer("FirstTime"), 1);
    EXPECT_EQ(prefs.integer("ContinuedBtn"), 0);
}

// Easy from the New Game pop-up, three rounds, home: the menu offers Continue. A second run
// continues the game, plays a round, goes home and continues again: each time the game goes
// on from the saved position.
TEST_F(AppMenuFlowTest, AnEasyGameLeftForTheMenuIsContinuedWhereItStood) {
    constexpr int kFirstRounds = 3;
    const PlannedGame plan = planGame(kFirstRounds + 2, -1);

    Script first(kMenuReady);
    first.startEasy().play(plan, 0, kFirstRounds).home().wait(30);
    const RgbaImage menu = play("game", first, "menu-continue");
    EXPECT_TRUE(continueShown(menu));
    const StoredPrefs prefs = StoredPrefs::read(data("game"));
    EXPECT_EQ(prefs.textOf("GameType"), "EASY");
    EXPECT_EQ(prefs.integer("ContinuedBtn"), 1);
    {
        const auto saved = savedEasyGame(data("game"));
        ASSERT_TRUE(saved) << saved.error().describe();
        EXPECT_EQ(saved->gameMode, GameModeType::EASY);
        EXPECT_EQ(saved->moveRed, kFirstRounds);
        EXPECT_EQ(saved->moveBlack, kFirstRounds);
        expectPosition(saved->logic, plan.after[kFirstRounds], "after the first run");
    }

    // The turns of the next rounds can only be played on the saved position.
    Script second(kMenuReady);
    second.continueGame()
        .play(plan, kFirstRounds, kFirstRounds + 1)
        .home()
        .continueGame()
        .play(plan, kFirstRounds + 1, kFirstRounds + 2);
    play("game", second, "game-continued");
    const auto saved = savedEasyGame(data("game"));
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(saved->moveRed, kFirstRounds + 2);
    EXPECT_EQ(saved->moveBlack, kFirstRounds + 2);
    expectPosition(saved->logic, plan.after[kFirstRounds + 2], "after the second run");
}

// Over a continued game: the American Standard preset, resume, and the same game goes on by
// the new rules; the settings again, 10 x 10, resume, and a new game of that size starts.
TEST_F(AppMenuFlowTest, TheSettingsOverAGameChangeItsRulesAndThenItsBoardSize) {
    constexpr int kSavedRounds = 3;
    const PlannedGame plan = planGame(kSavedRounds + 1, kSavedRounds);
    const Vec2 rules = Settings::list(true, Settings::kRules, Settings::kRuleFamilyRow);
    const Vec2 size = Settings::list(true, Settings::kBoard, Settings::kBoardSizeRow);

    // Rules, resume, a round; the settings again with 10 x 10 chosen, still open.
    seedSavedGame("rules", plan, kSavedRounds);
    Script script(kMenuReady);
    script.continueGame()
        .settingsOverGame()
        .choose(rules, Settings::kAmericanStandard)
        .resume()
        .play(plan, kSavedRounds, kSavedRounds + 1)
        .settingsOverGame()
        .choose(size, Settings::kBoard10x10);
    play("rules", script, "settings-over-game");
    {
        const StoredPrefs prefs = StoredPrefs::read(data("rules"));
        // The record: the preset's family and options.
        EXPECT_EQ(prefs.textOf("kRule"), "0");
        EXPECT_EQ(prefs.textOf("kKingType"), "0");
        EXPECT_EQ(prefs.textOf("kCaptureType"), "1");
        EXPECT_EQ(prefs.textOf("kKingPriority"), "0");
        EXPECT_EQ(prefs.textOf("kBoardSize"), "1");
        // The screen's own keys name the same, and backward captures went off where the
        // game reads them.
        EXPECT_EQ(prefs.integer("RuleDrop"), 0);
        EXPECT_EQ(prefs.integer("kingDrop"), 0);
        EXPECT_EQ(prefs.integer("menCapture"), 0);
        EXPECT_EQ(prefs.integer("CaptureBackward"), 0);
        EXPECT_EQ(prefs.integer("kingPriority"), 0);
        // The same game went on by the new rules.
        const auto saved = savedEasyGame(data("rules"));
        ASSERT_TRUE(saved) << saved.error().describe();
        EXPECT_EQ(saved->moveRed, kSavedRounds + 1);
        expectPosition(saved->logic, plan.after[kSavedRounds + 1], "after the new rules");
        EXPECT_EQ(Assets::Script::BoardText::FormatRules(saved->logic.Rules()),
                  Assets::Script::BoardText::FormatRules(americanRules()));
    }

    // The same again to the end: resume starts a new game of 10 x 10.
    seedSavedGame("size", plan, kSavedRounds);
    script.resume().wait(kResumed);
    play("size", script, "game-new-size");
    const StoredPrefs prefs = StoredPrefs::read(data("size"));
    EXPECT_EQ(prefs.textOf("kBoardSize"), "2");
    EXPECT_EQ(prefs.textOf("kRule"), "0");
    const auto saved = savedEasyGame(data("size"));
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(saved->logic.BoardSize(), 10);
    EXPECT_EQ(saved->moveRed, 0);
    EXPECT_EQ(saved->moveBlack, 0);
    EXPECT_FALSE(saved->logic.Rules().flyingKing);
}

// The settings over the main menu leave out the switch for a running game; their Stages
// button opens the stage screen. Its pages turn by the next button to the last page and no
// further, and by swipes back to the first and no further.
TEST_F(AppMenuFlowTest, TheStageScreenPagesToTheLastPageAndBack) {
    Script script(kMenuReady);
    script.click(Menu::kSettings, kToSettings);
    play("over-menu", script, "settings-over-menu");

    // One press more than there are pages to turn.
    script.click(Settings::kStages, kToSettings);
    for (int turn = 0; turn < Stages::kPages; ++turn) script.click(Stages::kNext, kPageTurn);
    const RgbaImage lastPage = play("last", script, "stages-last-page");
    EXPECT_EQ(filledDot(lastPage), Stages::kPages - 1);

    // Swipes to the right turn back, a press on the previous button one more time.
    for (int turn = 0; turn < Stages::kPages - 1; ++turn)
        script.swipe(Stages::kSwipeFrom, Stages::kSwipeTo, kPageTurn);
    script.click(Stages::kPrevious, kPageTurn);
    const RgbaImage firstPage = play("first", script, "stages-back-to-first");
    EXPECT_EQ(filledDot(firstPage), 0);
}

}  // namespace
