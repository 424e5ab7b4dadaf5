/*
 * Gathers the four rule options from the settings record and the preference store, then has the
 * RulesOf that takes Options turn them into flags.
 */
#include "persistence/SettingsRules.h"

#include "persistence/GameInfo.h"

namespace RuleFamilies {

Options OptionsOf(const GameInfo& info, const platform::PreferenceStore& prefs) {
    return {info.CurrentCaptureType(), info.CurrentKingType(), info.KingPriority() == 1,
            BackwardCapture(prefs)};
}

Assets::Script::RuleSet RulesOf(const GameInfo& info, const platform::PreferenceStore& prefs) {
    return RulesOf(OptionsOf(info, prefs));
}

}  // namespace RuleFamilies
