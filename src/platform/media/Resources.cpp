/*
 * Finds pictures and sounds under a root folder and describes them from their file headers alone:
 * a picture's size, a sound's length. The load functions cache each result by resource path, a
 * null one for a missing or unreadable file included, and log each failing path once until the
 * cache is cleared. They turn exceptions into a warning and an empty result, so callers check for
 * null or an empty list. The header readers beneath them keep no state and answer with nothing
 * when a file does not fit its format.
 */
#include "platform/media/Resources.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <memory>
#include <system_error>

#include "base/OutsideFile.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::uint32_t bigEndian32(const unsigned char* p) {
    // Each byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would not
    // fit a signed int. Bytes 00 00 01 00 give 256.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::uint32_t littleEndian32(const unsigned char* p) {
    // The lowest byte comes first: 2C 01 00 00 gives 0x12C, or 300.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}

std::uint16_t littleEndian16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Reads `count` bytes at `offset` of `file`; false when the file ends before them or a
// read fails.
bool readAt(const checkers::OpenedFile& file, std::uintmax_t offset, unsigned char* into,
            std::size_t count) {
    std::size_t done = 0;
    // A read may return fewer bytes than asked for, so it goes on from where it stopped. Passing
    // the offset each time leaves the file's own position alone, which lets callers read in any
    // order.
    while (done < count) {
        const ssize_t n = ::pread(file.handle.get(), into + done, count - done,
                                  static_cast<off_t>(offset + done));
        // A signal interrupted the read before any data came; that is no failure.
        if (n < 0 && errno == EINTR) continue;
        // Zero means the end of the file. The buffer may be partly filled by then, so callers use
        // it only after true.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The regular file `file`, opened without blocking (a named pipe or a device in the
// asset folder must not hang the game), or nothing.
std::optional<checkers::OpenedFile> openAsset(const fs::path& file) {
    auto opened = checkers::openForReading(file.string());
    if (!opened) return std::nullopt;
    return std::move(*opened);
}

std::optional<std::pair<int, int>> pngSizeOf(const checkers::OpenedFile& in) {
    // The 8-byte signature, then the first chunk, which must be IHDR (13 bytes of data
    // starting with the width and height, big-endian).
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::array<unsigned char, 24> h{};
    // 24 bytes are just enough: 8 of signature, 4 of chunk length, 4 of chunk type, then 4 each
    // for width and height.
    if (!readAt(in, 0, h.data(), h.size())) return std::nullopt;
    if (!std::equal(std::begin(kSignature), std::end(kSignature), h.begin())) return std::nullopt;
    if (bigEndian32(&h[8]) != 13 || h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R')
        return std::nullopt;
    const std::uint32_t width = bigEndian32(&h[16]);
    const std::uint32_t height = bigEndian32(&h[20]);
    constexpr std::uint32_t kLargest = 0x7FFFFFFF;
    // Larger values would not fit the int they are returned in.
    if (width == 0 || height == 0 || width > kLargest || height > kLargest) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

bool isDigit(char c) {
    // Compared by hand because std::isdigit depends on the locale and is undefined for negative
    // char values.
    return c >= '0' && c <= '9';
}

bool hasExtension(const fs::path& file, std::string_view extension) {
    std::string e = file.extension().string();
    // Lower-casing makes "A.PNG" match, so `extension` must be given in lower case with its dot.
    // The unsigned char parameter keeps std::tolower defined for bytes above 127.
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e == extension;
}

bool endsWith(std::string_view s, std::string_view tail) {
    // The length test comes first, or the unsigned subtraction would wrap.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

}  // namespace

Resources::Resources(Log& log) : log_(&log) {}

void Resources::setRoot(fs::path root) {
    root_ = std::move(root);
    // Cached entries hold file names under the old root.
    clearCache();
}

void Resources::clearCache() {
    pictures_.clear();
    sounds_.clear();
    // Forgetting the warnings too lets a path that still fails be reported again.
    warned_.clear();
}

fs::path Resources::fileFor(const std::string& path, const char* extension) const {
    fs::path file = root_ / fs::path(path);
    // The extension is appended, not replaced, so "v1.2" becomes "v1.2.png" and keeps its last
    // part. A path that already ends in the extension is left as it is.
    if (!endsWith(path, extension)) file += extension;
    return file;
}

void Resources::warnOnce(const std::string& path, const std::string& text) {
    if (warned_.insert(path).second) log_->warning(text);
}

PictureRef Resources::pictureFromFile(const std::string& path, const fs::path& file) {
    // A null entry is a hit as well: a path that failed before returns null without touching the
    // disk.
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    PictureRef picture;
    std::error_code ec;
    // With an error code, a missing or unreachable file answers false instead of throwing.
    if (!fs::is_regular_file(file, ec)) {
        warnOnce(path, "no picture at resource path \"" + path + "\" (" + file.string() + ")");
    } else if (const auto size = readPngSize(file)) {
        // The limit applies to what the header claims, before any picture object is made.
        if (size->first > kLargestPictureSide || size->second > kLargestPictureSide) {
            warnOnce(path, "the picture at resource path \"" + path + "\" claims " +
                               std::to_string(size->first) + " x " + std::to_string(size->second) +
                               " pixels; pictures may be at most " +
                               std::to_string(kLargestPictureSide) + " pixels a side (" +
                               file.string() + ")");
        } else {
            picture = std::make_shared<const Picture>(
                Picture{path, file.string(), size->first, size->second});
        }
    } else {
        warnOnce(path, "the picture at resource path \"" + path + "\" is not a PNG file (" +
                           file.string() + ")");
    }
    // Failures are stored too, so a file added later is noticed only after clearCache.
    pictures_.emplace(path, picture);
    return picture;
}

PictureRef Resources::loadPicture(const std::string& path) {
    try {
        return pictureFromFile(path, fileFor(path, ".png"));
    } catch (const std::exception& e) {
        // Nothing was cached on this way out, so the next call tries again, though the warning is
        // not repeated.
        warnOnce(path, "cannot load the picture \"" + path + "\": " + e.what());
        return nullptr;
    }
}

std::vector<PictureRef> Resources::loadPictures(const std::string& path) {
    std::vector<PictureRef> out;
    // A folder's failure is logged apart from a picture of the same name.
    const std::string key = path + "/";
    try {
        // Trailing slashes go, so "skin/piece" and "skin/piece/" lead to the same cache keys.
        std::string folder = path;
        while (!folder.empty() && folder.back() == '/') folder.pop_back();
        const fs::path dir = root_ / fs::path(folder);
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            warnOnce(key,
                     "no picture folder at resource path \"" + path + "\" (" + dir.string() + ")");
            return out;
        }
        struct Entry {
            std::string stem;
            std::string name;
            fs::path file;
        };
        std::vector<Entry> entries;
        // An error while listing ends the loop, and the entries gathered so far are still used.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code, so one entry whose type cannot be read is skipped without
            // ending the listing.
            std::error_code typeError;
            if (!it->is_regular_file(typeError) || !hasExtension(it->path(), ".png")) continue;
            entries.push_back(
                {it->path().stem().string(), it->path().filename().string(), it->path()});
        }
        if (ec) warnOnce(key, "cannot list the picture folder \"" + path + "\": " + ec.message());
        // Directory order is unspecified, so the sort makes the result repeatable. The full name
        // decides only between equal stems: "0.PNG" comes before "0.png".
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
            if (naturalLess(a.stem, b.stem)) return true;
            if (naturalLess(b.stem, a.stem)) return false;
            return a.name < b.name;
        });
        // An empty folder name means the root itself, whose pictures are keyed by their bare stem.
        const std::string prefix = folder.empty() ? "" : folder + "/";
        for (const Entry& e : entries) {
            // The key has the same form loadPicture takes, so both share cached pictures. Files
            // that fail are left out, so a position in the result need not match the number in a
            // file's name.
            if (PictureRef p = pictureFromFile(prefix + e.stem, e.file))
                out.push_back(std::move(p));
        }
    } catch (const std::exception& e) {
        warnOnce(key, "cannot load the picture folder \"" + path + "\": " + e.what());
        // An exception gives an empty list, not a partial one.
        out.clear();
    }
    return out;
}

