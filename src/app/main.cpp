// The game: `checkers [--data-dir DIR] [--assets DIR] [--window WxH] [--frames N]
// [--screenshot FILE] [--input FILE] [--mute] [--scene NAME] [--stats] [--verbose]
// [--fixed-step] [--unpaced] [--ai-seed N]`. See CheckersApp.
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/CheckersApp.h"

int main(int argc, char** argv) {
    std::optional<int> exitCode;
    std::string message;
    const AppOptions options = AppOptions::parse(argc, argv, exitCode, message);
    if (exitCode) {
        std::fputs((message + "\n").c_str(), *exitCode == 0 ? stdout : stderr);
        return *exitCode;
    }
    return CheckersApp::run(options, argc > 0 ? argv[0] : "checkers");
}
