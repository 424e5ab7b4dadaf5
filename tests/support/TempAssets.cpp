/*
 * Gives a test its own folder under the system's temp directory and fills it with files whose
 * bytes are built in memory. The PNG and WAVE builders append to a byte vector through the small
 * put helpers, which fix the byte order whatever the host uses: big-endian for PNG, little-endian
 * for WAVE and for deflate block lengths. The write methods end in writeBytes, which makes parent
 * folders and returns the full path. The destructor deletes the folder with its contents, so
 * returned paths are good only while the object lives.
 */
#include "support/TempAssets.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void put32be(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put32le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16le(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

// Bitwise CRC-32 with the reflected polynomial, as PNG requires. 0u - (c & 1u) is all ones when
// the low bit is set and zero otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    put32be(out, static_cast<std::uint32_t>(data.size()));
    // The length counts the data alone, while the CRC covers the type and the data but not the
    // length, so its start is taken here, between the two.
    const std::size_t start = out.size();
    putTag(out, type);
    out.insert(out.end(), data.begin(), data.end());
    put32be(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

TempAssets::TempAssets() {
    static std::atomic<int> count{0};
    // The process id keeps parallel test processes apart, the counter several objects within one
    // process.
    root_ = fs::temp_directory_path() /
            ("checkers-assets-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    // Process ids are reused, so a folder of this name may be left over from a run that was
    // killed.
    fs::remove_all(root_);
    fs::create_directories(root_);
}

TempAssets::~TempAssets() {
    // With an error_code a failed removal is ignored; the throwing overload could end the process
    // from inside a destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path TempAssets::writeBytes(const std::string& relative,
                                const std::vector<std::uint8_t>& bytes) const {
    // `relative` must not be absolute: operator/ would then drop root_ and the file would land
    // outside the folder.
    const fs::path file = root_ / relative;
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
}

fs::path TempAssets::writeText(const std::string& relative, const std::string& text) const {
    return writeBytes(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

fs::path TempAssets::writePng(const std::string& relative, int width, int height) const {
    return writeBytes(relative, png(width, height));
}

fs::path TempAssets::writeWav(const std::string& relative, int frames, int rate,
                              int channels) const {
    return writeBytes(relative, wav(frames, rate, channels));
}

std::vector<std::uint8_t> TempAssets::png(int width, int height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32be(ihdr, static_cast<std::uint32_t>(width));
    put32be(ihdr, static_cast<std::uint32_t>(height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", ihdr);

    // Transparent black rows, each behind filter byte 0, in stored (uncompressed) deflate
    // blocks inside a zlib stream.
    const std::size_t rowBytes = 1 + 4 * static_cast<std::size_t>(width);
    const std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(height), 0);
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t at = 0;
    // A stored block holds at most 65535 bytes: 100 x 200 pixels are 401 * 200 = 80200 raw bytes,
    // so a block of 65535 and a final one of 14665. The test comes last so that empty data still
    // gets its final block.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        put16le(z, static_cast<std::uint32_t>(n));
        // Stored blocks repeat their length as its one's complement, which a decoder checks.
        put16le(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < raw.size());
    // Adler-32 of the uncompressed bytes, which closes the zlib stream in big-endian order.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    put32be(z, (b << 16) | a);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> TempAssets::wav(int frames, int rate, int channels,
                                          const std::vector<std::uint8_t>& extra) {
    const auto blockAlign = static_cast<std::uint32_t>(2 * channels);
    const std::uint32_t dataBytes = blockAlign * static_cast<std::uint32_t>(frames);
    std::vector<std::uint8_t> out;
    putTag(out, "RIFF");
    // Counts everything after this field: 4 for "WAVE", 24 for the fmt chunk and 8 for the data
    // header make 36, then the extra chunks and the samples.
    put32le(out, static_cast<std::uint32_t>(36 + extra.size() + dataBytes));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32le(out, 16);
    put16le(out, 1);
    put16le(out, static_cast<std::uint32_t>(channels));
    put32le(out, static_cast<std::uint32_t>(rate));
    put32le(out, static_cast<std::uint32_t>(rate) * blockAlign);
    put16le(out, blockAlign);
    put16le(out, 16);
    out.insert(out.end(), extra.begin(), extra.end());
    putTag(out, "data");
    put32le(out, dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}
