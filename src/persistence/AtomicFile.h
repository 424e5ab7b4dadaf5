#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace persistence {

// Whole-file reads and crash-safe whole-file writes for the save files. A write goes to a
// temporary file beside the target, is flushed to the disk and then renamed over the
// target, so a crash or a failed write at any point leaves either the old file or the new
// one, never a mix (and never bytes of an earlier, longer save after the new content).
class AtomicFile {
public:
    // What reading a file gave: its bytes, no file at all, or why it could not be read.
    struct ReadResult {
        enum class Status { Read, Absent, Failed };

        Status status = Status::Absent;
        std::vector<std::uint8_t> bytes;
        std::string error;

        bool read() const { return status == Status::Read; }
        bool absent() const { return status == Status::Absent; }
    };

    // The temporary files of a write to `path` are named `path` + this + a unique suffix.
    static constexpr const char* kTemporaryInfix = ".tmp-";

    // Replaces the file at `path` with `bytes`. Empty on success, else why it failed (the
    // file at `path` is then as it was and no temporary file is left behind).
    static std::string write(const std::string& path, std::span<const std::uint8_t> bytes);

    // The whole content of the file at `path`. Absent only when nothing exists there; a
    // folder or an unreadable file is a failure.
    static ReadResult read(const std::string& path);
};

}  // namespace persistence
