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
    // The game's own limits: what is fuzzed is what reads the saves.
    const NrbfReader::Limits limits;
    NrbfReadResult read = NrbfReader::read(std::span(data, size), limits);
    if (!read) {
        const auto& error = read.error();
        if (error.message.empty() || !error.offset || *error.offset > size) std::abort();
        return 0;
    }
    NrbfDump::saveFile(**read);
    NrbfDump::listing(**read);

    NrbfWriteResult first = NrbfWriter::write(**read);
    if (!first) std::abort();
    NrbfReadResult again = NrbfReader::read(*first, limits);
    if (!again) std::abort();
    NrbfWriteResult second = NrbfWriter::write(**again);
    if (!second || *second != *first) std::abort();
    return 0;
}
