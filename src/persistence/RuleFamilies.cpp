#include "persistence/RuleFamilies.h"

#include "persistence/GameInfo.h"
#include "persistence/PrefsExtra.h"
#include "persistence/PrefsKeys.h"
#include "platform/PreferenceStore.h"

namespace RuleFamilies {

std::optional<Options> PresetOf(GameRuleType family) {
    switch (family) {
        case GameRuleType::AmericanStandard:
            return kAmericanStandard;
        case GameRuleType::International:
            return kInternational;
        default:
            return std::nullopt;
    }
}

GameRuleType FamilyOf(const Options& options) {
    if (options == kAmericanStandard) return GameRuleType::AmericanStandard;
    if (options == kInternational) return GameRuleType::International;
    return GameRuleType::Custom;
}

Assets::Script::RuleSet RulesOf(const Options& options) {
    Assets::Script::RuleSet rules;
    rules.flyingKing =
        options.king == GameKingType::FlyingKing || options.king == GameKingType::FlyingKingButStop;
    rules.flyingKingStopAfterCapture = options.king == GameKingType::FlyingKingButStop;
    rules.captureBackward = options.menCaptureBackward;
    rules.captureMandatory = options.capture == GameCaptureType::Mandatory ||
                             options.capture == GameCaptureType::MandatoryChooseAny;
    rules.captureMandatoryMaxMen = options.capture == GameCaptureType::Mandatory;
    rules.kingCapturePriority = options.kingPriority;
    return rules;
}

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
