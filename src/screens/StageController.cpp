/*
 * Turns the stage pages with three panels that change roles, so the page to either side is filled
 * before it slides in. A button or a swipe sets _nextPage and starts the slide; when the incoming
 * panel arrives, completeTurn makes that page current, reassigns the panels and refills the
 * neighbours. While isMove is set, _currentPage still names the old page and further turns are
 * refused. The start page is chosen before the first frame, but the panels and dots are filled at
 * that frame's end.
 */
#include "screens/StageController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Translation.h"
#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/time/TweenHandle.h"
#include "platform/time/TweenManager.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "screens/StagePage.h"
#include "shell/GameController.h"
#include "shell/SoundController.h"
#include "ui_util/ExtensionMethods.h"

using namespace platform;

namespace {

void playClick() {
    if (SoundController* sound = SoundController::Instance()) sound->ClickPlaySound();
}

}  // namespace

std::string StageController::getTitleByMode(GameModeType mode) {
    switch (mode) {
        case GameModeType::MEDIUM:
            return checkers::trMark("MEDIUM");
        case GameModeType::HARD:
            return checkers::trMark("HARD");
        case GameModeType::EXPERT:
            return checkers::trMark("EXPERT");
        default:
            // TRANSLATORS: a computer level, as the stage screen's title (in capitals).
            return checkers::trMark("EASY");
    }
}

void StageController::setBackground() {
    if (!bg) return;
    if (auto* picture = bg->component<UiImage>())
        picture->setPicture(app->GetCurrentBackgroundSprite());
}

void StageController::beforeFirstFrame() {
    setBackground();
    _maxPage = 25;
    _maxPageMod = 0;
    if (_titleTxt) _titleTxt->setMessage(getTitleByMode(app->getCurrentMode()));
    // Back from a stage of this level, the screen opens on that stage's page.
    _currentPage = 0;
    const std::optional<GameController::StageChoice> last = app->LastStagePlayed();
    // Stage numbers count from 1 and pages from 0: stage 12 gives 11 / 12 = page 0, stage 13 gives
    // page 1. The upper bound keeps a larger number on the last page.
    if (last && last->level == app->getCurrentMode() && last->number > 0)
        _currentPage = std::min((last->number - 1) / _perPage, _maxPage - 1);
    _nextPage = _currentPage;
    startRoutine(startPages());
}

Routine StageController::startPages() {
    // The panels and dots are laid out by the end of the first frame.
    co_await endOfFrame();
    showPageText();
    if (page1) page1->UpdatePage(_currentPage);
    // The first page has no left neighbour and the last no right one, so that panel is not filled.
    if (page3 && _currentPage < _maxPage - 1) page3->UpdatePage(_currentPage + 1);
    if (page2 && _currentPage > 0) page2->UpdatePage(_currentPage - 1);
    buildDots();
}

void StageController::buildDots() {
    if (!listBot || !dotEmpty) return;
    const Vec3 p = dotEmpty->transform().localPosition();
    listObj.clear();
    for (int i = 0; i < _maxPage; ++i) {
        SceneObject* dot = ExtensionMethods::AddChild(*listBot, dotEmptyTemplate);
        // Stopping here keeps listObj without holes, so an index into it is still a page number.
        if (dot == nullptr) break;
        dot->transform().setLocalPosition({p.x + kDotSpacing * static_cast<float>(i), p.y, 0});
        listObj.emplace_back(dot);
    }
    SceneObject* marker = ExtensionMethods::AddChild(*listBot, dotFullTemplate);
    if (marker == nullptr) return;
    // From here on the handle means the new marker, which completeTurn moves from dot to dot.
    dotFull = marker;
    marker->setActive(true);
    marker->transform().setLocalPosition(
        {p.x + kDotSpacing * static_cast<float>(_currentPage), p.y, 0});
}

void StageController::showPageText() {
    if (_pageTxt)
        _pageTxt->setText(std::to_string(_currentPage + 1) + "/" + std::to_string(_maxPage));
}

