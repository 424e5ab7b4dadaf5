/*
 * Switches a star between its filled picture and its outline.
 */
#include "screens/StageStarBoard.h"

#include "platform/objects/SceneObject.h"

void StageStarBoard::fileActive(bool val) {
    if (starFill) starFill->setActive(val);
    if (starEmpty) starEmpty->setActive(!val);
}
