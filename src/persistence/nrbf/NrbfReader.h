#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/Result.h"
#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// The graph of a save file, or why reading it stopped: a message naming the record and
// where it starts, with the byte offset of the offending field as the error's offset.
using NrbfReadResult = checkers::Result<std::unique_ptr<NrbfGraph>>;

// Reads a save file into an object graph. Every file is treated as hostile: each count,
// length and id is checked against the bytes that remain and the record's rules before
// anything is allocated for it, nesting is bounded, and object references are resolved
// only once the whole file is read (so cyclic graphs are fine). Bytes after the
// MessageEnd record are ignored, as a save that did not truncate its file leaves them.
class NrbfReader {
public:
    struct Limits {
        // Records written inside other records (enum values, structs), at most this deep.
        int maxDepth = 64;
        // Array element slots in the whole file. Runs of nulls take a few bytes for any
        // number of slots, so the bytes of the file alone cannot bound them.
        std::size_t maxElements = std::size_t{1} << 20;
        // Values held in memory (array elements and class members together), for each byte
        // of the file, plus a fixed allowance. This keeps what a file can make the reader
        // hold within a multiple of its size: a run of nulls or a class of many members
        // repeated in nested records costs a few bytes for a great many values. Saves the
        // game writes hold about one value for every ten bytes.
        std::size_t valuesPerByte = 32;
        std::size_t valueAllowance = 16384;
    };

    static NrbfReadResult read(std::span<const std::uint8_t> bytes);
    static NrbfReadResult read(std::span<const std::uint8_t> bytes, const Limits& limits);
};

}  // namespace persistence::nrbf
