#include "persistence/PrefsExtra.h"

#include "platform/PreferenceStore.h"
#include "platform/World.h"

bool PrefsExtra::GetBool(const std::string& key) {
    return platform::World::current().prefs().getInt(key, 0) == 1;
}

void PrefsExtra::SetBool(const std::string& key, bool value) {
    platform::World::current().prefs().setInt(key, value ? 1 : 0);
}
