#include "persistence/RuleFamilies.h"

#include "persistence/GameInfo.h"
#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "platform/PreferenceStore.h"

// The rule options as the settings record and the preference store hold them.
namespace RuleFamilies {

bool BackwardCapture(const platform::PreferenceStore& prefs) {
    return PrefsExtra::GetBool(prefs, PrefsKeys::CaptureBackward);
}

void SetBackwardCapture(platform::PreferenceStore& prefs, bool on) {
    PrefsExtra::SetBool(prefs, PrefsKeys::CaptureBackward, on);
    PrefsExtra::SetBool(prefs, PrefsKeys::menCapture, on);
}

Options OptionsOf(const GameInfo& info, const platform::PreferenceStore& prefs) {
    return {info.CurrentCaptureType(), info.CurrentKingType(), info.KingPriority() == 1,
            BackwardCapture(prefs)};
}

Assets::Script::RuleSet RulesOf(const GameInfo& info, const platform::PreferenceStore& prefs) {
    return RulesOf(OptionsOf(info, prefs));
}

}  // namespace RuleFamilies
