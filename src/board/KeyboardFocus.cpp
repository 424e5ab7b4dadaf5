#include "board/KeyboardFocus.h"

#include <cstdlib>

#include "board/BoardGrid.h"
#include "board/BoardInput.h"
#include "board/BoardTurnCycle.h"
#include "board/HintOverlay.h"
#include "platform/input/InputState.h"
#include "platform/media/Resources.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/view/ImageRenderer.h"
#include "shell/SoundController.h"

using Assets::Script::Position;

namespace {

// The picture has its own colour.
constexpr platform::Colour kRingColour{1, 1, 1, 1};

bool playable(int x, int y, int n) {
    return x >= 0 && y >= 0 && x < n && y < n && x % 2 == y % 2;
}

}  // namespace

void KeyboardFocus::reset() {
    shown = false;
    if (platform::SceneObject* o = ring.get()) o->setActive(false);
}

Position KeyboardFocus::step(Position from, int dx, int dy, int col, int n) {
    if (dx != 0) {
        const Position to{from.x + 2 * dx, from.y};
        return playable(to.x, to.y, n) ? to : from;
    }
    const int y = from.y + dy;
    if (y < 0 || y >= n) return from;
    // The playable squares of row y lie on every other column; take the one nearest the
    // remembered column, the lower one on a tie.
    int best = -1;
    for (int x = 0; x < n; ++x) {
        if (!playable(x, y, n)) continue;
        if (best < 0 || std::abs(x - col) < std::abs(best - col)) best = x;
    }
    return best < 0 ? from : Position{best, y};
}

Position KeyboardFocus::startSquare() const {
    if (input.moveFrom() != Position{-1, -1}) return input.moveFrom();
    for (const Assets::Script::Turn& turn : flow.legalsMoves())
        if (!turn.empty()) return turn.front().from;
    return {0, 0};
}

void KeyboardFocus::place(Position square) {
    at = square;
    shown = true;
    platform::SceneObject* o = ring.get();
    if (o == nullptr) {
        o = platform::SceneObject::create(kRingName, &board.object());
        auto* image = o->addComponent<platform::ImageRenderer>();
        image->setPicture(board.world().resources().loadPicture(kRingPicture));
        image->setDrawingOrder(kRingOrder);
        image->setDrawingSize({1, 1});
        image->setColour(kRingColour);
        ring = o;
    }
    // In the board's own coordinates: the board stands scaled (and may stand turned) on the
    // game screen, which a world position would not follow.
    o->transform().setLocalPosition(grid.centreOf(square));
    o->setActive(true);
}

void KeyboardFocus::HandleKeys() {
    const platform::InputState& keys = board.world().input();
    for (const platform::KeyPress& press : keys.keyPresses()) {
        int dx = 0;
        int dy = 0;
        switch (press.key) {
            case platform::Key::Left:
                dx = -1;
                break;
            case platform::Key::Right:
                dx = 1;
                break;
            case platform::Key::Up:
                dy = 1;
                break;
            case platform::Key::Down:
                dy = -1;
                break;
            case platform::Key::Enter:
            case platform::Key::Space:
                // The error marker of the last press goes with the next key, as it goes
                // when the mouse button comes up.
                hints.clearErrorsHint();
                if (!shown) {
                    place(startSquare());
                    column = at.x;
                } else if (input.TakePress()) {
                    input.GiveMeFakeRaycast(at.x, at.y);
                }
                continue;
            case platform::Key::U:
                if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
                flow.Undo();
                continue;
            default:
                continue;
        }
        hints.clearErrorsHint();
        if (!shown) {
            // The first arrow only shows where the focus is.
            place(startSquare());
            column = at.x;
            continue;
        }
        place(step(at, dx, dy, column, grid.size));
        if (dx != 0) column = at.x;
    }
}
