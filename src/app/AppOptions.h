#pragma once

#include <optional>
#include <string>
#include <vector>

// What `checkers` was asked to do on its command line.
struct AppOptions {
    // The data folder (empty: CHECKERS_DATA_DIR, then the XDG place; see DataFolder).
    std::string dataDir;
    // The asset folder (empty: "assets" beside the executable, else the installed
    // "../share/checkers/assets" relative to it).
    std::string assetsDir;
    int windowWidth = 540;
    int windowHeight = 960;
    // Quit cleanly after this many frames (0: run until the window closes).
    long long frames = 0;
    // Save the last frame as a PNG here when the game ends.
    std::string screenshot;
    // Scripted input (see InputScript).
    std::string inputScript;
    bool mute = false;
    // Start this registered scene instead of the splash.
    std::string scene;
    // Print frame-time figures on standard error at the end.
    bool stats = false;
    // Print every line of the log on standard error, not only warnings and errors (the log
    // file has every line either way).
    bool verbose = false;
    // Every frame counts as 1/60 s (reproducible scripted runs).
    bool fixedStep = false;
    // Frames back to back, without sleeping to the frame rate.
    bool unpaced = false;
    // Easy's random choice seeded as if the local clock's seconds always read this (0 ... 59;
    // -1: the real clock), so that a scripted game plays the same every time.
    int aiSeed = -1;

    // Reads the command line. On --help or --version, or on a bad option, `exitCode` is set (0 or
    // 2) and the text to print is in `message`; the game should not start then.
    static AppOptions parse(int argc, const char* const* argv, std::optional<int>& exitCode,
                            std::string& message);
};
