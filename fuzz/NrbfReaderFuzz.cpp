// Feeds arbitrary bytes to the save-file reader. Whatever it reads must dump, write, read
// back, and write again to the same bytes; anything else (or a sanitizer report) is a
// finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/nrbf/NrbfDump.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"

using namespace persistence::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A smaller element limit than the game's keeps each run quick; the checks are the same.
    NrbfReader::Limits limits;
    limits.maxElements = 1u << 14;
    NrbfReadResult read = NrbfReader::read(std::span(data, size), limits);
    if (!read.ok()) {
        if (read.error.message.empty() || read.error.offset > size) std::abort();
        return 0;
    }
    NrbfDump::saveFile(*read.graph);
    NrbfDump::listing(*read.graph);

    NrbfWriteResult first = NrbfWriter::write(*read.graph);
    if (!first.ok()) std::abort();
    NrbfReadResult again = NrbfReader::read(first.bytes, limits);
    if (!again.ok()) std::abort();
    NrbfWriteResult second = NrbfWriter::write(*again.graph);
    if (!second.ok() || second.bytes != first.bytes) std::abort();
    return 0;
}
