#include "persistence/TextPrefs.h"

#include <cstdint>
#include <limits>

#include "platform/PreferenceStore.h"
#include "platform/World.h"

namespace {

// The white space a number may stand between: tab, line feed, vertical tab, form feed,
// carriage return and space.
bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

platform::PreferenceStore& store() {
    return platform::World::current().prefs();
}

}  // namespace

bool TextPrefs::TryParse(const std::string& text, std::int32_t& value) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhite(text[begin])) ++begin;
    while (end > begin && isWhite(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end) return false;
    // Magnitudes up to 2^31 fit, which the negative range needs; past that it is out of
    // range however many digits follow.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) return false;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<std::int32_t>::max()) return false;
    value = static_cast<std::int32_t>(signedValue);
    return true;
}

std::int32_t TextPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    std::int32_t value = defaultValue;
    return TryParse(store().getString(key), value) ? value : defaultValue;
}

void TextPrefs::SetInt(const std::string& key, std::int32_t value) {
    store().setString(key, std::to_string(value));
}

void TextPrefs::Save() {
    store().save();
}
