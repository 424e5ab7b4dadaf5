#pragma once

#include <cstdint>
#include <string>

// Integers kept as decimal text in the preference store, as the settings record keeps its
// values. A key that holds anything but a string of a 32-bit decimal number reads as the
// caller's default. Uses the current world's store.
class TextPrefs {
public:
    TextPrefs() = delete;

    // The number in the string under `key`: surrounding white space and one leading sign
    // are allowed; anything else, an absent key or a value outside 32 bits gives
    // `defaultValue`.
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
    // Stores the decimal text of `value` as a string under `key`.
    static void SetInt(const std::string& key, std::int32_t value);
    // Writes everything to disk now.
    static void Save();

    // The parse GetInt uses: false, leaving `value` alone, when `text` is not a number.
    static bool TryParse(const std::string& text, std::int32_t& value);
};
