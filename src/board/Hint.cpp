/*
 * Each look is one picture fetched from the GameController singleton and handed to this object's
 * image renderer, while showing or hiding the marker stays with the caller.
 */
#include "board/Hint.h"

#include "platform/ImageRenderer.h"
#include "platform/SceneObject.h"
#include "shell/GameController.h"

namespace {

void show(const Hint& hint, platform::PictureRef picture) {
    // Without an image renderer the call quietly changes nothing.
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

platform::ImageRenderer* Hint::Renderer() const {
    return component<platform::ImageRenderer>();
}
