// The menus and screens of the real program in a real X window, pressed from outside: the
// first start, the settings over a game, the stage screen, mute across a restart, quitting
// mid-game and continuing, and the back key on every screen (the loading screen's own run
// plays a script inside the window). Each flow ends by checking what it left in the data
// folder; each screen it passes is kept in artifacts/xwindow/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppRunSupport.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/PdnFile.h"
#include "persistence/StageManager.h"
#include "persistence/StageUtils.h"
#include "platform/sdl/Letterbox.h"
#include "rules/BoardText.h"
#include "scenes/GameScene.h"
#include "xwindow/AppXWindow.h"

using AppRun::StoredPrefs;
using Assets::Script::Role;
using platform::Vec2;
using XWindow::Aim;
using XWindow::choose;
using XWindow::GameWindow;
using XWindow::pressTurn;
using XWindow::RgbaImage;
using XWindow::waitForSave;
namespace Screens = XWindow::Screens;
namespace Menu = AppRun::Menu;
namespace Game = AppRun::Game;
namespace Settings = AppRun::Settings;
namespace Stages = AppRun::Stages;

namespace {

class AppXWindowFlowTest : public XWindow::FlowTest {
protected:
    using Shows = bool (*)(const GameWindow&, const RgbaImage&);
    // Waits for a screen; the picture once it holds still.
    static std::optional<RgbaImage> waitScreen(GameWindow& game, const std::string& what,
                                               Shows shows) {
        if (!game.waitFor(what, [&](const RgbaImage& s) { return shows(game, s); }))
            return std::nullopt;
        RgbaImage still = game.settled();
        if (!shows(game, still)) {
            ADD_FAILURE() << what << " went away";
            return std::nullopt;
        }
        return still;
    }

    // Plays the person's turns of an Easy game on `size` from `from` turns played to `to`,
    // each chosen from the saved position; returns the save at the start of turn `to` + 1.
    std::optional<GameProgressUtils::GameSnapshot> playTurns(GameWindow& game, int size, int from,
                                                             int to) {
        for (int turn = from;; ++turn) {
            auto saved = waitForSave(game, data(), GameModeType::EASY, turn);
            if (!saved || !game.waitForBoard(saved->logic, "the saved position")) return {};
            if (turn == to) return saved;
            pressTurn(game, size, choose(saved->logic, Role::Black, Aim::Win));
        }
    }
};

// An Easy game of two kings on 8 x 8 that have each gone back and forth between two squares
// seven times, the person to move: the start of the person's turn finds the repetition.
GameProgressUtils::GameSnapshot shuttledKings() {
    // The red king (the person's) on (0, 0), the black king on (7, 1).
    auto logic = Assets::Script::BoardText::ParseBoard(
        8, "00000000/00000000/00000000/00000000/00000000/00000000/00000003/40000000",
        AppRun::firstRunRules());
    EXPECT_TRUE(logic) << logic.error().message;
    const std::pair<Assets::Script::Position, Assets::Script::Position> shuttles[] = {
        {{0, 0}, {1, 1}}, {{7, 1}, {6, 0}}, {{1, 1}, {0, 0}}, {{6, 0}, {7, 1}}};
    constexpr int kRounds = 7;
    Role side = Role::Black;
    for (int ply = 0; ply < 2 * kRounds; ++ply) {
        const auto& [from, to] = shuttles[ply % 4];
        bool played = false;
        for (const auto& turn : logic->GetLegalMoves(side)) {
            if (turn.front().from == from && turn.back().to == to && turn.size() == 1) {
                logic->MakeMoveSeq(turn);
                played = true;
                break;
            }
        }
        EXPECT_TRUE(played) << "ply " << ply;
        side = Assets::Script::Opponent(side);
    }
    return {.gameMode = GameModeType::EASY,
            .level = 0,
            .gameTime = 30,
            .logic = std::move(*logic),
            .moveRed = kRounds,
            .moveBlack = kRounds};
}

// An empty data folder: the splash, then the menu with nothing to continue; the first run
// is written down in the preferences.
TEST_F(AppXWindowFlowTest, TheFirstStartGoesFromTheSplashToTheMenu) {
    auto game = start();
    ASSERT_TRUE(game);
    const auto splash =
        game->waitFor("the splash", [&](const RgbaImage& s) { return Screens::splash(*game, s); });
    ASSERT_TRUE(splash);
    GameWindow::keep("splash", *splash);
    const auto menu =
        game->waitFor("the menu", [&](const RgbaImage& s) { return Screens::menu(*game, s); });
    ASSERT_TRUE(menu);
    const RgbaImage still = game->settled();
    GameWindow::keep("menu-first-start", still);
    EXPECT_FALSE(Screens::continueOffered(*game, still));
    closeAndExpectCleanEnd(*game);

    const StoredPrefs prefs = StoredPrefs::read(data());
    EXPECT_EQ(prefs.integer("FirstTime"), 1);
    EXPECT_EQ(prefs.integer("ContinuedBtn"), 0);
}

// An Easy game on 8 x 8: two turns, then the settings over it. Another rule family and
// Resume: the same game goes on, by the new rules. Then 10 x 10 and Resume: a new game.
TEST_F(AppXWindowFlowTest, TheSettingsOverAGameChangeItsRulesThenStartANewSize) {
    auto game = start();
    ASSERT_TRUE(game);
    ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
    startMode(*game, 0, "");
    if (HasFatalFailure()) return;
    const auto before = playTurns(*game, 8, 0, 2);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->logic.Rules().flyingKing) << "the first run's kings fly";

