#pragma once

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/Subprocess.h"

namespace CliTest {

// What one run of checkers-cli left behind.
using CliRun = TestSupport::ProgramRun;

// Runs the built checkers-cli with `args`; with `stdoutTo`, its stdout goes to that file;
// with a `limit`, a run still going then is killed (its status is -1).
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& stdoutTo,
                     std::chrono::seconds limit = std::chrono::seconds::zero()) {
    return TestSupport::RunProgram(CHECKERS_CLI_PATH, args, {}, stdoutTo, limit);
}

inline CliRun RunCli(const std::vector<std::string>& args,
                     std::chrono::seconds limit = std::chrono::seconds::zero()) {
    return TestSupport::RunProgram(CHECKERS_CLI_PATH, args, {}, limit);
}

// The lines of `text`, each without its '\n'.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace CliTest
