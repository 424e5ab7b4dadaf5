// The game: `checkers [--data-dir DIR] [--assets DIR] [--window WxH] [--frames N]
// [--screenshot FILE] [--input FILE] [--mute] [--scene NAME] [--stats] [--verbose]
// [--fixed-step] [--unpaced] [--ai-seed N]`. See CheckersApp.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "app/CheckersApp.h"

int main(int argc, char** argv) {
    std::optional<int> exitCode;
    std::string message;
    const AppOptions options = AppOptions::parse(argc, argv, exitCode, message);
    if (exitCode) {
        if (!message.ends_with('\n')) message += '\n';
        if (*exitCode != 0) {
            std::fputs(message.c_str(), stderr);
            return *exitCode;
        }
        // The help or the version that did not reach its reader (a full disk, say) is said.
        errno = 0;
        if (std::fputs(message.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            const int error = errno;
            std::fprintf(stderr, "checkers: cannot write to standard output%s%s\n",
                         error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
            return 1;
        }
        return 0;
    }
    return CheckersApp::run(options, argc > 0 ? argv[0] : "checkers");
}
