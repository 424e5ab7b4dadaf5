#pragma once

#include <string>
#include <string_view>

namespace checkers {

// Text taken from outside (an argument, a line of a file, a name stored in a save, a path)
// made safe to show on a terminal or in the log: every control character becomes a visible
// escape ("\x1b", "\x0a"), so a hostile argument can neither move the cursor, recolour the
// screen nor split a one-line message. So does every byte that is not part of well-formed
// UTF-8 (a stray "\xff", a cut or overlong sequence), which a terminal would show as
// anything, or read as the start of something else. The C1 controls written as UTF-8
// (U+0080 to U+009F, which some terminals obey), the line and paragraph separators and the
// marks that reorder text from right to left are escaped byte by byte ("\xc2\x9b"); all
// other UTF-8 is kept as it is.
inline std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
    };
    auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char byte = at(i);
        if (byte < 0x20 || byte == 0x7f) {
            escape(byte);
            continue;
        }
        if (byte < 0x80) {
            out += text[i];
            continue;
        }
        // The length of the sequence this byte starts, and the range its second byte must
        // lie in (narrower after E0, ED, F0 and F4: no overlong form, no surrogate, nothing
        // past U+10FFFF).
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xbf;
        if (byte >= 0xc2 && byte <= 0xdf) {
            length = 2;
        } else if (byte >= 0xe0 && byte <= 0xef) {
            length = 3;
            if (byte == 0xe0) low = 0xa0;
            if (byte == 0xed) high = 0x9f;
        } else if (byte >= 0xf0 && byte <= 0xf4) {
            length = 4;
            if (byte == 0xf0) low = 0x90;
            if (byte == 0xf4) high = 0x8f;
        }
        bool wellFormed = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; wellFormed && k < length; ++k) {
            const unsigned char next = at(i + k);
            wellFormed = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xbf;
        }
        if (!wellFormed) {
            escape(byte);
            continue;
        }
        const unsigned char second = at(i + 1);
        const unsigned char third = length > 2 ? at(i + 2) : 0;
        const bool c1Control = byte == 0xc2 && second <= 0x9f;
        // U+2028, U+2029 and U+202A to U+202E; U+2066 to U+2069.
        const bool layoutMark =
            byte == 0xe2 && ((second == 0x80 && third >= 0xa8 && third <= 0xae) ||
                             (second == 0x81 && third >= 0xa6 && third <= 0xa9));
        for (std::size_t k = 0; k < length; ++k) {
            if (c1Control || layoutMark) {
                escape(at(i + k));
            } else {
                out += text[i + k];
            }
        }
        i += length - 1;
    }
    return out;
}

}  // namespace checkers
