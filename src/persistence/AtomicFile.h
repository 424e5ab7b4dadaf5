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
// one, never a mix (and never bytes of an earlier, longer save after the new content). A
// file written here is readable and writable by its owner only (mode 0600), whatever it
// replaced.
//
// A writer killed before its rename leaves its temporary file behind. Each temporary name
// carries the writer's process id, and every write sweeps the folder it writes into: the
// temporary files of processes that no longer run go. A file whose process id belongs to
// a running process stays, whatever that process is now: the id may have been reused by
// an unrelated program, but a live writer's file must never vanish under it, and the name
// cannot tell the two apart. Such a file goes at a later write, once that process ended.
class AtomicFile {
public:
    // The temporary files of a write to `path` are named `path` + this + the writer's
    // process id + "-" + a count + "-" + a random number, all in decimal.
    static constexpr const char* kTemporaryInfix = ".tmp-";

    // Replaces the file at `path` with `bytes`, or says why it could not (an Unreadable
    // error with the system's error number: the file at `path` is then as it was and no
    // temporary file is left behind). Only a regular file or nothing may be at `path`: a
    // symbolic link, a folder, a named pipe or a device there is refused and left as it is
    // (a link is not followed either).
    // Leftover temporary files of ended processes in the folder of `path` are removed
    // first, whether the write then succeeds or not.
    static checkers::Result<void> write(const std::string& path,
                                        std::span<const std::uint8_t> bytes);

    // The process id in the temporary file name `name` (a name only, no folder), or 0
    // when `name` is not the name of one of our temporary files.
    static long writerOf(const std::string& name);

    // Removes the temporary files in `folder` whose writer no longer runs (only those whose
    // name starts with `namePrefix`, when one is given), and says how many went.
    static int removeLeftovers(const std::string& folder, const std::string& namePrefix = {});

    // The whole content of the file at `path`. An Absent error only when nothing exists
    // there ("<path>: no such file"); a folder or an unreadable file is Unreadable, and so
    // is anything but a regular file, refused without blocking (a named pipe, a device). A
    // symbolic link is followed.
    static checkers::Result<std::vector<std::uint8_t>> read(const std::string& path);
};

}  // namespace persistence
