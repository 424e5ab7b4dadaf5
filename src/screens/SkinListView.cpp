/*
 * Fills the list with items and ties each one to the nearest dialog above the list, which the item
 * closes when picked.
 */
#include "screens/SkinListView.h"

#include "platform/objects/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "screens/SkinListItem.h"
#include "screens/SkinListPopup.h"
#include "ui_util/ExtensionMethods.h"

namespace {

SkinListPopup* dialogAbove(platform::SceneObject* object) {
    for (platform::SceneObject* o = object; o != nullptr; o = o->parent()) {
        if (auto* dialog = o->component<SkinListPopup>()) return dialog;
    }
    return nullptr;
}

}  // namespace

void SkinListView::genMap(int total) {
    SkinListPopup* dialog = dialogAbove(&object());
    // The index serves as both icon number and place, so an item that cannot be made leaves a gap:
    // with two items they stand at x = 0 and x = itemSpacing.
    for (int index = 0; index < total; ++index) {
        platform::SceneObject* child = ExtensionMethods::AddChild(object(), skinItem);
        if (child == nullptr) continue;
        child->setActive(true);
        child->transform().setLocalPosition({itemSpacing * static_cast<float>(index), 0, 0});
        auto* item = child->component<SkinListItem>();
        if (item == nullptr) continue;
        item->dialog = dialog;
        item->UpdateData(child->component<platform::UiImage>(), index);
    }
}
