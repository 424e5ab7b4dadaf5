#pragma once

namespace platform {
class World;
}

// The application's start-up hook.
class Boot {
public:
    // Called once by the application before its first scene: creates the advertising
    // object from the template "AdManager" of `world`, and the line that tells of a failed
    // save from "SaveNotice", and keeps both across scene changes, so they serve every
    // scene from the start.
    static void Execute(platform::World& world);
    // The same for the current world.
    static void Execute();
};
