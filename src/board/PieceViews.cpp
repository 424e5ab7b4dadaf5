#include "board/PieceViews.h"

#include <algorithm>
#include <utility>

#include "board/BoardEvents.h"
#include "board/BoardGrid.h"
#include "board/BoardTurnCycle.h"
#include "board/Piece.h"
#include "platform/core/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/time/TweenManager.h"
#include "platform/view/ImageRenderer.h"
#include "shell/SoundController.h"

using Assets::Script::CheckersMove;
using Assets::Script::Position;
using Assets::Script::Role;

void PieceViews::clear() {
    red.clear();
    black.clear();
}

void PieceViews::PlacePiecesInStartPosition(int x, int y, const std::string& pieceObj, bool isRed,
                                            bool isKing) {
    platform::SceneObject* view = board.world().templates().create(pieceObj, &board.object());
    if (view == nullptr) return;
    Piece* piece = view->component<Piece>();
    if (piece == nullptr) piece = view->addComponent<Piece>();
    (isRed ? red : black).push_back(piece);
    if (isKing) piece->CrownKing(false);
    ChangePosition(*view, x, y);
}

void PieceViews::fillUpParked(std::size_t perSide, const std::string& redTemplate,
                              const std::string& blackTemplate) {
    while (red.size() < perSide)
        PlacePiecesInStartPosition(Piece::kParked.x, Piece::kParked.y, redTemplate, true, false);
    while (black.size() < perSide)
        PlacePiecesInStartPosition(Piece::kParked.x, Piece::kParked.y, blackTemplate, false, false);
}

void PieceViews::UpdateMakeSequenceMoveVisually(const Assets::Script::Turn& moveList) {
    Piece* moving = getPiece(moveList.front().from.x, moveList.front().from.y);
    if (moving == nullptr) {
        // Views and engine disagree; still pass the turn so the game goes on.
        board.world().log().warning("CheckerBoard: no piece view on the start square of a turn");
        flow.turnShown();
        return;
    }
    animating = true;
    moving->SetDrawingOrder(Piece::kMovingOrder);
    std::vector<platform::Vec3> path;
    std::vector<Position> capturedSquares;
    path.reserve(moveList.size());
    for (const CheckersMove& step : moveList) {
        path.push_back(ConvertToBoardPosition(
            {static_cast<float>(step.to.x), static_cast<float>(step.to.y), 0}));
        if (step.IsJump()) capturedSquares.push_back(step.killedPieces);
    }
    // The captures run on the normal clock, one shrink per step that jumps a piece. The
    // captured views are found while the mover still names its start square: a king's turn
    // may end on the square of a piece it took on the way.
    if (!capturedSquares.empty()) {
        const platform::TweenSequence captures = board.world().tweens().sequence();
        for (const Position& square : capturedSquares) {
            if (const std::optional<platform::TweenHandle> shrink = KillPiece(square.x, square.y))
                captures.append(*shrink);
        }
    }
    const Position to = moveList.back().to;
    moving->currentPosOnBoard = to;

    // The slide's end only shows the piece at rest; the turn passes in the board's frame
    // step, once the slides have moved, not inside this tween.
    MovePieceWithPath(*moving, path, [this, moving, to] {
        const Role now = logic->PieceAt(to.x, to.y);
        if (now == Role::KING_RED || now == Role::KING_BLACK) moving->CrownKing(true);
        moving->SetDrawingOrder(Piece::kRestingOrder);
        animating = false;
        flow.turnShown();
    });
}

void PieceViews::MovePieceWithPath(Piece& p, const std::vector<platform::Vec3>& path,
                                   std::function<void()> onComplete) {
    platform::TweenManager& tweens = board.world().tweens();
    const platform::TweenSequence slide = tweens.sequence();
    for (const platform::Vec3& point : path) {
        slide.append(tweens.moveLocal(p.object(), point, kStepSeconds).whenStarted([] {
            if (SoundController* sound = SoundController::Instance()) sound->PlaySlideSound();
        }));
    }
    slide.appendCallback(std::move(onComplete));
    slide.manual();
}

std::optional<platform::TweenHandle> PieceViews::KillPiece(int x, int y) {
    Piece* p = getPiece(x, y);
    if (p == nullptr) return std::nullopt;
    return board.world()
        .tweens()
        .scale(p->object(), 0.0f, kStepSeconds)
        .whenStarted([] {
            if (SoundController* sound = SoundController::Instance()) sound->PlayEatSound();
        })
        .whenCompleted([this, p] {
            // Parked at full size, ready to come back with an undo.
            park(*p);
            p->transform().setLocalScale({1, 1, 1});
        });
}

void PieceViews::UndoRestorePosition() {
    // Views are placed in world coordinates, so the board goes back to its first placement
    // while they are.
    events.replacingViews();
    for (Piece* p : red) park(*p);
    for (Piece* p : black) park(*p);
    std::size_t nextRed = 0;
    std::size_t nextBlack = 0;
    const int n = std::min(grid.size, logic->BoardSize());
    auto place = [this](Piece* p, int x, int y, bool king) {
        if (king)
            p->CrownKing(false);
        else
            p->UncrownKing();
        ChangePosition(p->object(), x, y);
    };
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const Role role = logic->PieceAt(x, y);
            if ((role == Role::Black || role == Role::KING_RED) && nextRed < red.size())
                place(red[nextRed++], x, y, role == Role::KING_RED);
            else if ((role == Role::White || role == Role::KING_BLACK) && nextBlack < black.size())
                place(black[nextBlack++], x, y, role == Role::KING_BLACK);
        }
    }
    events.viewsReplaced();
}

void PieceViews::UpdatePieceSkin(const platform::PictureRef& RedSide,
                                 const platform::PictureRef& BlackSide) {
    for (Piece* p : red) {
        if (platform::ImageRenderer* r = p->Renderer()) r->setPicture(RedSide);
    }
    for (Piece* p : black) {
        if (platform::ImageRenderer* r = p->Renderer()) r->setPicture(BlackSide);
    }
}

Piece* PieceViews::getPiece(int x, int y) const {
    // Parked views share the square (99, 99), so only a square on the board singles out one view.
    const Position at{x, y};
    // The lists have equal length; looking at them side by side finds either colour.
    for (std::size_t i = 0; i < red.size(); ++i) {
        if (red[i]->currentPosOnBoard == at) return red[i];
        if (i < black.size() && black[i]->currentPosOnBoard == at) return black[i];
    }
    return nullptr;
}

void PieceViews::ChangePosition(platform::SceneObject& obj, int x, int y) {
    // An object without a Piece component, such as a marker, just has its transform moved.
    if (Piece* p = obj.component<Piece>()) p->currentPosOnBoard = {x, y};
    obj.transform().setPosition(
        ConvertToBoardPosition({static_cast<float>(x), static_cast<float>(y), 0}));
}

platform::Vec3 PieceViews::ConvertToBoardPosition(platform::Vec3 position) const {
    return grid.pointOf(position);
}

void PieceViews::park(Piece& p) {
    ChangePosition(p.object(), Piece::kParked.x, Piece::kParked.y);
}
