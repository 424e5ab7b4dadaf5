/*
 * Opens the background picker from its template, with a static flag that turns away a second one.
 */
#include "screens/DialogShowListChangeBackground.h"

bool DialogShowListChangeBackground::isShow = false;

DialogShowListChangeBackground* DialogShowListChangeBackground::show(
    platform::SceneObject* parantLayout) {
    if (isShow) return nullptr;
    return dynamic_cast<DialogShowListChangeBackground*>(open(parantLayout, kTemplate));
}
