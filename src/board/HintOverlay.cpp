/*
 * Keeps one marker per playable square in a flat list and switches markers on, off and between
 * looks to show what can move, what is selected and which presses were refused. The list must be
 * sized by reset before markers are created into it; after that, lookups go through hintAt, which
 * answers null for a square without a marker. Looks overwrite one another on a shared marker, so
 * the order of the calls decides what is seen. Error markers are also kept in a second list, so
 * they can be hidden on their own.
 */
#include "board/HintOverlay.h"

#include <algorithm>
#include <cstddef>

#include "board/BoardGrid.h"
#include "board/BoardTurnCycle.h"
#include "board/Hint.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"

using Assets::Script::CheckersMove;
using Assets::Script::Position;

// The grid must already have its new size here, since the list is sized from it. Old markers are
// only forgotten, not hidden or destroyed.
void HintOverlay::reset(const std::string& templateName) {
    markerTemplate = templateName;
    errorMarkers.clear();
    markers.assign(static_cast<std::size_t>(grid.size) * static_cast<std::size_t>(grid.size),
                   nullptr);
}

void HintOverlay::GenerateHintsTile(int x, int y) {
    platform::SceneObject* marker =
        board.world().templates().create(markerTemplate, &board.object());
    if (marker == nullptr) return;
    Hint* hint = marker->component<Hint>();
    if (hint == nullptr) hint = marker->addComponent<Hint>();
    // Written without a range check, so (x, y) must lie on the grid. With size 8, square (2, 5)
    // goes to index 2 * 8 + 5 = 21.
    markers[static_cast<std::size_t>(x) * static_cast<std::size_t>(grid.size) +
            static_cast<std::size_t>(y)] = hint;
    marker->transform().setPosition(grid.centreOf({x, y}));
}

Hint* HintOverlay::hintAt(int x, int y) const {
    const int n = grid.size;
    if (!grid.contains(x, y)) return nullptr;
    const std::size_t i =
        static_cast<std::size_t>(x) * static_cast<std::size_t>(n) + static_cast<std::size_t>(y);
    // The second bound covers a list that does not match the grid's size, as before the first
    // reset.
    return i < markers.size() ? markers[i] : nullptr;
}

// Hides error markers too but leaves them listed, so showError ignores those squares until
// clearErrorsHint has run.
void HintOverlay::clearHint() {
    for (Hint* h : markers) {
        if (h != nullptr) h->object().setActive(false);
    }
}

void HintOverlay::ShowHintsLegalsMove() {
    clearHint();
    // Against the computer the can-move markers are the person's, and only while wanted.
    if (!flow.twoPlayers() && (!showHint || flow.computerToMove())) return;
    for (const Assets::Script::Turn& turn : flow.legalsMoves()) {
        if (turn.empty()) continue;
        if (Hint* h = hintAt(turn.front().from.x, turn.front().from.y)) {
            h->object().setActive(true);
            h->SetCanMove();
        }
    }
}

void HintOverlay::ShowHintMove(CheckersMove move, bool isFirstStep) {
    if (flow.computerToMove()) return;
    if (Hint* to = hintAt(move.to.x, move.to.y)) {
        to->object().setActive(true);
        to->SetSelectedOrDestination();
    }
    if (Hint* from = hintAt(move.from.x, move.from.y)) {
        from->object().setActive(true);
        if (isFirstStep)
            from->SetSelectedOrDestination();
        else
            from->SetMovePath();
    }
    if (!move.IsJump()) return;
    for (const Position& cell : GetCellBetweenMove(move)) {
        Hint* passed = hintAt(cell.x, cell.y);
        // A marker already showing keeps its look, so a landing square is not repainted as a
        // passed-over one.
        if (passed == nullptr || passed->object().activeSelf()) continue;
        passed->object().setActive(true);
        passed->SetMovePath();
    }
}

void HintOverlay::ShowSelection(const std::vector<Assets::Script::Turn>& turns,
                                const std::vector<Position>& passed) {
    if (flow.computerToMove()) return;
    for (const Assets::Script::Turn& turn : turns) {
        for (std::size_t j = 0; j < turn.size(); ++j) ShowHintMove(turn[j], j == 0);
    }
    const auto mark = [this](Position square, void (Hint::*look)()) {
        Hint* h = hintAt(square.x, square.y);
        if (h == nullptr) return;
        h->object().setActive(true);
        (h->*look)();
    };
    // Each later step repaints its starting square as path, and turns may share squares, so final
    // landings are marked again once all steps are drawn. Squares already pressed come last and
    // win over both.
    for (const Assets::Script::Turn& turn : turns) {
        if (!turn.empty()) mark(turn.back().to, &Hint::SetSelectedOrDestination);
    }
    for (const Position& square : passed) mark(square, &Hint::SetPassed);
}

// For (2, 2) to (4, 4) the walk collects (3, 3) and stops at (4, 4); neighbouring squares give an
// empty list.
std::vector<Position> HintOverlay::GetCellBetweenMove(CheckersMove move) {
    const int dx = move.from.x <= move.to.x ? 1 : -1;
    const int dy = move.from.y <= move.to.y ? 1 : -1;
    std::vector<Position> cells;
    Position cell{move.from.x + dx, move.from.y + dy};
    // The step is diagonal, so walking x alone tells when `to` is reached; the bound keeps a
    // malformed step from walking forever.
    while (cell != move.to && cell.x != move.to.x + dx) {
        cells.push_back(cell);
        cell = {cell.x + dx, cell.y + dy};
    }
    return cells;
}

void HintOverlay::showError(int x, int y) {
    Hint* marker = hintAt(x, y);
    if (marker == nullptr) return;
    // Pressing the same square again adds nothing, so each marker is listed once.
    if (std::find(errorMarkers.begin(), errorMarkers.end(), marker) != errorMarkers.end()) return;
    marker->object().setActive(true);
    marker->SetError();
    errorMarkers.push_back(marker);
}

void HintOverlay::clearErrorsHint() {
    while (!errorMarkers.empty()) {
        errorMarkers.back()->object().setActive(false);
        errorMarkers.pop_back();
    }
}
