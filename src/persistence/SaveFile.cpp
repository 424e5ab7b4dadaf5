/*
 * Chains file access and the NRBF codec with and_then, so the first step to fail supplies the
 * error returned.
 */
#include "persistence/SaveFile.h"

#include <utility>

#include "persistence/AtomicFile.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

namespace persistence {

checkers::Result<std::unique_ptr<nrbf::NrbfGraph>> SaveFile::read(const std::string& path) {
    return AtomicFile::read(path).and_then(
        [](const std::vector<std::uint8_t>& bytes) { return nrbf::NrbfReader::read(bytes); });
}

checkers::Result<void> SaveFile::write(const std::string& path, const nrbf::NrbfGraph& graph) {
    // Encoding runs first, so a graph that fails to encode never reaches AtomicFile and the file
    // is not touched.
    return nrbf::NrbfWriter::write(graph).and_then(
        [&path](const std::vector<std::uint8_t>& bytes) { return AtomicFile::write(path, bytes); });
}

}  // namespace persistence
