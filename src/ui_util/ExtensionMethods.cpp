/*
 * Wraps common operations on the object tree and on rectangles as stateless calls. The attaching
 * helpers all end in the AddChild that takes two objects, so a change to its reset of scale and
 * position reaches every one of them. Lookups go to the world of the object passed in.
 */
#include "ui_util/ExtensionMethods.h"

#include <stdexcept>

#include "platform/objects/Scene.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/UiRect.h"

using platform::SceneObject;

SceneObject* ExtensionMethods::AddChild(SceneObject& parent, SceneObject& child) {
    // Reparenting comes first: it recomputes the local values to keep the world placement, so a
    // scale or position set earlier would be overwritten.
    child.setParent(&parent, true);
    child.transform().setLocalScale({1, 1, 1});
    child.transform().setLocalPosition({0, 0, 0});
    return &child;
}

SceneObject* ExtensionMethods::AddChild(SceneObject& parent, const std::string& templatePath) {
    SceneObject* made = parent.world().templates().create(templatePath);
    return made != nullptr ? AddChild(parent, *made) : nullptr;
}

SceneObject* ExtensionMethods::AddToCurrentNode(SceneObject& current, SceneObject& parent) {
    AddChild(parent, current);
    return &current;
}

SceneObject* ExtensionMethods::GetChildAtLast(const SceneObject& parent) {
    if (parent.childCount() == 0) throw std::out_of_range(parent.name() + ": no child at index 0");
    return parent.child(parent.childCount() - 1);
}

platform::Vec2 ExtensionMethods::GetCanvasSize(const SceneObject& parent) {
    for (const auto& scene : parent.world().loadedScenes()) {
        if (SceneObject* canvas = scene->find("Canvas")) {
            // A Canvas without a UiRect does not end the search; the next loaded scene is tried.
            if (const auto* rect = canvas->component<platform::UiRect>()) return rect->sizeDelta();
        }
    }
    throw std::runtime_error("no object named Canvas with a UiRect");
}

void ExtensionMethods::RemoveAllChildView(SceneObject& object) {
    // Counting upward works because destruction waits for the end of the frame. If children left
    // the list at once, each removal would shift the rest down and every second child would be
    // skipped.
    for (std::size_t i = 0; i < object.childCount(); ++i) object.child(i)->destroy();
}

void ExtensionMethods::UpdateOffset(platform::UiRect& rect, platform::Vec2 offsetMin,
                                    platform::Vec2 offsetMax) {
    rect.setOffsetMin(offsetMin);
    rect.setOffsetMax(offsetMax);
}

platform::Vec3 ExtensionMethods::ToUnseenPosition(platform::Vec3) {
    return {9999, 9999, 9999};
}
