#pragma once

#include <cstdint>
#include <string>

#include "base/Result.h"

namespace platform {
class PreferenceStore;
}

// Integers kept as decimal text in the preference store, as the settings record keeps its
// values. A key that holds anything but a string of a 32-bit decimal number reads as the
// caller's default. The forms without a store use the current world's.
class TextPrefs {
public:
    TextPrefs() = delete;

    // The number in the string under `key`: surrounding white space and one leading sign
    // are allowed; anything else, an absent key or a value outside 32 bits gives
    // `defaultValue`.
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue);
    static std::int32_t GetInt(const platform::PreferenceStore& store, const std::string& key,
                               std::int32_t defaultValue);
    // Stores the decimal text of `value` as a string under `key`.
    static void SetInt(const std::string& key, std::int32_t value);
    static void SetInt(platform::PreferenceStore& store, const std::string& key,
                       std::int32_t value);
    // Writes everything to disk now.
    static void Save();
    static void Save(platform::PreferenceStore& store);

    // The parse GetInt uses: the number `text` holds, or why it is none.
    static checkers::Result<std::int32_t> Parse(const std::string& text);
};
