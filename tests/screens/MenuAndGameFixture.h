#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>

#include "board/AiHandOff.h"
#include "board/CheckerBoard.h"
#include "persistence/GameProgressUtils.h"
#include "persistence/GameTypes.h"
#include "platform/objects/SceneObject.h"
#include "platform/services/DataFolder.h"
#include "platform/ui/UiLabel.h"
#include "rules/CheckersLogic.h"
#include "scenes/GameScene.h"
#include "scenes/MenuLayerScene.h"
#include "scenes/MenuScene.h"
#include "screens/ScreensFixture.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"

// The real menu, game and settings screens in place of the stand-ins, games saved in a
// folder of their own, pressed as a player presses them: the menu's ways into a game, the
// game's buttons and windows, a turn of the person's answered by the computer. A test starts
// on the menu of a first run.
class MenuAndGameFixture : public ScreensFixture {
public:
    using CheckersLogic = Assets::Script::CheckersLogic;
    using Role = Assets::Script::Role;

    // The five levels of the computer, whose games are saved.
    static constexpr auto kLevels = kAllLevels;

    void SetUp() override {
        backend->setScreenSize(540, 960);
        // The difficulty badges, so the screen's choice of picture shows.
        assets.writePng("UI/Hud_Badge.png", 220, 64);
        assets.writePng("UI/Hud_Badge_Master.png", 221, 64);
        // The real game screen and settings layer in place of the fixture's stand-ins, games
        // saved into a folder of their own.
        GameScene::registerScene(world().scenes());
        MenuLayerScene::registerScene(world().scenes());
        world().services().setDataFolder(platform::DataFolder(data.file("data")));
        prefs().setInt(PrefsKeys::FirstTime, 0);
        toMenu();
    }

    // ---- Where the player is ---------------------------------------------------------------

    GamePlayController* screen() { return GamePlayController::instance; }
    CheckerBoard* board() {
        GamePlayController* s = screen();
        GameManager* m = s != nullptr ? s->gameManager.get() : nullptr;
        return m != nullptr ? m->checkerBoard.get() : nullptr;
    }
    platform::SceneObject* home() { return find(MenuScene::kHomePage); }
    bool menuReady() {
        platform::SceneObject* page = home();
        return page != nullptr && page->activeSelf() && !open(kGameScene);
    }
    // The game shows with its board open to the side to move: the person against the
    // computer, player two (who opens) with two players.
    bool gameReady() {
        CheckerBoard* b = board();
        if (b == nullptr || open(MenuScene::kSceneName) || !b->InputOpen()) return false;
        for (const char* window :
             {"Win Window", "Lose Window", "Two Players Window", "New Game Window"}) {
            platform::SceneObject* w = find(window);
            if (w != nullptr && w->activeSelf()) return false;
        }
        return b->Mode == CheckerBoard::GameType::PvP || b->CurrentTurn() == Role::Black;
    }
    std::string text(const platform::Handle<platform::UiLabel>& label) {
        return label ? label->text() : "<none>";
    }

    // ---- What the player presses -----------------------------------------------------------

