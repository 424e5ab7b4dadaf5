#pragma once

#include <string>

namespace platform {
class PreferenceStore;
}

// Booleans kept in the preference store as the integers 1 and 0. The forms without a store
// use the current world's.
class PrefsExtra {
public:
    PrefsExtra() = delete;

    // True exactly when the integer under `key` is 1; absent, any other number or a value
    // of another type is false.
    static bool GetBool(const std::string& key);
    static bool GetBool(const platform::PreferenceStore& store, const std::string& key);
    // Stores 1 for true, 0 for false; reaches the disk with the store's next save.
    static void SetBool(const std::string& key, bool value);
    static void SetBool(platform::PreferenceStore& store, const std::string& key, bool value);
};
