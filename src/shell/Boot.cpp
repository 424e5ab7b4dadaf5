#include "shell/Boot.h"

#include "platform/SceneObject.h"
#include "platform/TemplateLibrary.h"
#include "platform/World.h"

void Boot::Execute() {
    Execute(platform::World::current());
}

void Boot::Execute(platform::World& world) {
    // An unknown template is logged by the library; the game then runs without adverts.
    platform::SceneObject* adObject = world.templates().create("AdManager");
    if (adObject != nullptr && !adObject->isBeingDestroyed()) adObject->keepAcrossScenes();
}
