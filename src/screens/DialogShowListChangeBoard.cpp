/*
 * Opens the board picker from its template; the static flag turns away a second one.
 */
#include "screens/DialogShowListChangeBoard.h"

bool DialogShowListChangeBoard::isShow = false;

DialogShowListChangeBoard* DialogShowListChangeBoard::show(platform::SceneObject* parantLayout) {
    if (isShow) return nullptr;
    return dynamic_cast<DialogShowListChangeBoard*>(open(parantLayout, kTemplate));
}
