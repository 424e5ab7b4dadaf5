#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "board/AiHandOff.h"
#include "board/CheckerBoard.h"
#include "board/Hint.h"
#include "board/Piece.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/ImageRenderer.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"

// The board's objects as the game's templates make them (src/scenes/BoardTemplates.cpp): a
// board object at the identity with its frame, a 2D hit area and the board component; piece
// views with an image and a hidden crown mark; hint markers with an image, drawn over the
// resting pieces and hidden until the first hint update. Built here, so the board's suite
// needs nothing of the layers above the board.
namespace BoardTestTemplates {

inline constexpr const char* kBoard = "test/Board";
inline constexpr const char* kRedPiece = "test/RedPiece";
inline constexpr const char* kBlackPiece = "test/BlackPiece";
inline constexpr const char* kHint = "test/Hint";

inline void buildPiece(platform::SceneObject& object) {
    auto* image = object.addComponent<platform::ImageRenderer>();
    image->setDrawingOrder(Piece::kRestingOrder);
    image->setDrawingSize({1, 1});
    platform::SceneObject* crown = platform::SceneObject::create(Piece::kKingIconName, &object);
    auto* crownImage = crown->addComponent<platform::ImageRenderer>();
    crownImage->setPicture(object.world().resources().loadPicture("skin/crown"));
    crownImage->setDrawingOrder(Piece::kRestingOrder);
    crownImage->setDrawingSize({1, 1});
    crown->setActive(false);
    object.addComponent<Piece>()->kingIcon = crown;
}

inline void registerWith(platform::TemplateLibrary& library) {
    library.registerTemplate(kBoard, [](platform::SceneObject& object) {
        object.transform().reset();
        platform::SceneObject* frame = platform::SceneObject::create("Border", &object);
        auto* border = frame->addComponent<platform::ImageRenderer>();
        border->setPicture(object.world().resources().loadPicture("skin/board_frame"));
        border->setDrawingOrder(-1);
        object.addComponent<platform::HitArea2D>();
        auto* board = object.addComponent<CheckerBoard>();
        board->Border = border;
        board->RedPieceTemplate = kRedPiece;
        board->BlackPieceTemplate = kBlackPiece;
        board->HintTemplate = kHint;
    });
    library.registerTemplate(kRedPiece, buildPiece);
    library.registerTemplate(kBlackPiece, buildPiece);
    library.registerTemplate(kHint, [](platform::SceneObject& object) {
        auto* image = object.addComponent<platform::ImageRenderer>();
        image->setDrawingOrder(Piece::kMovingOrder);
        image->setDrawingSize({1, 1});
        object.addComponent<Hint>();
        object.setActive(false);
    });
}

}  // namespace BoardTestTemplates

// A headless world with the board templates, and a board made from them whose events are
// written down in the order they come.
class BoardFixture : public ::testing::Test {
protected:
    using Role = Assets::Script::Role;

    BoardFixture() {
        GameController::DestroyInstanceForTests();
        // Each case's world makes its own sound controller on first use.
        SoundController::resetApplicationQuitForTests();
        previousSeconds = Assets::Script::MinimaxAgents::secondsOfLocalTime;
        // The easy computer's random choice is seeded from the clock; keep it repeatable.
        Assets::Script::MinimaxAgents::secondsOfLocalTime = [] { return 7; };
        backend = std::make_unique<platform::HeadlessBackend>();
        BoardTestTemplates::registerWith(world().templates());
    }
    ~BoardFixture() override {
        backend.reset();
        GameController::DestroyInstanceForTests();
        Assets::Script::MinimaxAgents::secondsOfLocalTime = previousSeconds;
    }

    platform::World& world() { return backend->world(); }

    // A board object from the template, its events recorded into `events`.
    CheckerBoard& makeBoard(int size) {
        boardObject = world().templates().create(BoardTestTemplates::kBoard);
        CheckerBoard* b = boardObject->component<CheckerBoard>();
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

    // Steps frames until the turn being shown has ended (for at most `seconds`).
    bool untilTurnShown(const CheckerBoard& board, double seconds = 5.0) {
        return backend->runUntil([&board] { return !board.IsAnimating(); }, seconds);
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

// Every view's square agrees with the engine: every piece has a view of its colour on its
// square, crowned exactly when it is a king, and no other view is left on the board.
inline void expectViewsMatchEngine(const CheckerBoard& board) {
    using Assets::Script::Role;
    const int n = board.logic->BoardSize();
    auto standing = [](const std::vector<Piece*>& views) {
        return static_cast<int>(std::count_if(views.begin(), views.end(), [](const Piece* p) {
            return p->currentPosOnBoard != Piece::kParked;
        }));
    };
    EXPECT_EQ(standing(board.redPieces()), board.logic->redCount) << "red views on the board";
    EXPECT_EQ(standing(board.blackPieces()), board.logic->blackCount) << "black views on the board";
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Role r = board.logic->PieceAt(x, y);
            const Piece* p = board.getPiece(x, y);
            if (r == Role::NONE) {
                EXPECT_EQ(p, nullptr) << x << "," << y;
                continue;
            }
            ASSERT_NE(p, nullptr) << x << "," << y;
            const auto& list =
                Assets::Script::SideOf(r) == Role::Black ? board.redPieces() : board.blackPieces();
            EXPECT_NE(std::find(list.begin(), list.end(), p), list.end()) << x << "," << y;
            EXPECT_EQ(p->IsCrowned(), r == Role::KING_RED || r == Role::KING_BLACK)
                << x << "," << y;
        }
    }
}

// Puts a piece on an empty square and counts it for its side.
inline void put(Assets::Script::CheckersLogic& logic, Assets::Script::Position at,
                Assets::Script::Role role) {
    using Assets::Script::Role;
    logic.SetPieceAt(at.x, at.y, role);
    (Assets::Script::SideOf(role) == Role::Black ? logic.redCount : logic.blackCount) += 1;
}

// A piece and the square it stands on.
using PlacedPiece = std::pair<Assets::Script::Position, Assets::Script::Role>;

// An 8 x 8 game with only the given pieces on it, under `rules`, and no history yet.
inline std::unique_ptr<Assets::Script::CheckersLogic> storedGame(
    Assets::Script::RuleSet rules, std::span<const PlacedPiece> pieces) {
    using Assets::Script::Role;
    auto logic = std::make_unique<Assets::Script::CheckersLogic>(8, rules);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) logic->SetPieceAt(x, y, Role::NONE);
    logic->redCount = 0;
    logic->blackCount = 0;
    for (const auto& [at, role] : pieces) put(*logic, at, role);
    return logic;
}
inline std::unique_ptr<Assets::Script::CheckersLogic> storedGame(
    Assets::Script::RuleSet rules, std::initializer_list<PlacedPiece> pieces) {
    return storedGame(rules, std::span<const PlacedPiece>(pieces.begin(), pieces.size()));
}

// The same under the default rules.
inline std::unique_ptr<Assets::Script::CheckersLogic> storedGame(
    std::span<const PlacedPiece> pieces) {
    return storedGame(Assets::Script::RuleSet{}, pieces);
}
inline std::unique_ptr<Assets::Script::CheckersLogic> storedGame(
    std::initializer_list<PlacedPiece> pieces) {
    return storedGame(Assets::Script::RuleSet{}, pieces);
}
