/*
 * Turns the touches and clicks of a frame into board squares and judges them against the legal
 * turns the turn flow has listed. A press goes from screen point to board-local point to square,
 * then is tried as a landing of the selected piece and, failing that, as a new selection. The
 * selection and the landings pressed so far carry over between frames; the turn flow's listener
 * calls drop them when a turn passes, is taken back or is relisted. A square that fits neither
 * reading is marked as an error and reported with its reason.
 */
#include "board/BoardInput.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "board/BoardEvents.h"
#include "board/BoardGrid.h"
#include "board/BoardTurnCycle.h"
#include "board/HintOverlay.h"
#include "platform/core/FrameClock.h"
#include "platform/input/InputState.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/Camera.h"
#include "platform/view/HitQueries.h"
#include "rules/LandingChoice.h"
#include "rules/WhyNot.h"
#include "shell/SoundController.h"

using Assets::Script::Position;

// The claimed frame is kept, so a press already judged in this frame cannot count again on the new
// board.
void BoardInput::reset() {
    started = false;
    forgetSelection();
}

void BoardInput::HandleInput() {
    platform::InputState& input = board.world().input();
    if (input.touchCount() > 0) {
        for (const platform::Touch& touch : input.touches()) {
            if (touch.phase == platform::TouchPhase::Began) {
                // A finger on the interface or off the board is passed over, so another finger
                // that began in the same frame can still be the press.
                if (input.pointerOverUi(touch.fingerId)) continue;
                const std::optional<platform::Vec2> point = boardPointUnder(touch.position);
                if (!point) continue;
                if (TakePress()) GiveMeARaycast(*point);
                break;
            }
            if (touch.phase == platform::TouchPhase::Ended) hints.clearErrorsHint();
        }
        // While any touch exists the mouse is not read, so one tap cannot be judged by both paths.
        return;
    }
    if (input.mouseDown()) {
        if (input.pointerOverUi()) return;
        const std::optional<platform::Vec2> point = boardPointUnder(input.mousePosition());
        if (point && TakePress()) GiveMeARaycast(*point);
    } else if (input.mouseUp()) {
        hints.clearErrorsHint();
    }
}

std::optional<platform::Vec2> BoardInput::boardPointUnder(platform::Vec2 screen) const {
    platform::World& world = board.world();
    const platform::Camera* camera = platform::Camera::main(world);
    if (camera == nullptr) return std::nullopt;
    const platform::Vec3 aimed = camera->screenToWorld(screen);
    const std::optional<platform::PointHit2D> hit =
        platform::HitQueries::pointHit2D(world, {aimed.x, aimed.y});
    // Another object hit at that point, such as one lying over the board, blocks the press.
    if (!hit || hit->object != &board.object()) return std::nullopt;
    const platform::Vec3 local =
        board.transform().inverseTransformPoint({hit->point.x, hit->point.y, 0});
    return platform::Vec2{local.x, local.y};
}

bool BoardInput::InputOpen() const {
    // A press during a turn's slide would be judged against the turn being shown.
    return flow.isPlaying() && !flow.turnUnderWay() && !flow.computerToMove();
}

bool BoardInput::TakePress() {
    // Tested before the frame is claimed, so a press made while input is closed does not use up
    // the frame.
    if (!InputOpen()) return false;
    const std::int64_t frame = board.world().clock().frameCount();
    if (pressTakenFrame == frame) return false;
    pressTakenFrame = frame;
    return true;
}

void BoardInput::GiveMeARaycast(platform::Vec2 raycastPosition) {
    // On an 8 by 8 grid the local point (-1.2, 0.7) gives 2.3 and 4.2, so square (2, 4). Nothing
    // limits the result to the grid; a square outside it simply has to match no turn.
    const Position square = grid.squareAt(raycastPosition);
    GiveMeFakeRaycast(square.x, square.y);
}

void BoardInput::GiveMeFakeRaycast(int num, int num2) {
    if (selected != Position{-1, -1}) {
        if (MakeMove(num, num2)) return;
        // Kept only for the ClickBoard call below, so that a refusal can be explained from the
        // whole attempt and not just its last square.
        dropped = selected;
        droppedPassed = std::move(passed);
        forgetSelection();
        hints.ShowHintsLegalsMove();
    }
    ClickBoard(num, num2);
    dropped = {-1, -1};
    droppedPassed.clear();
}