// Touches take precedence over the mouse, which is read only when no finger is down. The base
// class update runs on every call, even during a turn.
void StageController::UpdateState() {
    if (!isMove) {
        const InputState& input = world().input();
        if (input.touchCount() > 0) {
            for (const Touch& touch : input.touches()) {
                if (touch.phase == TouchPhase::Began) {
                    moveBegen = touch.position.x;
                    break;
                }
                if (touch.phase == TouchPhase::Ended) swipeEnded(touch.position.x);
            }
        } else if (input.mouseDown()) {
            moveBegen = input.mousePosition().x;
        } else if (input.mouseUp()) {
            swipeEnded(input.mousePosition().x);
        }
    }
    GameSceneBase::UpdateState();
}

// Dragging right goes back and dragging left goes on: from x = 300 to x = 240 moves -60 and turns
// to the next page. A move of exactly 50 pixels does nothing.
void StageController::swipeEnded(float endX) {
    const float moved = endX - moveBegen;
    if (moved > kSwipePixels) {
        OnBackStage();
    } else if (moved < -kSwipePixels) {
        OnNextStage();
    }
}

void StageController::OnNextStage() {
    playClick();
    // A turn under way finishes first: turning again from its old page could carry the
    // page past the last one, and would start a second slide over the first.
    if (isMove) return;
    if (_currentPage < _maxPage - 1) {
        isNext = true;
        _nextPage += 1;
        slide(true);
    }
}

void StageController::OnBackStage() {
    playClick();
    if (isMove) return;
    if (_currentPage > 0) {
        isNext = false;
        _nextPage -= 1;
        slide(false);
    }
}

void StageController::onBackScene() {
    playClick();
}

void StageController::OnBackButtonPressed() {
    GameSceneBase::OnBackButtonPressed();
}

void StageController::slide(bool toNext) {
    if (!page1 || !page2 || !page3) return;
    isMove = true;
    SceneObject& o1 = page1->object();
    SceneObject& o2 = page2->object();
    SceneObject& o3 = page3->object();
    // All three positions are read before anything moves, because each panel's target is the place
    // another one is leaving.
    const Vec3 p1 = o1.transform().localPosition();
    const Vec3 p2 = o2.transform().localPosition();
    const Vec3 p3 = o3.transform().localPosition();
    // The tween may end after the screen is gone, so the callback holds a handle and not a bare
    // pointer.
    Handle<StageController> self(this);
    auto done = [self] {
        if (self) self->completeTurn();
    };
    TweenManager& tweens = world().tweens();
    if (toNext) {
        // The middle panel leaves to the left, the right one comes in, and the left one
        // goes round to wait on the right.
        tweens.moveLocal(o1, p2, kTurnSeconds);
        // Only the incoming panel's tween reports the end, so completeTurn runs once per turn.
        tweens.moveLocal(o3, p1, kTurnSeconds).whenCompleted(done);
        o2.transform().setLocalPosition(p3);
    } else {
        tweens.moveLocal(o1, p3, kTurnSeconds);
        tweens.moveLocal(o2, p1, kTurnSeconds).whenCompleted(done);
        o3.transform().setLocalPosition(p2);
    }
}

// Gives the panels the roles that match where the slide left them. Going from page 4 to 5, the
// right panel already shows 5 and becomes the middle, the old middle with 4 becomes the left, and
// the old left, moved round to the right, is refilled with 6.
void StageController::completeTurn() {
    isMove = false;
    _currentPage = _nextPage;
    // The old roles are copied first, since the assignments below overwrite handles that are still
    // to be read.
    const Handle<StagePage> oldPage1 = page1;
    const Handle<StagePage> oldPage2 = page2;
    const Handle<StagePage> oldPage3 = page3;
    if (isNext) {
        page1 = oldPage3;
        page2 = oldPage1;
        page3 = oldPage2;
    } else {
        page1 = oldPage2;
        page3 = oldPage1;
        page2 = oldPage3;
    }
    if (_nextPage > 0 && page2) page2->UpdatePage(_nextPage - 1);
    if (_nextPage < _maxPage - 1 && page3) page3->UpdatePage(_nextPage + 1);
    showPageText();
    // listObj can be shorter than the page count when dots could not be made; the marker then
    // stays where it was.
    if (dotFull && _currentPage >= 0 && _currentPage < static_cast<int>(listObj.size()) &&
        listObj[static_cast<std::size_t>(_currentPage)]) {
        dotFull->transform().setLocalPosition(
            listObj[static_cast<std::size_t>(_currentPage)]->transform().localPosition());
    }
}