    game->click(Game::kSettings);
    const auto settings = waitScreen(*game, "the settings over the game", Screens::settings);
    ASSERT_TRUE(settings);
    GameWindow::keep("settings-over-game", *settings);
    const auto rules = Settings::list(true, Settings::kRules, Settings::kRuleFamilyRow);
    game->click(rules);
    game->settled();
    game->click(Settings::option(rules, Settings::kAmericanStandard));
    game->settled();
    game->click(Settings::kResume);
    // The same position, and the game goes on from it: the next save counts on.
    ASSERT_TRUE(game->waitForBoard(before->logic, "the game resumed"));
    pressTurn(*game, 8, choose(before->logic, Role::Black, Aim::Win));
    const auto after = waitForSave(*game, data(), GameModeType::EASY, 3);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->moveBlack, 3);
    EXPECT_FALSE(after->logic.Rules().flyingKing) << "American Standard kings step";
    EXPECT_GT(after->gameTime, before->gameTime);

    game->click(Game::kSettings);
    ASSERT_TRUE(waitScreen(*game, "the settings again", Screens::settings));
    const auto size = Settings::list(true, Settings::kBoard, Settings::kBoardSizeRow);
    game->click(size);
    game->settled();
    game->click(Settings::option(size, Settings::kBoard10x10));
    game->settled();
    game->click(Settings::kResume);
    const auto fresh = waitForSave(*game, data(), GameModeType::EASY, 0);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->logic.BoardSize(), 10);
    EXPECT_EQ(fresh->moveBlack, 0);
    EXPECT_FALSE(fresh->logic.Rules().flyingKing) << "the new game keeps the new rules";
    const auto shown = game->waitForBoard(fresh->logic, "the new 10 x 10 game");
    ASSERT_TRUE(shown);
    GameWindow::keep("game-new-size", *shown);
    closeAndExpectCleanEnd(*game);

    const StoredPrefs prefs = StoredPrefs::read(data());
    EXPECT_EQ(prefs.textOf("kRule"), "0");
    EXPECT_EQ(prefs.textOf("kKingType"), "0");
    EXPECT_EQ(prefs.textOf("kBoardSize"), std::to_string(Settings::kBoard10x10));
    EXPECT_EQ(prefs.integer("RuleDrop"), Settings::kAmericanStandard);
}

