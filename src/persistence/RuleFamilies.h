#pragma once

#include <optional>

#include "persistence/GameTypes.h"
#include "rules/RuleSet.h"

namespace platform {
class PreferenceStore;
}

// The rules a game is played by, in the words of the settings: the capture obligation, how
// kings move, king priority and backward captures by men, and the two families that fix all
// four. The one table of them: the settings (SettingsRules.h, read by the session, the help
// page and the settings screen naming the family), the game file's standard types and the
// command-line tool all turn options into rule flags here, so what a screen shows is what
// the board plays.
namespace RuleFamilies {

// The four rule options of the settings screen.
struct Options {
    GameCaptureType capture = GameCaptureType::Mandatory;
    GameKingType king = GameKingType::FlyingKing;
    bool kingPriority = false;
    bool menCaptureBackward = true;

    friend bool operator==(const Options&, const Options&) = default;
};

// American Standard: capturing is compulsory and any capture sequence may be chosen, men
// capture forward only, kings step one square, no king priority.
inline constexpr Options kAmericanStandard{GameCaptureType::MandatoryChooseAny,
                                           GameKingType::NoFlying, false, false};
// International: capturing is compulsory and the sequence must take the most pieces, men
// capture backward too, kings fly, no king priority. A first start plays it.
inline constexpr Options kInternational{GameCaptureType::Mandatory, GameKingType::FlyingKing, false,
                                        true};

// The options a family fixes; nothing for Custom Rules or any other number.
std::optional<Options> PresetOf(GameRuleType family);
// The family whose preset `options` are, option for option; Custom Rules for any other
// combination.
GameRuleType FamilyOf(const Options& options);
// The rule flags of a set of options.
Assets::Script::RuleSet RulesOf(const Options& options);

// Backward captures by men, as the game reads them: "CaptureBackward" holding 1. Absent, or
// any other value, is off.
bool BackwardCapture(const platform::PreferenceStore& prefs);
// Stores backward captures by men under both keys that carry them: "CaptureBackward", which
// the game reads, and "menCapture", the settings toggle's own.
void SetBackwardCapture(platform::PreferenceStore& prefs, bool on);

}  // namespace RuleFamilies