AudioClipRef Resources::loadAudio(const std::string& path) {
    try {
        // As with pictures, a remembered failure returns null at once.
        if (auto it = sounds_.find(path); it != sounds_.end()) return it->second;
        const fs::path file = fileFor(path, ".wav");
        AudioClipRef clip;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            warnOnce(path, "no sound at resource path \"" + path + "\" (" + file.string() + ")");
        } else if (const auto seconds = readWavSeconds(file)) {
            clip = std::make_shared<const AudioClip>(
                AudioClip{path, file.stem().string(), file.string(), *seconds});
        } else {
            warnOnce(path, "the sound at resource path \"" + path + "\" is not a WAVE file (" +
                               file.string() + ")");
        }
        // Null is stored as well, so a bad sound file is opened once per cache lifetime.
        sounds_.emplace(path, clip);
        return clip;
    } catch (const std::exception& e) {
        warnOnce(path, "cannot load the sound \"" + path + "\": " + e.what());
        return nullptr;
    }
}

// Orders names so that numbers inside them count by value: "piece2" comes before "piece10", where
// plain text order would put it after. Sorting relies on this being a consistent order, so two
// different strings never compare as equal.
bool Resources::naturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the two runs of digits by value: without leading zeros, the longer
            // run is the larger number; equal lengths compare digit by digit.
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && isDigit(a[ei])) ++ei;
            while (ej < b.size() && isDigit(b[ej])) ++ej;
            // Skipping zeros stops before the last digit, so "000" still leaves "0". The digits
            // are never turned into a number, so a run of any length cannot overflow.
            std::size_t si = i;
            std::size_t sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            const std::string_view da = a.substr(si, ei - si);
            const std::string_view db = b.substr(sj, ej - sj);
            // "007" against "10" becomes "7" against "10": one digit is less than two.
            if (da.size() != db.size()) return da.size() < db.size();
            if (da != db) return da < db;
            // The runs may differ in length, as "01" and "1" do, so each index jumps to the end of
            // its own run.
            i = ei;
            j = ej;
            continue;
        }
        // Compared as unsigned, so bytes above 127 sort after ASCII whether or not char is signed.
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    // One name ran out first, and it goes first: "a" before "a1".
    if (aLeft != bLeft) return bLeft;
    // Both ended together, so they are identical or differ only in leading zeros; plain order then
    // puts "01" before "1".
    return a < b;
}