void BoardInput::NoticePressWhileComputerMoves() {
    if (!logic || flow.turnUnderWay()) return;
    platform::InputState& input = board.world().input();
    bool pressed = false;
    if (input.touchCount() > 0) {
        for (const platform::Touch& touch : input.touches()) {
            if (touch.phase != platform::TouchPhase::Began) continue;
            if (input.pointerOverUi(touch.fingerId)) continue;
            // Several fingers landing in one frame still raise a single refusal.
            pressed = pressed || boardPointUnder(touch.position).has_value();
        }
    } else if (input.mouseDown() && !input.pointerOverUi()) {
        pressed = boardPointUnder(input.mousePosition()).has_value();
    }
    if (pressed)
        events.pressRefused(Assets::Script::WhyNot(*logic, flow.CurrentTurn(),
                                                   Assets::Script::Mover::Computer, {}));
}

void BoardInput::TellRefusal(int xx, int yy) {
    if (!logic) return;
    std::vector<Position> presses;
    // With (2, 2) dropped after a landing on (4, 4), a press on (5, 5) is explained from the list
    // (2, 2), (4, 4), (5, 5).
    if (dropped != Position{-1, -1}) {
        presses.push_back(dropped);
        presses.insert(presses.end(), droppedPassed.begin(), droppedPassed.end());
    }
    presses.emplace_back(xx, yy);
    const Assets::Script::PressVerdict verdict =
        Assets::Script::WhyNot(*logic, flow.CurrentTurn(), Assets::Script::Mover::Person, presses);
    if (verdict.reason != Assets::Script::PressReason::Legal) events.pressRefused(verdict);
}

bool BoardInput::MakeMove(int toX, int toY) {
    const std::vector<Assets::Script::Turn>& turns = flow.legalsMoves();
    // Works on a copy, so when no turn fits, the landings already passed are still there for the
    // caller to keep as dropped.
    std::vector<Position> landings = passed;
    landings.emplace_back(toX, toY);
    const Assets::Script::LandingChoice choice =
        Assets::Script::ChooseByLandings(turns, selected, landings);
    switch (choice.outcome) {
        case Assets::Script::LandingChoice::Outcome::NoTurn:
            return false;
        case Assets::Script::LandingChoice::Outcome::Narrowed: {
            // Halfway through a capture: the piece stays selected and the markers show only
            // the turns still possible, the landings pressed marked as passed.
            if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
            passed = std::move(landings);
            std::vector<Assets::Script::Turn> remaining;
            // The choice holds indexes into the turn flow's list, valid only while that list is
            // unchanged.
            for (const std::size_t i : choice.turns) remaining.push_back(turns[i]);
            hints.ShowHintsLegalsMove();
            hints.ShowSelection(remaining, passed);
            return true;
        }
        case Assets::Script::LandingChoice::Outcome::Chosen:
            break;
    }
    // The list is replaced when the next turn starts, which playing the turn may do.
    const Assets::Script::Turn chosen = turns[choice.turns.front()];
    // The selection is not cleared here: turnFinished does that when the turn passes, and input
    // stays closed until then.
    flow.play(chosen);
    return true;
}

void BoardInput::ClickBoard(int xx, int yy) {
    SoundController* sound = SoundController::Instance();
    if (sound != nullptr) sound->ClickPlaySound();
    const Position at{xx, yy};
    std::vector<Assets::Script::Turn> turns;
    for (const Assets::Script::Turn& turn : flow.legalsMoves()) {
        if (!turn.empty() && turn.front().from == at) turns.push_back(turn);
    }
    if (!turns.empty()) {
        if (!started) {
            // Set before the event, so a handler that asks gameStarted already gets true.
            started = true;
            events.firstSelection();
        }
        selected = at;
        passed.clear();
        hints.ShowSelection(turns, passed);
        return;
    }

    if (sound != nullptr) sound->PlayErrorSound();
    hints.ShowHintsLegalsMove();
    hints.showError(xx, yy);
    TellRefusal(xx, yy);
}
