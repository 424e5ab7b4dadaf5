/*
 * Gives a hint marker its look by putting a picture on its image renderer: four looks take theirs
 * from the application controller, the passed look loads its own through the world's resources.
 * Activation is left untouched, so a hidden marker stays hidden.
 */
#include "board/Hint.h"

#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/ImageRenderer.h"
#include "shell/GameController.h"

namespace {

void show(const Hint& hint, platform::PictureRef picture) {
    // A marker without an image renderer is skipped, so its look simply stays unchanged.
    if (platform::ImageRenderer* r = hint.Renderer()) r->setPicture(std::move(picture));
}

}  // namespace

void Hint::SetCanMove() {
    show(*this, GameController::Instance().GetHintCanMoveSprite());
}

void Hint::SetSelectedOrDestination() {
    show(*this, GameController::Instance().GetHinSelected());
}

void Hint::SetMovePath() {
    show(*this, GameController::Instance().GetHintMovePath());
}

void Hint::SetError() {
    show(*this, GameController::Instance().GetHintError());
}

void Hint::SetPassed() {
    show(*this, world().resources().loadPicture(kPassedPicture));
}

platform::ImageRenderer* Hint::Renderer() const {
    return component<platform::ImageRenderer>();
}
