#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/Result.h"

namespace persistence {

// Whole-file reads and crash-safe whole-file writes for the save files. A write goes to a
// temporary file beside the target, is flushed to the disk and then renamed over the
// target, so a crash or a failed write at any point leaves either the old file or the new
// one, never a mix (and never bytes of an earlier, longer save after the new content).
class AtomicFile {
public:
    // The temporary files of a write to `path` are named `path` + this + a unique suffix.
    static constexpr const char* kTemporaryInfix = ".tmp-";

    // Replaces the file at `path` with `bytes`, or says why it could not (an Unreadable
    // error: the file at `path` is then as it was and no temporary file is left behind).
    static checkers::Result<void> write(const std::string& path,
                                        std::span<const std::uint8_t> bytes);

    // The whole content of the file at `path`. An Absent error only when nothing exists
    // there ("<path>: no such file"); a folder or an unreadable file is Unreadable.
    static checkers::Result<std::vector<std::uint8_t>> read(const std::string& path);
};

}  // namespace persistence
