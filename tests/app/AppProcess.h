#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/Subprocess.h"

namespace AppTest {

// What one run of build/checkers left behind.
using AppRun = TestSupport::ProgramRun;

// Runs the built game with `args` and this process's environment plus `env` (SDL's dummy
// drivers are always set: no display, no sound card). With `stdoutTo`, the game's stdout
// goes to that file. With a `limit`, a run still going then is killed (its status is -1).
inline AppRun RunApp(const std::vector<std::string>& args, std::map<std::string, std::string> env,
                     const std::string& stdoutTo,
                     std::chrono::seconds limit = std::chrono::seconds::zero()) {
    env["SDL_VIDEODRIVER"] = "dummy";
    env["SDL_AUDIODRIVER"] = "dummy";
    return TestSupport::RunProgram(CHECKERS_APP_PATH, args, env, stdoutTo, limit);
}

inline AppRun RunApp(const std::vector<std::string>& args,
                     std::map<std::string, std::string> env = {},
                     std::chrono::seconds limit = std::chrono::seconds::zero()) {
    return RunApp(args, std::move(env), std::string(), limit);
}

}  // namespace AppTest
