#include "platform/services/DesktopLogFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace platform {

std::unique_ptr<DesktopLogFile> DesktopLogFile::open(const std::string& path, std::string* why) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        if (why != nullptr)
            *why = "cannot write the log file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::unique_ptr<DesktopLogFile>(new DesktopLogFile(file, path));
}

DesktopLogFile::~DesktopLogFile() {
    std::fclose(file_);
}

Log::Sink DesktopLogFile::sink() {
    return [this](Log::Level level, const std::string& text) { write(level, text); };
}

void DesktopLogFile::write(Log::Level level, const std::string& text) {
    if (echo_) std::fprintf(stderr, "%s%s\n", Log::tagOf(level), text.c_str());
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[16];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    std::fprintf(file_, "%s.%03d %s%s\n", stamp, static_cast<int>(millis), Log::tagOf(level),
                 text.c_str());
    std::fflush(file_);
}

}  // namespace platform