std::optional<std::pair<int, int>> Resources::readPngSize(const fs::path& file) {
    const auto in = openAsset(file);
    if (!in) return std::nullopt;
    return pngSizeOf(*in);
}

std::optional<std::pair<int, int>> Resources::readPictureSize(const fs::path& file) {
    const auto in = openAsset(file);
    if (!in) return std::nullopt;
    // Reads go by offset, so the BMP check below can start from the first byte again.
    if (auto png = pngSizeOf(*in)) return png;
    // "BM", the 14-byte file header, then the size of the information header: 12 for the
    // oldest (16-bit width and height), 40 or more for the others (32-bit, the height
    // negative for rows stored top down).
    std::array<unsigned char, 26> h{};
    // 26 bytes cover the 14-byte file header with the whole 12-byte information header, and in the
    // larger layout reach the end of the height at offset 22.
    if (!readAt(*in, 0, h.data(), h.size()) || h[0] != 'B' || h[1] != 'M') return std::nullopt;
    const std::uint32_t infoSize = littleEndian32(&h[14]);
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (infoSize == 12) {
        width = littleEndian16(&h[18]);
        height = littleEndian16(&h[20]);
    } else if (infoSize >= 40) {
        // The cast to a signed 32-bit value comes before the widening, so a stored negative stays
        // negative.
        width = static_cast<std::int32_t>(littleEndian32(&h[18]));
        height = static_cast<std::int32_t>(littleEndian32(&h[22]));
        // In 64 bits even the lowest 32-bit value can be negated; the result, 2147483648, is then
        // refused by the range check below.
        if (height < 0) height = -height;
    } else {
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return std::nullopt;
    return std::pair{static_cast<int>(width), static_cast<int>(height)};
}

// Gives the reason a picture file is refused, or an empty string when its header passes. A file
// that cannot be opened gets the same answer as one of another format. Only the header is read, so
// damaged pixel data goes unnoticed.
std::string Resources::checkPictureFile(const fs::path& file) {
    const auto size = readPictureSize(file);
    if (!size) return "not a PNG or BMP file";
    if (size->first > kLargestPictureSide || size->second > kLargestPictureSide) {
        return "its header claims " + std::to_string(size->first) + " x " +
               std::to_string(size->second) + " pixels; pictures may be at most " +
               std::to_string(kLargestPictureSide) + " pixels a side";
    }
    return {};
}

// The length is the size of the sound data divided by the bytes played per second. At 44100 frames
// a second of 4 bytes each that is 176400 bytes a second, so 88200 bytes last 0.5 s.
std::optional<float> Resources::readWavSeconds(const fs::path& file) {
    const auto in = openAsset(file);
    if (!in) return std::nullopt;
    const std::uintmax_t fileSize = in->size;
    unsigned char riff[12];
    if (!readAt(*in, 0, riff, sizeof riff)) return std::nullopt;
    // The size stored between the two tags is not used; the walk is bounded by the real file size.
    if (!std::equal(riff, riff + 4, "RIFF") || !std::equal(riff + 8, riff + 12, "WAVE"))
        return std::nullopt;

    // Walk the chunks for "fmt " and "data"; others (lists, cues) are skipped.
    std::uintmax_t at = sizeof riff;
    std::optional<double> bytesPerSecond;
    std::optional<std::uintmax_t> dataBytes;
    // The two chunks may come in either order, and the walk stops once both are known. A chunk
    // that claims to run past the end moves `at` beyond the file size and ends the loop.
    while (at + 8 <= fileSize && !(bytesPerSecond && dataBytes)) {
        unsigned char chunk[8];
        if (!readAt(*in, at, chunk, sizeof chunk)) break;
        at += 8;
        const std::uintmax_t size = littleEndian32(chunk + 4);
        // `at` is at most the file size here, so the subtraction cannot wrap.
        const std::uintmax_t present = std::min(size, fileSize - at);
        if (std::equal(chunk, chunk + 4, "fmt ")) {
            unsigned char f[16];
            // Both the claimed size and the bytes really there must hold the 16 fields' bytes read
            // below.
            if (size < 16 || present < 16 || !readAt(*in, at, f, sizeof f)) return std::nullopt;
            const std::uint16_t format = littleEndian16(f);
            const std::uint16_t channels = littleEndian16(f + 2);
            const std::uint32_t rate = littleEndian32(f + 4);
            const std::uint32_t byteRate = littleEndian32(f + 8);
            const std::uint16_t blockAlign = littleEndian16(f + 12);
            if (channels == 0 || rate == 0) return std::nullopt;
            // Uncompressed sound (integer, float, or either in the extensible layout) is
            // whole frames of blockAlign bytes, which writers get right more often than the
            // byte rate; compressed sound has only the byte rate to go by.
            const bool plain = format == 1 || format == 3 || format == 0xFFFE;
            // Uncompressed sound at 48000 frames a second with a blockAlign of 4 gives 192000,
            // whatever the byte rate says. A blockAlign of zero falls back to the byte rate.
            const double perSecond = plain && blockAlign > 0
                                         ? static_cast<double>(rate) * blockAlign
                                         : static_cast<double>(byteRate);
            // A zero rate would make the division at the end meaningless.
            if (!(perSecond > 0)) return std::nullopt;
            bytesPerSecond = perSecond;
        } else if (std::equal(chunk, chunk + 4, "data")) {
            // A file cut short still holds the sound that is there.
            dataBytes = present;
        }
        // Chunks are padded to an even length.
        at += size + (size & 1);
    }
    // Both chunks are required, but an empty data chunk counts as found and gives a length of 0.
    if (!bytesPerSecond || !dataBytes) return std::nullopt;
    return static_cast<float>(static_cast<double>(*dataBytes) / *bytesPerSecond);
}

}  // namespace platform
