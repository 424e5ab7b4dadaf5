#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"

namespace platform {
class UiRect;
}

// Small scene-object helpers the screens share.
class ExtensionMethods {
public:
    // Moves `child` under `parent` keeping its world rotation, then resets its local scale to
    // (1, 1, 1) and its local position to (0, 0, 0). Returns the child.
    static platform::SceneObject* AddChild(platform::SceneObject& parent,
                                           platform::SceneObject& child);
    // A new object from the object template at `templatePath` of the parent's world,
    // attached with the form above; null (and an error logged by the template library) when
    // there is no such template.
    static platform::SceneObject* AddChild(platform::SceneObject& parent,
                                           const std::string& templatePath);
    // Attaches `current` under `parent` with AddChild and returns `current`.
    static platform::SceneObject* AddToCurrentNode(platform::SceneObject& current,
                                                   platform::SceneObject& parent);
    // The last child; a parent without children is a caller error (std::out_of_range).
    static platform::SceneObject* GetChildAtLast(const platform::SceneObject& parent);
    // The T on the component's object, added first when there is none.
    template <typename T>
    static T* GetOrAddComponent(platform::Component& component) {
        if (T* found = component.component<T>()) return found;
        return component.object().addComponent<T>();
    }
    // The size delta of the rectangle of the object named "Canvas" in the loaded scenes of
    // the parent's world, looked up at each call (the parent's own children play no part).
    // Without such an object with a UiRect: std::runtime_error.
    static platform::Vec2 GetCanvasSize(const platform::SceneObject& parent);
    // Destroys (at the end of the frame) every child of `object`; the object stays.
    static void RemoveAllChildView(platform::SceneObject& object);
    // Sets the rectangle's lower-left offset, then its upper-right offset.
    static void UpdateOffset(platform::UiRect& rect, platform::Vec2 offsetMin,
                             platform::Vec2 offsetMax);
    // A place far outside anything the cameras show: (9999, 9999, 9999) whatever the input.
    static platform::Vec3 ToUnseenPosition(platform::Vec3 position);
};
