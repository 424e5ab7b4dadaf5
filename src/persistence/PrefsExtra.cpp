/*
 * Keeps booleans as integers in a preference store; the forms without a store fetch the current
 * world's preferences on each call and pass them to the forms that take one.
 */
#include "persistence/PrefsExtra.h"

#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"

bool PrefsExtra::GetBool(const platform::PreferenceStore& store, const std::string& key) {
    return store.getInt(key, 0) == 1;
}

bool PrefsExtra::GetBool(const std::string& key) {
    return GetBool(platform::World::current().prefs(), key);
}

void PrefsExtra::SetBool(platform::PreferenceStore& store, const std::string& key, bool value) {
    store.setInt(key, value ? 1 : 0);
}

void PrefsExtra::SetBool(const std::string& key, bool value) {
    SetBool(platform::World::current().prefs(), key, value);
}
