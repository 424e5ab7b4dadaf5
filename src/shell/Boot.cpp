#include "shell/Boot.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"

void Boot::Execute() {
    Execute(platform::World::current());
}

void Boot::Execute(platform::World& world) {
    // An unknown template is logged by the library; the game then runs without adverts, or
    // without the line that tells of a failed save.
    for (const char* kept : {"AdManager", "SaveNotice"}) {
        platform::SceneObject* object = world.templates().create(kept);
        if (object != nullptr && !object->isBeingDestroyed()) object->keepAcrossScenes();
    }
}
