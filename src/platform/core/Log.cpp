/*
 * Escapes each text, keeps the line if asked, then hands it to the sink or, without one, to
 * standard error.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "base/PrintableText.h"

namespace platform {

void Log::write(Level level, const std::string& text) {
    const std::string line = printable(text);
    if (keep_) lines_.push_back(Line{level, line});
    if (sink_) {
        sink_(level, line);
        return;
    }
    toStandardError(level, line);
}

std::string Log::printable(const std::string& text) {
    return checkers::printable(text);
}

void Log::toStandardError(Level level, const std::string& text) {
    // Escapes here as well, since this can be called directly without going through write().
    std::fprintf(stderr, "%s%s\n", tagOf(level), printable(text).c_str());
}

const char* Log::tagOf(Level level) {
    switch (level) {
        case Level::Info:
            return "";
        case Level::Warning:
            return "warning: ";
        case Level::Error:
            return "error: ";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace platform
