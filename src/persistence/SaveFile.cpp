#include "persistence/SaveFile.h"

#include <utility>

#include "persistence/AtomicFile.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

namespace persistence {

SaveFile::ReadResult SaveFile::read(const std::string& path) {
    ReadResult result;
    AtomicFile::ReadResult file = AtomicFile::read(path);
    if (file.absent()) return result;
    if (!file.read()) {
        result.status = ReadResult::Status::Unreadable;
        result.error = std::move(file.error);
        return result;
    }
    nrbf::NrbfReadResult decoded = nrbf::NrbfReader::read(file.bytes);
    if (!decoded.ok()) {
        result.status = ReadResult::Status::Malformed;
        result.error = decoded.error.describe();
        return result;
    }
    result.status = ReadResult::Status::Read;
    result.graph = std::move(decoded.graph);
    return result;
}

std::string SaveFile::write(const std::string& path, const nrbf::NrbfGraph& graph) {
    const nrbf::NrbfWriteResult written = nrbf::NrbfWriter::write(graph);
    if (!written.ok()) return written.error;
    return AtomicFile::write(path, written.bytes);
}

}  // namespace persistence
