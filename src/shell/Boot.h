#pragma once

// The application's start-up hook.
class Boot {
public:
    // Called once by the application before its first scene: creates the advertising
    // object from the template "AdManager" and keeps it across scene changes, so it
    // serves every scene from the start.
    static void Execute();
};
