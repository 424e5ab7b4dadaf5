#include "persistence/RuleFamilies.h"

#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "platform/store/PreferenceStore.h"

// The backward-capture option as the preference store holds it (the record's three options
// are read with it in SettingsRules.cpp).
namespace RuleFamilies {

bool BackwardCapture(const platform::PreferenceStore& prefs) {
    return PrefsExtra::GetBool(prefs, PrefsKeys::CaptureBackward);
}

void SetBackwardCapture(platform::PreferenceStore& prefs, bool on) {
    PrefsExtra::SetBool(prefs, PrefsKeys::CaptureBackward, on);
    PrefsExtra::SetBool(prefs, PrefsKeys::menCapture, on);
}

}  // namespace RuleFamilies
