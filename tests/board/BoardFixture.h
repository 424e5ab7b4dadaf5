#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "board/AiHandOff.h"
#include "board/CheckerBoard.h"
#include "board/Piece.h"
#include "platform/SceneObject.h"
#include "platform/TemplateLibrary.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "scenes/BoardTemplates.h"
#include "shell/GameController.h"

// A headless world with the board templates, and a board made from them whose events are
// written down in the order they come.
class BoardFixture : public ::testing::Test {
protected:
    using Role = Assets::Script::Role;

    BoardFixture() {
        GameController::DestroyInstanceForTests();
        previousSeconds = Assets::Script::MinimaxAgents::secondsOfLocalTime;
        // The easy computer's random choice is seeded from the clock; keep it repeatable.
        Assets::Script::MinimaxAgents::secondsOfLocalTime = [] { return 7; };
        backend = std::make_unique<platform::HeadlessBackend>();
        BoardTemplates::registerWith(world().templates());
    }
    ~BoardFixture() override {
        backend.reset();
        GameController::DestroyInstanceForTests();
        Assets::Script::MinimaxAgents::secondsOfLocalTime = previousSeconds;
    }

    platform::World& world() { return backend->world(); }

    // A board object from the template, its events recorded into `events`.
    CheckerBoard& makeBoard(int size) {
        boardObject = world().templates().instantiate(BoardTemplates::kBoard);
        CheckerBoard* b = boardObject->getComponent<CheckerBoard>();
        b->boardSize = size;
        b->UpdateScoreVisually = [this](int p, int a) { note("score", p, a); };
        b->UpdateMoveCountVisually = [this](int p, int a) { note("moves", p, a); };
        b->updateCurrentTurnVisually = [this](bool p, bool a) { note("turn", p, a); };
        b->EndGame = [this](Role w) { note("end", static_cast<int>(w), 0); };
        b->StoreSnapshot = [this](const Assets::Script::CheckersLogic&, int r, int k) {
            note("snapshot", r, k);
        };
        return *b;
    }

    void note(const char* what, int a, int b) {
        events.push_back(std::string(what) + "(" + std::to_string(a) + "," + std::to_string(b) +
                         ")");
    }

    // Waits (on the wall clock, only so a broken worker cannot hang the run) until the
    // board's worker has published its answer.
    static bool waitForWorker(const AiHandOff& block) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!block.isDone()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static int parked(const std::vector<Piece*>& views) {
        int n = 0;
        for (const Piece* p : views) n += p->currentPosOnBoard == Piece::kParked ? 1 : 0;
        return n;
    }

    std::unique_ptr<platform::HeadlessBackend> backend;
    platform::SceneObject* boardObject = nullptr;
    std::vector<std::string> events;
    int (*previousSeconds)() = nullptr;
};
