#pragma once

#include <string>

#include "app/AppOptions.h"

// The desktop game from start to end: finds and creates the data folder, opens the log
// file in it, starts the SDL backend, installs the desktop services, registers the
// scenes, opens the first one, runs frames until the window closes, the game quits or
// --frames runs out, then takes everything down in order. The first scene is --scene,
// else "Splash" when the game has registered it, else the built-in "ControlGallery".
class CheckersApp {
public:
    // Runs the game; returns the process's exit status (0, 1 when it could not start,
    // 2 for bad input such as an unknown scene or a broken input script).
    static int run(const AppOptions& options, const std::string& executable);

    // The asset folder: --assets, else "assets" beside the executable, else the installed
    // "../share/checkers/assets" relative to it.
    static std::string assetFolder(const AppOptions& options, const std::string& executable);

    // The picture the window shows as its icon: the build's own in the asset folder
    // ("icon/hicolor/128x128/apps/checkers.png"), else the installed icon theme's, which lies
    // two folders up from an installed asset folder (share/checkers/assets beside
    // share/icons); empty when neither is there.
    static std::string windowIcon(const std::string& assetFolder);
    // The folder of the translations (<folder>/<language>/LC_MESSAGES/checkers.mo): locale
    // beside the program in a build, else ../share/locale from it in an installed tree.
    static std::string localeFolder(const std::string& executable);
};
