#pragma once

#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Math.h"
#include "platform/ui/UiLabel.h"

namespace platform {
class SceneObject;
class UiImage;
class World;
}  // namespace platform

// Small helpers the scene builders share for placing user-interface elements in canvas
// units (1080 x 1920, origin bottom left).
namespace SceneLayout {

// An element whose rectangle has its centre at `centre` of the parent's lower-left
// corner, `size` large.
platform::SceneObject* element(const std::string& name, platform::SceneObject* parent,
                               platform::Vec2 centre, platform::Vec2 size);
// An element centred on its parent's middle, moved by `offset` from it, `size` large.
platform::SceneObject* centred(const std::string& name, platform::SceneObject* parent,
                               platform::Vec2 offset, platform::Vec2 size);
// An element stretched over all of its parent.
platform::SceneObject* stretched(const std::string& name, platform::SceneObject* parent);
// An image of the picture at `path` (a plain box of `tint` without one) that lets the
// pointer through.
platform::UiImage* image(platform::World& world, platform::SceneObject* o, const char* path,
                         platform::Colour tint = {1, 1, 1, 1});
// A label.
platform::UiLabel* label(platform::SceneObject* o, std::string text, int size,
                         platform::Colour colour,
                         platform::TextAlign align = platform::TextAlign::Center);

}  // namespace SceneLayout
