#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace checkers {

// The characters of `text` (its UTF-8 sequences counted as one each).
inline std::size_t columnsOf(std::string_view text) {
    std::size_t columns = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++columns;
    return columns;
}

// `help` with every line longer than `width` columns broken between words. A line of an
// option or a subcommand ("  --frames N    Quit cleanly after N frames") goes on under its
// description, other lines under their own first word. A word longer than a whole line
// ("a,b,c,...") is broken after its commas, and stands alone if it has none.
inline std::string wrapHelp(std::string_view help, std::size_t width = 80) {
    std::string out;
    std::size_t start = 0;
    while (start < help.size()) {
        std::size_t end = help.find('\n', start);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine) end = help.size();
        const std::string_view line = help.substr(start, end - start);
        start = end + 1;
        if (columnsOf(line) <= width) {
            out += line;
            if (!lastLine) out += '\n';
            continue;
        }
        // Where the wrapped text goes on: the description column, after the first gap of
        // two spaces or more that follows the line's first word; else the line's indent.
        std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos) indent = 0;
        const std::size_t gap = line.find("  ", indent);
        if (gap != std::string_view::npos) {
            const std::size_t column = line.find_first_not_of(' ', gap);
            if (column != std::string_view::npos && column + 20 <= width) indent = column;
        }
        std::string current(line.substr(0, indent));
        std::size_t used = columnsOf(current);
        bool empty = true;
        const std::size_t room = width > indent ? width - indent : 1;
        std::size_t at = indent;
        while (at < line.size()) {
            std::size_t wordEnd = std::min(line.find(' ', at), line.size());
            if (columnsOf(line.substr(at, wordEnd - at)) > room) {
                // The longest part up to a comma that fits, else up to the first comma.
                const std::string_view longWord = line.substr(at, wordEnd - at);
                std::size_t cut = longWord.rfind(',', room - 1);
                if (cut == std::string_view::npos) cut = longWord.find(',');
                if (cut != std::string_view::npos && cut + 1 < longWord.size())
                    wordEnd = at + cut + 1;
            }
            const std::string_view word = line.substr(at, wordEnd - at);
            at = line.size() > wordEnd && line[wordEnd] == ' ' ? wordEnd + 1 : wordEnd;
            if (word.empty()) continue;
            const std::size_t length = columnsOf(word);
            if (!empty && used + 1 + length > width) {
                out += current + '\n';
                current.assign(indent, ' ');
                used = indent;
                empty = true;
            }
            if (!empty) {
                current += ' ';
                ++used;
            }
            current += word;
            used += length;
            empty = false;
        }
        out += current;
        if (!lastLine) out += '\n';
    }
    return out;
}

// The option parser's own phrases, said as the rest of our messages say things: the option
// first, then what is wrong in plain words. A message it does not recognise comes back as
// it was.
//   "--frames: 1 required INT:N missing"       → "--frames: the value is missing"
//   "--size: At Most 1 required but received 2" → "--size: given more than once"
//   "Could not convert: --mute = x"             → "--mute: 'x' is not a value it takes"
//   "A subcommand is required"                  → "a subcommand is missing"
inline std::string plainParserMessage(const std::string& message) {
    const std::size_t colon = message.find(':');
    const std::string_view name = colon == std::string::npos
                                      ? std::string_view()
                                      : std::string_view(message).substr(0, colon);
    if (!name.empty() && message.ends_with(" missing") &&
        message.find(" required ", colon) != std::string::npos)
        return std::string(name) + ": the value is missing";
    if (!name.empty() && message.find("At Most 1 required", colon) != std::string::npos)
        return std::string(name) + ": given more than once";
    constexpr std::string_view kConvert = "Could not convert: ";
    if (message.starts_with(kConvert)) {
        const std::size_t equals = message.find(" = ", kConvert.size());
        if (equals != std::string::npos) {
            return message.substr(kConvert.size(), equals - kConvert.size()) + ": '" +
                   message.substr(equals + 3) + "' is not a value it takes";
        }
    }
    if (message == "A subcommand is required") return "a subcommand is missing";
    return message;
}

// The words of `argv` after the first "--" (everything after it is an argument, even what
// looks like an option).
inline std::vector<std::string> wordsAfterMark(int argc, const char* const* argv) {
    std::vector<std::string> words;
    bool after = false;
    for (int i = 1; i < argc; ++i) {
        if (after) {
            words.emplace_back(argv[i]);
        } else if (std::string_view(argv[i]) == "--") {
            after = true;
        }
    }
    return words;
}

}  // namespace checkers
