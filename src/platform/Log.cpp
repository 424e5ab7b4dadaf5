#include "platform/Log.h"

#include <cstdio>

namespace platform {

void Log::write(Level level, const std::string& text) {
    if (keep_) lines_.push_back(Line{level, text});
    if (sink_) {
        sink_(level, text);
        return;
    }
    const char* tag = level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", tag, text.c_str());
}

}  // namespace platform
