/*
 * Builds the complete file in memory, then writes it in one call. The helpers append to a single
 * byte vector, so the order of calls is the order of fields in the file. Samples follow the header
 * directly.
 */
#include "assetgen/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace assetgen {

namespace {

// Low byte first on any host, as RIFF requires: 0x1234 becomes 34 12.
void put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void putTag(std::vector<char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool WavFile::write(const Sound& sound, const std::filesystem::path& path, std::string& error) {
    const auto& samples = sound.samples();
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    // The canonical 44-byte header: RIFF chunk, "fmt " chunk of 16 bytes, data chunk.
    putTag(out, "RIFF");
    // Counts the bytes after this field: 100 samples give 200 data bytes, 236 here and a file of
    // 244.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, Sound::rate);
    put32(out, Sound::rate * 2);  // bytes per second
    put16(out, 2);                // bytes per frame
    put16(out, 16);               // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (const float s : samples) {
        // Clamping first keeps the result within 16 bits. 0.5 scales to 16383.5 and rounds to
        // 16384; -1 gives -32767.
        const float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    file.close();
    // A failed open, write or final flush leaves the stream in a failed state, so one test after
    // closing covers all three.
    if (!file) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace assetgen