// The stage screen from the settings over the menu: the next button to the last page and
// once more (it stays there), drags to the right back to the second page and the previous
// button to the first, once more (it stays there); home leads back to the menu.
TEST_F(AppXWindowFlowTest, TheStageScreenPagesToTheEndAndBack) {
    auto game = start();
    ASSERT_TRUE(game);
    ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
    game->click(Menu::kSettings);
    const auto settings = waitScreen(*game, "the settings over the menu", Screens::settings);
    ASSERT_TRUE(settings);
    GameWindow::keep("settings-over-menu", *settings);
    game->click(Settings::kStages);

    auto page = [&](int wanted, const std::string& what) {
        const bool shown = game->waitFor(what,
                                         [&](const RgbaImage& s) {
                                             return Screens::stagePage(*game, s) == wanted;
                                         })
                               .has_value();
        // A page turn takes a moment; a press during it is not taken.
        const RgbaImage still = game->settled();
        EXPECT_EQ(Screens::stagePage(*game, still), wanted) << what;
        return shown ? std::optional<RgbaImage>(still) : std::nullopt;
    };
    const auto first = page(0, "the first page");
    ASSERT_TRUE(first);
    GameWindow::keep("stages-first-page", *first);
    for (int turn = 1; turn <= Stages::kPages; ++turn) {
        game->click(Stages::kNext);
        const int wanted = std::min(turn, Stages::kPages - 1);
        ASSERT_TRUE(page(wanted, "page " + std::to_string(wanted + 1)));
    }
    GameWindow::keep("stages-last-page", game->shot());
    for (int wanted = Stages::kPages - 2; wanted >= 1; --wanted) {
        game->drag(Stages::kSwipeFrom, Stages::kSwipeTo);
        ASSERT_TRUE(page(wanted, "page " + std::to_string(wanted + 1) + " dragged back to"));
    }
    for (int turn = 0; turn < 2; ++turn) {
        game->click(Stages::kPrevious);
        ASSERT_TRUE(page(0, "the first page again"));
    }
    game->click(Stages::kHome);
    ASSERT_TRUE(waitScreen(*game, "the menu from the stage screen", Screens::menu));
    closeAndExpectCleanEnd(*game);

    // The stage screen read the four levels' tables, and they are the first run's: every
    // stage there, only the first open.
    for (const char* file : {StageManager::FILE_NAME_EASY, StageManager::FILE_NAME_MEDIUM,
                             StageManager::FILE_NAME_HARD, StageManager::FILE_NAME_EXPERT}) {
        const auto table = StageUtils::ReadFile((data() / file).string());
        ASSERT_TRUE(table) << file << ": " << table.error().describe();
        const StageManager::Table firstRun = StageManager::FirstRunTable();
        ASSERT_EQ(table->size(), firstRun.size()) << file;
        int different = 0;
        for (const auto& [id, stage] : firstRun) {
            const auto it = table->find(id);
            different += it == table->end() || !it->second || !(*it->second == *stage) ? 1 : 0;
        }
        EXPECT_EQ(different, 0) << file << ": stages unlike the first run's";
    }
}

// Mute in the settings over the menu, with sound on: the switch goes on and is stored.
// The next start comes up muted: the switch shows on. Off again, and that is stored too.
TEST_F(AppXWindowFlowTest, MuteSurvivesARestart) {
    const auto mute = Settings::switchAt(false, Settings::kSound, Settings::kMuteRow);
    {
        auto game = start("data", false);
        ASSERT_TRUE(game);
        ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
        game->click(Menu::kSettings);
        const auto settings = waitScreen(*game, "the settings", Screens::settings);
        ASSERT_TRUE(settings);
        EXPECT_FALSE(Screens::switchOn(*game, *settings, mute)) << "sound is on at first";
        game->click(mute);
        const auto muted = game->waitFor(
            "mute on", [&](const RgbaImage& s) { return Screens::switchOn(*game, s, mute); });
        ASSERT_TRUE(muted);
        GameWindow::keep("settings-muted", game->settled());
        game->click(Settings::kResume);
        ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
        closeAndExpectCleanEnd(*game);
    }
    StoredPrefs prefs = StoredPrefs::read(data());
    EXPECT_EQ(prefs.integer("Mute"), 1);
    EXPECT_EQ(prefs.integer("sound"), 1);

    auto game = start("data", false);
    ASSERT_TRUE(game);
    ASSERT_TRUE(waitScreen(*game, "the menu after the restart", Screens::menu));
    game->click(Menu::kSettings);
    const auto settings = waitScreen(*game, "the settings after the restart", Screens::settings);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(Screens::switchOn(*game, *settings, mute)) << "still muted";
    game->click(mute);
    ASSERT_TRUE(game->waitFor(
        "mute off", [&](const RgbaImage& s) { return !Screens::switchOn(*game, s, mute); }));
    game->click(Settings::kResume);
    ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
    closeAndExpectCleanEnd(*game);
    prefs = StoredPrefs::read(data());
    EXPECT_EQ(prefs.integer("Mute"), 0);
    EXPECT_EQ(prefs.integer("sound"), 0);
}

