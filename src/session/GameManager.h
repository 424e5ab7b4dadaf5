#pragma once

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class SceneObject;
}
class CheckerBoard;

// The game session manager of the gameplay scene: creates the board for every game and
// fits it to the screen. (So far only the board's placement.)
class GameManager : public platform::Component {
public:
    // The live instance, set when the component is created.
    static GameManager* instnace;

    // Display position of the board.
    platform::Vec3 boardPosition;
    // Display rotation of the board, Euler angles in degrees.
    platform::Vec3 boardRoration;
    // Display scale of the board.
    platform::Vec3 boardScale{1, 1, 1};
    // The current board.
    platform::Handle<CheckerBoard> checkerBoard;
    // The current board object.
    platform::Handle<platform::SceneObject> myBoard;
    // The board's placement remembered before its views were placed.
    platform::Vec3 resetBoardPosition;
    platform::Quat resetBoardRotation;
    platform::Vec3 resetBoardLocalScale{1, 1, 1};

    ~GameManager() override;

    // Puts the board on its display placement and shows it.
    void AdjustBoard();
    // Puts the board back on the placement remembered by StoreOriginalBoardPosition.
    void ResetBoardTransform();
    // Remembers the board's current world position, rotation and local scale.
    void StoreOriginalBoardPosition();

protected:
    void whenCreated() override;
};
