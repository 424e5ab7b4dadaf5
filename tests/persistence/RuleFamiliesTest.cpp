#include "persistence/RuleFamilies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persistence/GameInfo.h"
#include "persistence/PdnFile.h"
#include "persistence/PrefsKeys.h"
#include "persistence/SettingsRules.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"

namespace {

using Assets::Script::Role;
using Assets::Script::RuleSet;
using Assets::Script::Turn;
namespace BoardText = Assets::Script::BoardText;
using RuleFamilies::Options;

std::string turnsOf(const RuleSet& rules, const char* rows, Role side) {
    auto logic = BoardText::ParseBoard(8, rows, rules);
    EXPECT_TRUE(logic) << logic.error().message;
    if (!logic) return {};
    std::string out;
    for (const Turn& t : logic->GetLegalMoves(side))
        out += (out.empty() ? "" : " | ") + BoardText::FormatTurn(t);
    return out;
}

// What each family fixes, and the rule flags that makes: the names keep their promise.
TEST(RuleFamilies, EachFamilyPlaysWhatItsNameSays) {
    struct Row {
        GameRuleType family;
        Options options;
        const char* flags;
    };
    const Row rows[] = {
        {GameRuleType::AmericanStandard,
         {GameCaptureType::MandatoryChooseAny, GameKingType::NoFlying, false, false},
         "captureMandatory"},
        {GameRuleType::International,
         {GameCaptureType::Mandatory, GameKingType::FlyingKing, false, true},
         "captureBackward,flyingKing,captureMandatory,captureMandatoryMaxMen"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.family));
        const auto preset = RuleFamilies::PresetOf(row.family);
        ASSERT_TRUE(preset.has_value());
        EXPECT_EQ(*preset, row.options);
        EXPECT_EQ(RuleFamilies::FamilyOf(*preset), row.family);
        EXPECT_EQ(BoardText::FormatRules(RuleFamilies::RulesOf(*preset)), row.flags);
    }
    EXPECT_FALSE(RuleFamilies::PresetOf(GameRuleType::Custom).has_value());
    EXPECT_FALSE(RuleFamilies::PresetOf(static_cast<GameRuleType>(7)).has_value());
}

// Of every combination of the four options, exactly the two presets name a family.
TEST(RuleFamilies, EveryOtherCombinationIsCustomRules) {
    int families = 0;
    for (int capture = 0; capture < 3; ++capture)
        for (int king = 0; king < 3; ++king)
            for (const bool priority : {false, true})
                for (const bool men : {false, true}) {
                    const Options o{static_cast<GameCaptureType>(capture),
                                    static_cast<GameKingType>(king), priority, men};
                    const GameRuleType family = RuleFamilies::FamilyOf(o);
                    if (family == GameRuleType::Custom) continue;
                    ++families;
                    EXPECT_EQ(RuleFamilies::PresetOf(family), o);
                }
    EXPECT_EQ(families, 2);
}

// A game file's standard types are the two families: a game played by a preset is written
// as the standard game, and a standard game is read back as the preset's rules.
TEST(RuleFamilies, TheGameFilesStandardGamesAreTheFamilies) {
    struct Row {
        Options options;
        int boardSize;
        const char* type;
    };
    for (const Row& row : {Row{RuleFamilies::kAmericanStandard, 8, "21"},
                           Row{RuleFamilies::kInternational, 10, "20"}}) {
        SCOPED_TRACE(row.type);
        const RuleSet rules = RuleFamilies::RulesOf(row.options);
        EXPECT_EQ(persistence::PdnFile::GameType(row.boardSize, rules), row.type);
        persistence::PdnGame game;
        game.tags = {{"GameType", row.type}};
        auto read = persistence::PdnFile::RulesOf(game);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(read->first, row.boardSize);
        EXPECT_EQ(BoardText::FormatRules(read->second), BoardText::FormatRules(rules));
    }
}

// "Kings capture first" changes what may be played exactly while capturing is optional,
// which the help page says; with capturing compulsory every capture counts alike. Black
// kings (6,0) and (0,6) and the Black man (0,4) can each capture.
TEST(RuleFamilies, KingsCaptureFirstCountsWhileCapturingIsOptional) {
    const char* kKingsAndMan =
        "00000000/40000000/01000000/20000000/00000000/00000000/00000100/00000040";
    for (const GameCaptureType capture :
         {GameCaptureType::Mandatory, GameCaptureType::MandatoryChooseAny,
          GameCaptureType::NotMandatory}) {
        SCOPED_TRACE(static_cast<int>(capture));
        const Options off{capture, GameKingType::NoFlying, false, false};
        Options on = off;
        on.kingPriority = true;
        const std::string without = turnsOf(RuleFamilies::RulesOf(off), kKingsAndMan, Role::Black);
        const std::string with = turnsOf(RuleFamilies::RulesOf(on), kKingsAndMan, Role::Black);
        if (capture == GameCaptureType::NotMandatory) {
            EXPECT_NE(without.find("0,4-2,6x1,5"), std::string::npos) << without;
            EXPECT_EQ(with, "0,6-2,4x1,5 | 6,0-4,2x5,1 | 6,0-7,1 | 0,6-1,7")
                << "only the kings capture; quiet moves stay";
        } else {
            EXPECT_EQ(with, without);
        }
    }
}

// The settings' reading: capture, kings and priority from the record, backward captures
// from the switch the game reads; "menCapture" alone is not that switch.
TEST(RuleFamilies, TheSettingsGiveTheRulesOfTheirOptions) {
    platform::World world;
    platform::PreferenceStore& prefs = world.prefs();
    GameInfo info;
    info.CurrentCaptureType(GameCaptureType::NotMandatory);
    info.CurrentKingType(GameKingType::FlyingKingButStop);
    info.KingPriority(1);
    prefs.setInt(PrefsKeys::menCapture, 1);
    EXPECT_EQ(
        RuleFamilies::OptionsOf(info, prefs),
        (Options{GameCaptureType::NotMandatory, GameKingType::FlyingKingButStop, true, false}));
    EXPECT_EQ(BoardText::FormatRules(RuleFamilies::RulesOf(info, prefs)),
              "flyingKing,flyingKingStopAfterCapture,kingCapturePriority");

    RuleFamilies::SetBackwardCapture(prefs, true);
    EXPECT_EQ(prefs.getInt(PrefsKeys::CaptureBackward), 1);
    EXPECT_EQ(prefs.getInt(PrefsKeys::menCapture), 1);
    EXPECT_TRUE(RuleFamilies::RulesOf(info, prefs).captureBackward);
    RuleFamilies::SetBackwardCapture(prefs, false);
    EXPECT_EQ(prefs.getInt(PrefsKeys::CaptureBackward), 0);
    EXPECT_EQ(prefs.getInt(PrefsKeys::menCapture), 0);
    EXPECT_FALSE(RuleFamilies::BackwardCapture(prefs));
}

// A first start plays the family its record names.
TEST(RuleFamilies, AFirstStartPlaysTheInternationalFamily) {
    platform::World world;
    GameInfo info;
    info.LoadData();
    EXPECT_EQ(info.CurrentRule(), GameRuleType::International);
    EXPECT_EQ(RuleFamilies::OptionsOf(info, world.prefs()), RuleFamilies::kInternational);
    EXPECT_EQ(RuleFamilies::FamilyOf(RuleFamilies::OptionsOf(info, world.prefs())),
              GameRuleType::International);
}

}  // namespace