// The share of pixels in a canvas box that differ between two pictures of the same screen.
double boxChange(const GameWindow& game, const RgbaImage& a, const RgbaImage& b, Vec2 from,
                 Vec2 to) {
    int changed = 0;
    int all = 0;
    for (float y = from.y; y < to.y; y += 4) {
        for (float x = from.x; x < to.x; x += 4) {
            changed += XWindow::colourDistance(game.pixel(a, {x, y}), game.pixel(b, {x, y})) > 24;
            ++all;
        }
    }
    return all > 0 ? static_cast<double>(changed) / all : 1;
}

// The two panels' move and piece counts: the computer's right on the top panel, the
// person's left on the bottom one.
constexpr Vec2 kComputerCountsFrom{760, 1570};
constexpr Vec2 kComputerCountsTo{1010, 1720};
constexpr Vec2 kPersonCountsFrom{120, 180};
constexpr Vec2 kPersonCountsTo{430, 330};
// The minutes and seconds of the game's clock on the top bar.
constexpr Vec2 kClockFrom{560, 1795};
constexpr Vec2 kClockTo{720, 1875};

// Three turns into an Easy game the window is closed, as a window manager's close button
// does. The next start offers Continue, and it brings back the position, the move and piece
// counts and the clock as they were saved at the start of the person's turn; the game goes
// on from there.
TEST_F(AppXWindowFlowTest, QuitMidGameThenContinueRestoresTheGame) {
    std::optional<GameProgressUtils::GameSnapshot> saved;
    RgbaImage before(1, 1);
    {
        auto game = start();
        ASSERT_TRUE(game);
        ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
        startMode(*game, 0, "");
        if (HasFatalFailure()) return;
        saved = playTurns(*game, 8, 0, 3);
        ASSERT_TRUE(saved);
        // A little of the person's thinking time, then the window goes: the clock shows
        // another second, so the game's time has run on past the save.
        const RgbaImage atSave = game->shot();
        ASSERT_TRUE(game->waitFor("the clock running on", [&](const RgbaImage& s) {
            return boxChange(*game, atSave, s, kClockFrom, kClockTo) > 0.02;
        }));
        before = game->settled();
        GameWindow::keep("game-before-quit", before);
        closeAndExpectCleanEnd(*game);
    }
    // Closing saved nothing more: the save is the one of the turn's start.
    const auto left =
        GameProgressUtils::ReadFile(XWindow::snapshotPath(data(), GameModeType::EASY));
    ASSERT_TRUE(left) << left.error().describe();
    EXPECT_EQ(XWindow::boardText(left->logic), XWindow::boardText(saved->logic));
    EXPECT_EQ(left->moveRed, 3);
    EXPECT_EQ(left->moveBlack, 3);
    EXPECT_FLOAT_EQ(left->gameTime, saved->gameTime);
    EXPECT_GT(saved->gameTime, 0);

    auto game = start();
    ASSERT_TRUE(game);
    const auto menu = waitScreen(*game, "the menu after the restart", Screens::menu);
    ASSERT_TRUE(menu);
    GameWindow::keep("menu-continue", *menu);
    ASSERT_TRUE(Screens::continueOffered(*game, *menu));
    game->click(Menu::kContinue);
    const auto shown = game->waitForBoard(saved->logic, "the continued game");
    ASSERT_TRUE(shown);
    // The counts show as they did when the window was closed (once the screen's fade-in
    // is over).
    const auto after = game->waitFor("the counts as they were", [&](const RgbaImage& s) {
        return boxChange(*game, before, s, kComputerCountsFrom, kComputerCountsTo) < 0.01 &&
               boxChange(*game, before, s, kPersonCountsFrom, kPersonCountsTo) < 0.01;
    });
    ASSERT_TRUE(after);
    GameWindow::keep("game-continued", *after);
    // The save, written again as the game continued, holds the counts and the clock from
    // where they stood; the clock runs on from there.
    const auto continued = waitForSave(*game, data(), GameModeType::EASY, 3);
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->moveBlack, 3);
    EXPECT_GE(continued->gameTime, saved->gameTime);
    EXPECT_LT(continued->gameTime, saved->gameTime + 5);
    pressTurn(*game, 8, choose(saved->logic, Role::Black, Aim::Win));
    const auto next = waitForSave(*game, data(), GameModeType::EASY, 4);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->moveBlack, 4);
    EXPECT_GT(next->gameTime, saved->gameTime);
    closeAndExpectCleanEnd(*game);
}

