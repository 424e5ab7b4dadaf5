/*
 * Passes each line to the optional kept list, then to the sink, or to standard error without one.
 */
#include "platform/Log.h"

#include <cstdio>

namespace platform {

void Log::write(Level level, const std::string& text) {
    if (keep_) lines_.push_back(Line{level, text});
    if (sink_) {
        // The sink gets the bare text and the level; only standard error gets the tag.
        sink_(level, text);
        return;
    }
    std::fprintf(stderr, "%s%s\n", tagOf(level), text.c_str());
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
    return "";
}

}  // namespace platform
