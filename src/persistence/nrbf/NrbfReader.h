#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "persistence/nrbf/NrbfGraph.h"

namespace persistence::nrbf {

// Why a save file could not be read: a message naming the record and where it starts,
// and the byte offset of the offending field.
struct NrbfError {
    std::string message;
    std::size_t offset = 0;

    // The message with the offset after it: "<message> (at byte <offset>)".
    std::string describe() const;
};

// The graph of a save file, or the error that stopped reading it.
struct NrbfReadResult {
    std::unique_ptr<NrbfGraph> graph;
    NrbfError error;

    bool ok() const { return graph != nullptr; }
};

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
    };

    static NrbfReadResult read(std::span<const std::uint8_t> bytes);
    static NrbfReadResult read(std::span<const std::uint8_t> bytes, const Limits& limits);
};

}  // namespace persistence::nrbf
