#include "session/GameManager.h"

#include "platform/SceneObject.h"
#include "platform/Transform.h"

GameManager* GameManager::instnace = nullptr;

GameManager::~GameManager() {
    if (instnace == this) instnace = nullptr;
}

void GameManager::whenCreated() {
    instnace = this;
}

void GameManager::AdjustBoard() {
    platform::SceneObject* board = myBoard.get();
    if (board == nullptr) return;
    board->transform().setPosition(boardPosition);
    board->transform().setRotation(platform::Quat::fromEuler(boardRoration));
    board->transform().setLocalScale(boardScale);
    board->setActive(true);
}

void GameManager::ResetBoardTransform() {
    platform::SceneObject* board = myBoard.get();
    if (board == nullptr) return;
    board->transform().setPosition(resetBoardPosition);
    board->transform().setRotation(resetBoardRotation);
    board->transform().setLocalScale(resetBoardLocalScale);
}

void GameManager::StoreOriginalBoardPosition() {
    const platform::SceneObject* board = myBoard.get();
    if (board == nullptr) return;
    resetBoardPosition = board->transform().position();
    resetBoardRotation = board->transform().rotation();
    resetBoardLocalScale = board->transform().localScale();
}
