#include "persistence/RuleFamilies.h"

// The families and the rule flags of a set of options, on the rules engine alone: the game
// file reader uses them as well, and is built on its own for fuzzing. The store's
// backward-capture switch is read in RuleFamiliesSettings.cpp, the settings' options as a
// whole in SettingsRules.cpp.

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

}  // namespace RuleFamilies
