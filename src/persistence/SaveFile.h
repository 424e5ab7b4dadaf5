#pragma once

#include <memory>
#include <string>

#include "base/Result.h"
#include "persistence/nrbf/NrbfGraph.h"

namespace persistence {

// A save file as a whole: the file read and decoded into its object graph, or a graph
// encoded and written over the file in one crash-safe step (see AtomicFile).
class SaveFile {
public:
    // The graph of the file at `path`, or why there is none: an Absent error when there is
    // no file at all; Unreadable when it could not be read, its message naming the file;
    // Malformed when the bytes are not a save file, its message saying what is wrong
    // without the file's name and its offset saying at which byte.
    static checkers::Result<std::unique_ptr<nrbf::NrbfGraph>> read(const std::string& path);

    // Replaces the file at `path` with the encoded graph, or says why it could not (the
    // file is then as it was).
    static checkers::Result<void> write(const std::string& path, const nrbf::NrbfGraph& graph);
};

}  // namespace persistence
