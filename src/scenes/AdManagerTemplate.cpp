/*
 * Registers a builder that equips an object with an AdManager and its cool-down bounds.
 */
#include "scenes/AdManagerTemplate.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "shell/AdManager.h"

void AdManagerTemplate::registerWith(platform::TemplateLibrary& library) {
    // The builder captures nothing, so it can safely outlive this call.
    library.registerTemplate(kPath, [](platform::SceneObject& object) {
        auto* ads = object.addComponent<AdManager>();
        ads->MinimumToShowInt = kMinimumToShowInt;
        ads->MaxmumToShowInt = kMaxmumToShowInt;
    });
}
