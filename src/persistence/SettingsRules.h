#pragma once

#include "persistence/RuleFamilies.h"
#include "rules/RuleSet.h"

class GameInfo;

namespace platform {
class PreferenceStore;
}

// The rules the player's settings give a game: three of the four options live in the
// settings record, backward captures by men in the preference store. Every reader of the
// settings (the session, the help page, the settings screen naming the family) reads them
// here, and the family table (RuleFamilies.h) turns them into rule flags.
namespace RuleFamilies {

// The options the settings hold: capture, kings and king priority from the record, backward
// captures from the store.
Options OptionsOf(const GameInfo& info, const platform::PreferenceStore& prefs);
// The rule flags the settings give a game: the options' flags.
Assets::Script::RuleSet RulesOf(const GameInfo& info, const platform::PreferenceStore& prefs);

}  // namespace RuleFamilies
