/*
 * Sends the pointer's press to the Tile on the object its ray meets, at most one a frame. Any
 * early return leaves both remembered objects as they were.
 */
#include "board/InputManager.h"

#include <optional>

#include "board/Tile.h"
#include "platform/input/InputState.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/view/Camera.h"
#include "platform/view/HitQueries.h"

void InputManager::everyFrame() {
    const platform::InputState& input = world().input();
    // Presses meant for the interface, and multi-finger gestures, are not board presses.
    if (input.pointerOverUi() || input.touchCount() > 1) return;
    const platform::Camera* camera = platform::Camera::main(world());
    if (camera == nullptr) return;
    const std::optional<platform::RayHit3D> hit =
        platform::HitQueries::rayHit3D(world(), camera->screenPointToRay(input.mousePosition()));
    if (!hit || hit->object == nullptr) return;
    Tile* tile = hit->object->component<Tile>();
    if (tile == nullptr) return;
    // This shift runs with or without a press, so two frames on one tile leave both handles naming
    // it.
    previous_obj = current_obj;
    current_obj = hit->object;
    if (input.mouseDown()) tile->MyOnMouseDown();
}
