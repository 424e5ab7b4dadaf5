#pragma once

#include <memory>
#include <string>

#include "persistence/nrbf/NrbfGraph.h"

namespace persistence {

// A save file as a whole: the file read and decoded into its object graph, or a graph
// encoded and written over the file in one crash-safe step (see AtomicFile).
class SaveFile {
public:
    // What reading a save file gave: its graph, no file at all, a file that could not be
    // read, or bytes that are not a save file.
    struct ReadResult {
        enum class Status { Read, Absent, Unreadable, Malformed };

        Status status = Status::Absent;
        std::unique_ptr<nrbf::NrbfGraph> graph;
        // Unreadable: why, naming the file. Malformed: what is wrong with the content and
        // at which byte, without the file's name.
        std::string error;

        bool read() const { return status == Status::Read; }
        bool absent() const { return status == Status::Absent; }
    };

    static ReadResult read(const std::string& path);

    // Replaces the file at `path` with the encoded graph. Empty on success, else why it
    // failed (the file is then as it was).
    static std::string write(const std::string& path, const nrbf::NrbfGraph& graph);
};

}  // namespace persistence
