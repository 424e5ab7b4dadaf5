/*
 * Shows a piece's crown by switching a child object on and off. That object's active flag is the
 * sole record of the crown, so IsCrowned reads it back, and a view without the child never counts
 * as crowned.
 */
#include "board/Piece.h"

#include "platform/objects/SceneObject.h"
#include "platform/view/ImageRenderer.h"
#include "shell/SoundController.h"

void Piece::whenCreated() {
    if (!kingIcon) kingIcon = object().findChild(kKingIconName);
}

void Piece::CrownKing(bool playSound) {
    // Checked before the sound: PieceViews calls this at the end of every king's slide, and a
    // piece already crowned must stay silent.
    if (IsCrowned()) return;
    if (playSound) {
        if (SoundController* sound = SoundController::Instance()) sound->PlayKingSound();
    }
    if (platform::SceneObject* icon = kingIcon.get()) icon->setActive(true);
}

void Piece::UncrownKing() {
    if (platform::SceneObject* icon = kingIcon.get()) icon->setActive(false);
}

bool Piece::IsCrowned() const {
    const platform::SceneObject* icon = kingIcon.get();
    return icon != nullptr && icon->activeSelf();
}

platform::ImageRenderer* Piece::Renderer() const {
    return component<platform::ImageRenderer>();
}

void Piece::SetDrawingOrder(int order) {
    if (platform::ImageRenderer* r = Renderer()) r->setDrawingOrder(order);
    // The crown is drawn with its piece: made after it, it stays on top at equal orders.
    if (platform::SceneObject* icon = kingIcon.get()) {
        if (auto* r = icon->component<platform::ImageRenderer>()) r->setDrawingOrder(order);
    }
}

int Piece::DrawingOrder() const {
    const platform::ImageRenderer* r = Renderer();
    return r != nullptr ? r->drawingOrder() : kRestingOrder;
}
