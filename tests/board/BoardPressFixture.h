#pragma once

#include <memory>

#include "BoardAssets.h"
#include "BoardFixture.h"
#include "board/Hint.h"
#include "platform/media/Resources.h"
#include "platform/view/Camera.h"
#include "platform/view/HitArea2D.h"
#include "platform/view/ImageRenderer.h"

enum class Look { Hidden, CanMove, Selected, MovePath, Error, Passed, Other };

// A board pressed through the real path: an 800 x 800 screen seen by a main camera of
// half-height 5, so one square is 80 pixels and square borders fall on whole pixels.
class BoardPressFixture : public BoardFixture {
protected:
    BoardPressFixture() {
        world().resources().setRoot(pictures.root());
        backend->setScreenSize(800, 800);
        platform::SceneObject* eye = platform::SceneObject::create("Main camera");
        eye->transform().setPosition({0, 0, -10});
        camera = eye->addComponent<platform::Camera>();
        camera->setMain(true);
        camera->setOrthographicSize(5);
    }

    // An 8 x 8 board, wider hit area than the grid as in the game screen.
    CheckerBoard& startBoard(GameModeType mode, bool hints = true,
                             std::unique_ptr<Assets::Script::CheckersLogic> stored = nullptr) {
        CheckerBoard& b = makeBoard(8);
        b.GameStarted = [this] { ++gameStartedCount; };
        b.ShowHint(hints);
        boardObject->component<platform::HitArea2D>()->setSize({9, 9});
        b.Set(mode, Assets::Script::RuleSet{}, Role::Black, std::move(stored), 0, 0);
        b.GenerateBoard();
        return b;
    }

    platform::Vec2 screenOf(platform::Vec2 world) {
        const platform::Vec3 s = camera->worldToScreen({world.x, world.y, 0});
        return {s.x, s.y};
    }
    platform::Vec2 centreOf(int x, int y) {
        return screenOf({static_cast<float>(x) - 3.5f, static_cast<float>(y) - 3.5f});
    }

    // Press and hold (one frame), then release (one frame).
    void press(platform::Vec2 at) {
        backend->input().pressMouse(at);
        backend->step();
    }
    void release() {
        backend->input().releaseMouse();
        backend->step();
    }
    void clickSquare(int x, int y) {
        press(centreOf(x, y));
        release();
    }

    static Look look(const CheckerBoard& b, int x, int y) {
        const Hint* h = b.hintAt(x, y);
        if (h == nullptr || !h->object().activeSelf()) return Look::Hidden;
        const platform::PictureRef& p = h->Renderer()->picture();
        if (p == nullptr || p->width < 1 || p->width > 5) return Look::Other;
        return static_cast<Look>(p->width);
    }

    static int countLook(const CheckerBoard& b, Look wanted) {
        int n = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) n += look(b, x, y) == wanted ? 1 : 0;
        return n;
    }

    BoardAssets pictures;
    platform::Camera* camera = nullptr;
    int gameStartedCount = 0;
};