    // Home from a game (its top bar's button), or the menu's first start.
    void toMenu() {
        if (open(kGameScene)) {
            clickOn(under(find("Top Bar"), "Home"));
        } else {
            enter(MenuScene::kSceneName);
        }
        ASSERT_TRUE(backend->runUntil([this] { return menuReady(); }, 3));
        run(1.1);  // the menu's cover has faded away
    }
    void untilInGame() {
        ASSERT_TRUE(backend->runUntil([this] { return gameReady(); }, 4));
    }
    void menuPopup(const char* caption) {
        clickOn(under(home(), "New Game"));
        run(1);
        clickOn(under(find(MenuScene::kNewGamePopup), caption));
        untilInGame();
    }
    void levelWindow(const char* caption) {
        clickOn(under(home(), "Choose Level"));
        run(0.6);
        clickOn(under(find(MenuScene::kLevelWindow), caption));
        untilInGame();
    }
    void quickPlay(const char* caption) {
        clickOn(under(home(), "Quick Play"));
        run(0.4);
        clickOn(under(find(MenuScene::kQuickPlayPage), caption));
        untilInGame();
    }
    void continueGame() {
        clickOn(under(home(), "Continue"));
        untilInGame();
    }
    // The game's own New Game button, then the window's button for `command`.
    void gameWindow(const char* command) {
        clickOn(under(find("Play Bar"), "New Game"));
        run(1);
        pressInWindow("New Game Window", command);
    }
    // The window `window`'s button `button`, once the window has come in; then the game
    // it leads to, unless another window comes first.
    void pressInWindow(const char* window, const char* button, bool thenTheGame = true) {
        ASSERT_TRUE(backend->runUntil(
            [this, window] {
                platform::SceneObject* w = find(window);
                return w != nullptr && w->activeSelf();
            },
            2));
        run(1);
        clickOn(under(find(window), button));
        if (thenTheGame) untilInGame();
    }
    // The person plays their first legal turn and the computer answers (its worker is
    // waited for on the wall clock, so that a broken one cannot hang the run).
    void playATurn() {
        CheckerBoard* b = board();
        ASSERT_NE(b, nullptr);
        ASSERT_FALSE(b->legalsMoves().empty());
        const CheckerBoard::Turn turn = b->legalsMoves().front();
        b->GiveMeFakeRaycast(turn.front().from.x, turn.front().from.y);
        b->GiveMeFakeRaycast(turn.back().to.x, turn.back().to.y);
        backend->stepFrames(2);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!gameReady() && std::chrono::steady_clock::now() < deadline) {
            const auto& block = b->aiHandOff();
            if (block && !block->isDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            else
                backend->step();
        }
        ASSERT_TRUE(gameReady());
    }
    // The board reports the end of its game, won by `winner`.
    void gameEnds(Role winner) {
        ASSERT_NE(board(), nullptr);
        board()->EndGame(winner);
        backend->step();
    }

    // ---- What lies on disk -----------------------------------------------------------------

    static std::string fileBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A level's save: "snapshot" + the computer's level (0 Easy ... 4 Master) + ".dat" in
    // the data folder.
    std::string saveOf(GameModeType level) {
        return world().services().dataFolder().file(
            "snapshot" + std::to_string(ComputerLevelOf(level)) + ".dat");
    }
    // The bytes of every level's save, "" where there is none.
    std::map<GameModeType, std::string> saves() {
        std::map<GameModeType, std::string> out;
        for (GameModeType level : kLevels)
            out[level] = std::filesystem::exists(saveOf(level)) ? fileBytes(saveOf(level)) : "";
        return out;
    }
    // Writes a saved game of `level` some turns into the game.
    static void writeSave(GameModeType level, int moveRed, int moveBlack) {
        CheckersLogic logic(8, Assets::Script::RuleSet{});
        logic.MakeMoveSeq(logic.GetLegalMoves(Role::Black).front());
        logic.MakeMoveSeq(logic.GetLegalMoves(Role::White).front());
        const GameProgressUtils::GameSnapshot s{.gameMode = level,
                                                .level = 0,
                                                .gameTime = 42,
                                                .logic = logic.Clone(),
                                                .moveRed = moveRed,
                                                .moveBlack = moveBlack};
        ASSERT_TRUE(GameProgressUtils::SaveSnapshot(&s, ComputerLevelOf(level)));
    }

    // The turns a lone king of the person's on a corner square may make under the board's
    // own rules: one step without flying kings, the whole diagonal with them.
    int kingTurnsFromTheCorner() {
        CheckersLogic position = board()->logic->Clone();
        const int n = position.BoardSize();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) position.SetPieceAt(x, y, Role::NONE);
        position.SetPieceAt(0, 0, Role::KING_RED);
        position.SetPieceAt(n - 1, 1, Role::White);  // off the king's diagonal
        return static_cast<int>(position.GetLegalMoves(Role::Black).size());
    }

    TempAssets data;
};
