/*
 * Queues save-failure lines and shows them one at a time. An empty `shown` means the notice is
 * free for the next line.
 */
#include "shell/SaveNotice.h"

#include <utility>

#include "platform/core/FrameClock.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/services/SaveProblems.h"
#include "platform/services/Services.h"
#include "platform/ui/UiLabel.h"

void SaveNotice::beforeFirstFrame() {
    hide();
}

void SaveNotice::everyFrame() {
    for (std::string& line : world().services().saveProblems().take())
        waiting.push_back(std::move(line));
    // Expiry is checked before the queue, so a waiting line takes over in the same frame.
    if (!shown.empty() && world().clock().realTime() - shownAt >= kShownSeconds) hide();
    if (shown.empty() && !waiting.empty()) {
        show(std::move(waiting.front()));
        waiting.pop_front();
    }
}

void SaveNotice::show(std::string line) {
    // The label gets its copy before the line is moved into `shown`.
    if (platform::UiLabel* label = text.get()) label->setText(line);
    if (platform::SceneObject* p = panel.get()) p->setActive(true);
    shown = std::move(line);
    shownAt = world().clock().realTime();
}

void SaveNotice::hide() {
    shown.clear();
    if (platform::SceneObject* p = panel.get()) p->setActive(false);
}
