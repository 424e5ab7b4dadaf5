/*
 * Keeps one flag and one start time: Show sets both, and everyFrame clears the flag and hides the
 * panel once enough real time has passed.
 */
#include "ui_util/NoticeLine.h"

#include "platform/core/FrameClock.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiLabel.h"

void NoticeLine::Show(const std::string& line) {
    if (platform::UiLabel* label = text.get()) label->setText(line);
    if (platform::SceneObject* p = panel.get()) p->setActive(true);
    shownAt = world().clock().realTime();
    showing = true;
}

void NoticeLine::beforeFirstFrame() {
    // A Show that came before the first frame has set `showing`, and its panel must stay visible.
    if (platform::SceneObject* p = panel.get(); p != nullptr && !showing) p->setActive(false);
}

void NoticeLine::everyFrame() {
    if (showing && world().clock().realTime() - shownAt >= kShownSeconds) {
        showing = false;
        if (platform::SceneObject* p = panel.get()) p->setActive(false);
    }
}
