/*
 * Marks a finished turn in two stages: turnPlayed holds it in pending and hides the old marks,
 * then turnFinished moves it to lastTurn and update draws it. The visible flag gates both square
 * lists and lets update act only when the wanted state changes. Mark objects are pooled, hidden
 * between uses and made only when a slot has none.
 */
#include "board/LastMoveMarks.h"

#include <algorithm>
#include <utility>

#include "board/BoardGrid.h"
#include "board/BoardTurnCycle.h"
#include "persistence/PrefsKeys.h"
#include "platform/media/Resources.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "platform/view/ImageRenderer.h"

using Assets::Script::CheckersMove;
using Assets::Script::Position;

void LastMoveMarks::reset() {
    pending.clear();
    lastTurn.clear();
    hideAll();
}

void LastMoveMarks::turnPlayed(const Turn& turn) {
    pending = turn;
    lastTurn.clear();
    hideAll();
}

void LastMoveMarks::turnFinished() {
    lastTurn = std::move(pending);
    // A moved-from vector has unspecified content, so it is emptied here. A second call with no
    // turnPlayed between then leaves lastTurn empty, and the marks go.
    pending.clear();
    update();
}

void LastMoveMarks::clear() {
    pending.clear();
    lastTurn.clear();
    hideAll();
}

bool LastMoveMarks::switchedOn() const {
    // A stored value other than 1, such as 2, counts as off.
    return board.world().prefs().getInt(PrefsKeys::showLastMove, 1) == 1;
}

std::vector<Position> LastMoveMarks::tintedSquares() const {
    std::vector<Position> squares;
    if (!visible || lastTurn.empty()) return squares;
    squares.push_back(lastTurn.front().from);
    // A king's capture may come back to the square it started on: one mark then.
    if (lastTurn.back().to != lastTurn.front().from) squares.push_back(lastTurn.back().to);
    return squares;
}

std::vector<Position> LastMoveMarks::ghostSquares() const {
    std::vector<Position> squares;
    if (!visible) return squares;
    for (const CheckersMove& step : lastTurn) {
        if (!step.IsJump()) continue;
        // A square named by two jumps gets one outline.
        if (std::find(squares.begin(), squares.end(), step.killedPieces) == squares.end())
            squares.push_back(step.killedPieces);
    }
    return squares;
}

void LastMoveMarks::update() {
    const bool wanted = !lastTurn.empty() && flow.isPlaying() && switchedOn();
    // A changed lastTurn is not noticed while marks are up; it gets drawn because turnPlayed hid
    // the old ones first.
    if (wanted == visible) return;
    if (!wanted) {
        hideAll();
        return;
    }
    // Must be set before the lists are asked for: both come back empty while it is false.
    visible = true;
    const std::vector<Position> tinted = tintedSquares();
    for (std::size_t i = 0; i < tinted.size(); ++i) {
        platform::SceneObject& o = mark(tints, i, kTintName, kTintPicture);
        // Index 0 is the start square, so a turn that ends where it began has its single mark at
        // 0.7. Alpha is set each time because the object is reused.
        if (auto* image = o.component<platform::ImageRenderer>())
            image->setAlpha(i == 0 ? kFromAlpha : 1.0f);
        placeOn(o, tinted[i]);
    }
    const std::vector<Position> taken = ghostSquares();
    for (std::size_t i = 0; i < taken.size(); ++i)
        placeOn(mark(ghosts, i, kGhostName, kGhostPicture), taken[i]);
}

platform::SceneObject& LastMoveMarks::mark(
    std::vector<platform::Handle<platform::SceneObject>>& pool, std::size_t index, const char* name,
    const char* picture) {
    // A slot whose object is gone is refilled in place. A new index is appended, so callers must
    // go up from 0 without gaps for slot and index to agree.
    if (index < pool.size()) {
        if (platform::SceneObject* o = pool[index].get()) return *o;
    }
    platform::SceneObject* o = platform::SceneObject::create(name, &board.object());
    auto* image = o->addComponent<platform::ImageRenderer>();
    image->setPicture(board.world().resources().loadPicture(picture));
    image->setDrawingOrder(kOrder);
    image->setDrawingSize({1, 1});
    o->setActive(false);
    if (index < pool.size())
        pool[index] = o;
    else
        pool.emplace_back(o);
    return *o;
}

void LastMoveMarks::placeOn(platform::SceneObject& object, Position square) const {
    // In the board's own coordinates: the board may stand turned, flipped or scaled.
    object.transform().setLocalPosition(grid.centreOf(square));
    object.setActive(true);
}

void LastMoveMarks::hideAll() {
    visible = false;
    // Goes through the whole pools, since a turn may use fewer marks than an earlier one: after
    // three captures and then one, two outlines must stay hidden.
    for (const auto& pool : {&tints, &ghosts}) {
        for (const platform::Handle<platform::SceneObject>& h : *pool) {
            if (platform::SceneObject* o = h.get()) o->setActive(false);
        }
    }
}