// The back key (Escape) on every screen: nothing during the splash; it closes the help
// page and the settings over the menu; on the game it goes home, saving the game, and so it
// does from the "Draw Game?" offer over a continued game; over the game it closes the
// settings and the game goes on; the stage screen stays; on the menu it quits the game, the
// New Game pop-up open over it or not.
TEST_F(AppXWindowFlowTest, TheBackKeyOnEveryScreen) {
    auto game = start();
    ASSERT_TRUE(game);
    ASSERT_TRUE(
        game->waitFor("the splash", [&](const RgbaImage& s) { return Screens::splash(*game, s); }));
    game->key("Escape");
    ASSERT_TRUE(waitScreen(*game, "the menu after the splash", Screens::menu));

    game->click(Menu::kHelp);
    const auto help = waitScreen(*game, "the help page", Screens::help);
    ASSERT_TRUE(help);
    GameWindow::keep("help", *help);
    game->key("Escape");
    ASSERT_TRUE(waitScreen(*game, "the menu after the help page", Screens::menu));

    game->click(Menu::kSettings);
    ASSERT_TRUE(waitScreen(*game, "the settings over the menu", Screens::settings));
    game->key("Escape");
    ASSERT_TRUE(waitScreen(*game, "the menu after the settings", Screens::menu));

    startMode(*game, 0, "");
    if (HasFatalFailure()) return;
    const auto first = playTurns(*game, 8, 0, 1);
    ASSERT_TRUE(first);
    game->key("Escape");
    const auto menu = waitScreen(*game, "the menu after the game", Screens::menu);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Screens::continueOffered(*game, *menu));
    const auto home =
        GameProgressUtils::ReadFile(XWindow::snapshotPath(data(), GameModeType::EASY));
    ASSERT_TRUE(home) << home.error().describe();
    EXPECT_EQ(home->moveRed, 1);
    EXPECT_GE(home->gameTime, first->gameTime) << "going home saves the clock as it stands";

    game->click(Menu::kContinue);
    ASSERT_TRUE(game->waitForBoard(first->logic, "the continued game"));
    game->click(Game::kSettings);
    ASSERT_TRUE(waitScreen(*game, "the settings over the game", Screens::settings));
    game->key("Escape");
    ASSERT_TRUE(game->waitForBoard(first->logic, "the game after the settings"));
    pressTurn(*game, 8, choose(first->logic, Role::Black, Aim::Win));
    ASSERT_TRUE(waitForSave(*game, data(), GameModeType::EASY, 2)) << "the game went on";

    game->key("Escape");
    ASSERT_TRUE(waitScreen(*game, "the menu", Screens::menu));
    game->click(Menu::kSettings);
    ASSERT_TRUE(waitScreen(*game, "the settings", Screens::settings));
    game->click(Settings::kStages);
    ASSERT_TRUE(game->waitFor(
        "the stage screen", [&](const RgbaImage& s) { return Screens::stagePage(*game, s) == 0; }));
    game->key("Escape");
    // A press after the key is taken after it: the next page showing, and staying, says
    // the stage screen stayed through the key.
    game->click(Stages::kNext);
    ASSERT_TRUE(game->waitFor("the second page after the back key", [&](const RgbaImage& s) {
        return Screens::stagePage(*game, s) == 1;
    }));
    EXPECT_EQ(Screens::stagePage(*game, game->settled()), 1) << "the stage screen stays";
    game->click(Stages::kHome);
    ASSERT_TRUE(waitScreen(*game, "the menu from the stage screen", Screens::menu));
    const auto last =
        GameProgressUtils::ReadFile(XWindow::snapshotPath(data(), GameModeType::EASY));
    ASSERT_TRUE(last) << last.error().describe();
    EXPECT_EQ(last->moveRed, 2);

    // The draw offer: a saved game whose two kings have shuttled back and forth, continued,
    // opens "Draw Game?" at once; the back key takes that game home too, saved as it stands.
    const GameProgressUtils::GameSnapshot shuttled = shuttledKings();
    ASSERT_TRUE(
        GameProgressUtils::WriteFile(XWindow::snapshotPath(data(), GameModeType::EASY), shuttled));
    game->click(Menu::kContinue);
    const auto offer = waitScreen(*game, "the draw offer", Screens::drawOffer);
    ASSERT_TRUE(offer);
    GameWindow::keep("draw-offer", *offer);
    game->key("Escape");
    ASSERT_TRUE(waitScreen(*game, "the menu after the draw offer", Screens::menu));

    game->click(Menu::kNewGame);
    ASSERT_TRUE(waitScreen(*game, "the New Game pop-up", Screens::newGamePopup));
    game->key("Escape");
    const std::optional<int> status = game->process().waitExit(XWindow::screenTimeout());
    ASSERT_TRUE(status) << "the back key on the menu quits";
    EXPECT_EQ(*status, 0);
    const StoredPrefs prefs = StoredPrefs::read(data());
    EXPECT_EQ(prefs.integer("ContinuedBtn"), 1);
    const auto left =
        GameProgressUtils::ReadFile(XWindow::snapshotPath(data(), GameModeType::EASY));
    ASSERT_TRUE(left) << left.error().describe();
    EXPECT_EQ(XWindow::boardText(left->logic), XWindow::boardText(shuttled.logic));
    EXPECT_EQ(left->moveRed, shuttled.moveRed);
    EXPECT_EQ(left->moveBlack, shuttled.moveBlack);
}

