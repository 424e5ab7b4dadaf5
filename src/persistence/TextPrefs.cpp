#include "persistence/TextPrefs.h"

#include <cstdint>
#include <limits>

#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"

namespace {

// The white space a number may stand between: tab, line feed, vertical tab, form feed,
// carriage return and space.
bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

platform::PreferenceStore& currentStore() {
    return platform::World::current().prefs();
}

}  // namespace

checkers::Result<std::int32_t> TextPrefs::Parse(const std::string& text) {
    using checkers::fail;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhite(text[begin])) ++begin;
    while (end > begin && isWhite(text[end - 1])) --end;
    bool negative = false;
    if (begin < end && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    if (begin == end) return fail("\"" + text + "\" holds no digits");
    // Magnitudes up to 2^31 fit, which the negative range needs; past that it is out of
    // range however many digits follow.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return fail("\"" + text + "\" is not a decimal number: '" + std::string(1, c) +
                        "' at " + std::to_string(i));
        if (!tooLarge) magnitude = magnitude * 10 + (c - '0');
        tooLarge = tooLarge || magnitude > limit;
    }
    const std::int64_t signedValue = negative ? -magnitude : magnitude;
    if (tooLarge || signedValue > std::numeric_limits<std::int32_t>::max())
        return fail("\"" + text + "\" is outside the 32-bit range");
    return static_cast<std::int32_t>(signedValue);
}

std::int32_t TextPrefs::GetInt(const platform::PreferenceStore& store, const std::string& key,
                               std::int32_t defaultValue) {
    // An absent key reads as the empty string, which holds no number either.
    return Parse(store.getString(key)).value_or(defaultValue);
}

std::int32_t TextPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    return GetInt(currentStore(), key, defaultValue);
}

void TextPrefs::SetInt(platform::PreferenceStore& store, const std::string& key,
                       std::int32_t value) {
    store.setString(key, std::to_string(value));
}

void TextPrefs::SetInt(const std::string& key, std::int32_t value) {
    SetInt(currentStore(), key, value);
}

void TextPrefs::Save(platform::PreferenceStore& store) {
    store.save();
}

void TextPrefs::Save() {
    Save(currentStore());
}
