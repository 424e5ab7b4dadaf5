#pragma once

#include <string>

// Booleans kept in the preference store as the integers 1 and 0. Uses the current world's
// store.
class PrefsExtra {
public:
    PrefsExtra() = delete;

    // True exactly when the integer under `key` is 1; absent, any other number or a value
    // of another type is false.
    static bool GetBool(const std::string& key);
    // Stores 1 for true, 0 for false; reaches the disk with the store's next save.
    static void SetBool(const std::string& key, bool value);
};
