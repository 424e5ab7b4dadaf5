#include "board/Hint.h"

#include "platform/ImageRenderer.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "platform/World.h"
#include "shell/GameController.h"

namespace {

void show(const Hint& hint, platform::PictureRef picture) {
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
