#pragma once

#include <string>
#include <string_view>

namespace checkers {

// Text taken from outside (an argument, a line of a file, a name stored in a save) made safe
// to show on a terminal or in the log: every control character becomes a visible escape
// ("\x1b", "\x0a"), so a hostile argument can neither move the cursor, recolour the screen
// nor split a one-line message. The C1 controls written as UTF-8 (U+0080 to U+009F, which
// some terminals obey) are escaped byte by byte ("\xc2\x9b"); everything else, other UTF-8
// included, is kept as it is.
inline std::string printable(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0x0f];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7f) {
            escape(byte);
        } else if (byte == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            escape(byte);
            escape(static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace checkers
