#pragma once

// How long a test waits for what it expects (a screen, a file, the end of a program) before
// it calls it missing. Each wait names the time it needs on an idle machine with room to
// spare; patience() stretches that on a busy one. A wait ends as soon as what it waits for
// happens, so a long limit costs a passing test nothing: only a failing one waits it out.
//
// The stretch is CHECKERS_TEST_PATIENCE when that is set (a factor from 1 to 50, for runs
// under an emulator or a debugger, say), and otherwise the machine's load at the start of
// the wait: the one-minute load average per core this process may run on, from 1 to 8.

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace TestSupport {

inline double patienceFactor() {
    if (const char* given = std::getenv("CHECKERS_TEST_PATIENCE"); given != nullptr && *given) {
        const double factor = std::strtod(given, nullptr);
        if (factor >= 1) return std::min(factor, 50.0);
    }
    double load = 0;
    if (::getloadavg(&load, 1) != 1) return 1;
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int usable = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::clamp(load / std::max(usable, 1), 1.0, 8.0);
}

// `idle`, the time a wait needs on an idle machine, stretched for this one.
template <typename Rep, typename Period>
std::chrono::steady_clock::duration patience(std::chrono::duration<Rep, Period> idle) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double, Period>(idle) * patienceFactor());
}

}  // namespace TestSupport
