/*
 * Splits one line of text into a command and its arguments, and writes a value back in a form the
 * same parser accepts. Parse walks the text once with a single index that its helper lambdas share
 * and advance. Both directions use the same character test, so what Quoted leaves bare is read
 * back as one word.
 */
#include "cli/HubLine.h"

namespace CheckersCli::Hub {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The cast matters where char is signed: bytes from 0x80 up would be negative and count as below
// 0x20.
bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7f;
}

// A character that may stand in a name or an unquoted value.
bool IsWordCharacter(char c) {
    return !IsControl(c) && !IsBlank(c) && c != '=' && c != '"';
}

}  // namespace

// The pointer leads into `arguments`, so it is invalid once the line is gone or the vector
// reallocates.
const Argument* Line::find(std::string_view name) const {
    for (const Argument& argument : arguments)
        if (argument.name == name) return &argument;
    return nullptr;
}

checkers::Result<Line> Parse(std::string_view text) {
    // With control characters refused first, word() can stop only at a blank, '=', '"' or the end.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (IsControl(text[i]) && text[i] != '\t')
            return checkers::fail("a control character at column " + std::to_string(i + 1));
    Line line;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at])) ++at;
    };
    const auto word = [&] {
        const std::size_t start = at;
        while (at < text.size() && IsWordCharacter(text[at])) ++at;
        return std::string(text.substr(start, at - start));
    };
    skipBlanks();
    if (at == text.size()) return line;
    line.command = word();
    if (line.command.empty())
        return checkers::fail("the line starts with '" + std::string(1, text[at]) +
                              "' instead of a command");
    while (true) {
        // Catches `hub=` as well as text run onto a closing quote, as in `a="b"c`.
        if (at < text.size() && !IsBlank(text[at]))
            return checkers::fail("'" + std::string(1, text[at]) + "' at column " +
                                  std::to_string(at + 1) + " where a blank belongs");
        skipBlanks();
        if (at == text.size()) return line;
        Argument argument;
        argument.name = word();
        if (argument.name.empty())
            return checkers::fail("'" + std::string(1, text[at]) + "' at column " +
                                  std::to_string(at + 1) + " where a name belongs");
        if (at < text.size() && text[at] == '=') {
            ++at;
            argument.hasValue = true;
            if (at < text.size() && text[at] == '"') {
                // For `a="b c"` the quotes are at 2 and 6, giving three characters from 3; `""`
                // gives an empty value.
                const std::size_t close = text.find('"', at + 1);
                if (close == std::string_view::npos)
                    return checkers::fail("the value of '" + argument.name +
                                          "' opens a quote that is never closed");
                argument.value = std::string(text.substr(at + 1, close - at - 1));
                at = close + 1;
            } else {
                argument.value = word();
                if (argument.value.empty())
                    return checkers::fail("'" + argument.name +
                                          "=' has no value (an empty one is written \"\")");
            }
        }
        line.arguments.push_back(std::move(argument));
    }
}

std::string Quoted(std::string_view value) {
    // An empty value needs quotes, since Parse refuses a bare `name=`.
    bool plain = !value.empty();
    for (const char c : value) plain = plain && IsWordCharacter(c);
    if (plain) return std::string(value);
    std::string text = "\"";
    for (const char c : value) text += c == '"' ? '\'' : IsControl(c) ? ' ' : c;
    return text + "\"";
}

}  // namespace CheckersCli::Hub
