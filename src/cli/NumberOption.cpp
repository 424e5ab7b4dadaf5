#include "cli/NumberOption.h"

#include <charconv>
#include <string>
#include <utility>

namespace CheckersCli {

bool ParseWholeNumber(std::string_view text, int& value) {
    if (text.empty()) return false;
    // from_chars takes no leading '+'; a leading zero ("08") is still plain decimal.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    return error == std::errc() && end == last;
}

CLI::Validator WholeNumberIn(int min, int max, std::string what) {
    return CLI::Validator(
        [min, max, what](std::string& text) -> std::string {
            int value = 0;
            if (!ParseWholeNumber(text, value) || value < min || value > max)
                return "expects a whole number " + what + ", got '" + text + "'";
            // The option parser reads a leading zero as octal; hand it the plain number.
            text = std::to_string(value);
            return {};
        },
        "INT " + what);
}

CLI::Validator BoardSizeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int value = 0;
            if (!ParseWholeNumber(text, value) || (value != 6 && value != 8 && value != 10))
                return "board size must be 6, 8 or 10, got '" + text + "'";
            text = std::to_string(value);
            return {};
        },
        "6|8|10");
}

}  // namespace CheckersCli