// The loading screen is up for a few frames only, too few to press a key into from outside
// on time; so this run plays its input from a script inside the window (the game's own
// --input, through the window's event queue like the server's events) and saves the frame
// with the game's own screenshot. An Easy game, one turn, then the back key: the game goes
// home through the loading screen, and the key pressed again meanwhile adds nothing: the
// game is saved and written to the game file once.
TEST_F(AppXWindowFlowTest, TheBackKeyPressedAgainOnTheLoadingScreenChangesNothingMore) {
    const platform::Letterbox box =
        platform::Letterbox::fit(XWindow::kWindowWidth, XWindow::kWindowHeight);
    auto point = [&](Vec2 canvas) {
        const AppRun::WindowPoint p = AppRun::fromCanvas(canvas, box);
        return std::to_string(static_cast<int>(p.x + 0.5f)) + " " +
               std::to_string(static_cast<int>(p.y + 0.5f));
    };
    auto square = [&](int x, int y) {
        const AppRun::WindowPoint p =
            AppRun::fromScreen(GameScene::squareOnScreen(8, x, y, box.width, box.height), box);
        return std::to_string(static_cast<int>(p.x + 0.5f)) + " " +
               std::to_string(static_cast<int>(p.y + 0.5f));
    };
    // Frames of 1/60 s: the menu takes presses from about frame 218, the pop-up is open 50
    // frames after its button, the game's first turn is ready well before frame 450, and
    // the computer has answered long before 580. The loading screen takes the game home
    // from the frame after the back key and for about five frames.
    constexpr int kBack = 580;
    constexpr int kLastFrame = kBack + 3;
    const std::filesystem::path script = dir / "loading.input";
    {
        std::ofstream out(script);
        out << "frame 230 click " << point(Menu::kNewGame) << "\n"
            << "frame 290 click " << point(Menu::modeButton(0)) << "\n"
            << "frame 450 click " << square(0, 2) << "\n"
            << "frame 465 click " << square(1, 3) << "\n"
            << "frame " << kBack << " key back\n"
            << "frame " << kBack + 2 << " key back\n";
    }
    const std::filesystem::path shot = AppRun::artifacts() / "xwindow" / "loading.png";
    std::filesystem::create_directories(shot.parent_path());
    std::filesystem::remove(shot);
    auto game = start("data", true,
                      {"--input", script.string(), "--frames", std::to_string(kLastFrame),
                       "--screenshot", shot.string()});
    ASSERT_TRUE(game);
    const std::optional<int> status = game->process().waitExit(XWindow::screenTimeout());
    ASSERT_TRUE(status) << "the run did not end after its frames";
    EXPECT_EQ(*status, 0) << game->process().howItEnded();
    std::string why;
    const auto picture = RgbaImage::load(shot.string(), &why);
    ASSERT_TRUE(picture) << why;
    EXPECT_TRUE(Screens::loading(*picture)) << "the last frame shows the loading screen";

    std::ifstream in(data() / "games.pdn", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto games = persistence::PdnFile::Read(text.str());
    ASSERT_TRUE(games) << games.error().message;
    ASSERT_EQ(games->size(), 1u) << text.str();
    EXPECT_EQ(games->front().result, "*");
    EXPECT_EQ(games->front().moves.size(), 2u);
    const auto saved =
        GameProgressUtils::ReadFile(XWindow::snapshotPath(data(), GameModeType::EASY));
    ASSERT_TRUE(saved) << saved.error().describe();
    EXPECT_EQ(saved->moveRed, 1);
    EXPECT_EQ(saved->moveBlack, 1);
}

}  // namespace
