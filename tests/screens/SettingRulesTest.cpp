#include <string>
#include <vector>

#include "SettingFixture.h"
#include "persistence/GameTypes.h"

namespace {

using platform::UiDropDown;

class SettingRulesTest : public SettingFixture {
protected:
    // The four option keys, the backward-capture switch the game reads and the family key
    // as written ("-" when absent).
    std::string ruleKeys() {
        std::string out;
        for (const char* key :
             {PrefsKeys::captureDrop, PrefsKeys::kingDrop, PrefsKeys::kingPriority,
              PrefsKeys::menCapture, PrefsKeys::CaptureBackward, PrefsKeys::RuleDrop}) {
            if (!out.empty()) out += " ";
            out += prefs().hasInt(key) ? std::to_string(prefs().getInt(key)) : "-";
        }
        return out;
    }
    // Sets the four options by hand, as the player would; the last change always runs the
    // validation with the final options.
    static void setOptions(SettingController& s, GameCaptureType capture, GameKingType king,
                           bool priority, bool men) {
        s.captureDrop->setValue(static_cast<int>(capture));
        s.kingDrop->setValue(static_cast<int>(king));
        s.menCapture->setIsOn(men);
        s.kingPriority->setIsOn(!priority);
        s.kingPriority->setIsOn(priority);
    }
};

// What choosing each family fixes, from options that match none of them.
TEST_F(SettingRulesTest, EveryFamilyPresetSetsItsOptionsAndKeys) {
    struct Row {
        GameRuleType family;
        std::string shownAfter;  // capture | king | priority | men
        // captureDrop kingDrop kingPriority menCapture CaptureBackward RuleDrop
        std::string keysAfter;
    };
    const Row rows[] = {
        {GameRuleType::AmericanStandard,
         "Mandatory Choose Any | No Flying | priority off | men off", "1 0 0 0 0 0"},
        {GameRuleType::International, "Mandatory | Flying | priority off | men on", "0 1 0 1 1 1"},
        // Custom Rules changes no option and writes no key: the keys stay as the hand-made
        // options left them (their validation showed and stored Custom Rules already; the
        // men-capture toggle, off already, was never changed).
        {GameRuleType::Custom,
         "Not Mandatory | Flying but stop after capture | priority off | men off", "2 2 0 0 - 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.family));
        prefs().deleteAll();
        SettingController& s = open();
        setOptions(s, GameCaptureType::NotMandatory, GameKingType::FlyingKingButStop, false, false);
        ASSERT_EQ(s.ruleDrop->value(), static_cast<int>(GameRuleType::Custom));
        if (row.family == GameRuleType::Custom) {
            // Shown already: pick another family's row and come back, then check that
            // choosing Custom Rules itself changes nothing.
            s.ruleDrop->setValueQuietly(0);
        }
        s.ruleDrop->setValue(static_cast<int>(row.family));
        EXPECT_EQ(s.ruleDrop->value(), static_cast<int>(row.family)) << "the list keeps it";
        EXPECT_FALSE(s.isRuleSelect);
        EXPECT_EQ(s.captureDrop->shownOption() + " | " + s.kingDrop->shownOption() +
                      " | priority " + (s.kingPriority->isOn() ? "on" : "off") + " | men " +
                      (s.menCapture->isOn() ? "on" : "off"),
                  row.shownAfter);
        EXPECT_EQ(ruleKeys(), row.keysAfter);
        // No family touches the other controls.
        EXPECT_EQ(s.playAsDrop->value(), 0);
        EXPECT_EQ(s.boardSizeDrop->shownOption(), "8x8");
        EXPECT_TRUE(s.showHint->isOn());
        EXPECT_FALSE(s.sound->isOn());
        close(s);
    }
}

// The family shown after the options are changed by hand, for every combination the rule
// distinguishes; the validation stores the options and the family it shows.
TEST_F(SettingRulesTest, ValidationNamesTheFamilyTheOptionsMatch) {
    using C = GameCaptureType;
    using K = GameKingType;
    using R = GameRuleType;
    struct Row {
        C capture;
        K king;
        bool priority;
        bool men;
        R family;
    };
    // Each family is its preset exactly; one option off it in any way is Custom Rules.
    const Row rows[] = {
        {C::Mandatory, K::FlyingKing, false, true, R::International},
        {C::Mandatory, K::FlyingKing, true, true, R::Custom},
        {C::Mandatory, K::FlyingKing, false, false, R::Custom},
        {C::MandatoryChooseAny, K::FlyingKing, false, true, R::Custom},
        {C::Mandatory, K::FlyingKingButStop, false, true, R::Custom},
        {C::MandatoryChooseAny, K::NoFlying, false, false, R::AmericanStandard},
        {C::MandatoryChooseAny, K::NoFlying, true, false, R::Custom},
        {C::MandatoryChooseAny, K::NoFlying, false, true, R::Custom},
        {C::Mandatory, K::NoFlying, false, false, R::Custom},
        // What American Standard used to set: the longest capture and king priority.
        {C::Mandatory, K::NoFlying, true, false, R::Custom},
        {C::MandatoryChooseAny, K::FlyingKingButStop, false, false, R::Custom},
        {C::NotMandatory, K::NoFlying, false, false, R::Custom},
        {C::NotMandatory, K::FlyingKing, false, true, R::Custom},
        {C::NotMandatory, K::FlyingKingButStop, true, false, R::Custom},
    };
    SettingController& s = open();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.capture)) + " " +
                     std::to_string(static_cast<int>(row.king)) + " " +
                     (row.priority ? "on" : "off") + " " + (row.men ? "on" : "off"));
        setOptions(s, row.capture, row.king, row.priority, row.men);
        EXPECT_EQ(s.ruleDrop->value(), static_cast<int>(row.family));
        // The options stay as set: the preset of the family shown does not run.
        EXPECT_EQ(s.captureDrop->value(), static_cast<int>(row.capture));
        EXPECT_EQ(s.kingDrop->value(), static_cast<int>(row.king));
        EXPECT_EQ(s.kingPriority->isOn(), row.priority);
        EXPECT_EQ(s.menCapture->isOn(), row.men);
        EXPECT_EQ(ruleKeys(), std::to_string(static_cast<int>(row.capture)) + " " +
                                  std::to_string(static_cast<int>(row.king)) + " " +
                                  (row.priority ? "1" : "0") + " " + (row.men ? "1 1" : "0 0") +
                                  " " + std::to_string(static_cast<int>(row.family)));
        EXPECT_EQ(SettingController::RuleFamilyOf(row.capture, row.king, row.priority, row.men),
                  row.family);
    }
}

TEST_F(SettingRulesTest, HandChangesAfterAPresetRenameTheFamilyAndThePresetStillWorks) {
    SettingController& s = open();
    s.ruleDrop->setValue(static_cast<int>(GameRuleType::AmericanStandard));
    ASSERT_EQ(s.kingDrop->shownOption(), "No Flying");

    // Flying kings without men capturing backwards are no family of their own, nor with
    // them while any capture sequence may be chosen.
    s.kingDrop->setValue(static_cast<int>(GameKingType::FlyingKing));
    EXPECT_EQ(s.ruleDrop->shownOption(), "Custom Rules");
    s.menCapture->setIsOn(true);
    EXPECT_EQ(s.ruleDrop->shownOption(), "Custom Rules");
    // The sequence taking the most pieces as well: that is the International family.
    s.captureDrop->setValue(static_cast<int>(GameCaptureType::Mandatory));
    EXPECT_EQ(s.ruleDrop->shownOption(), "International");
    EXPECT_EQ(prefs().getInt(PrefsKeys::RuleDrop), 1);

    // The rule list's handler is back after each validation, exactly once: choosing a
    // family applies its preset again, with one click for the choice and one for each
    // option it changes.
    EXPECT_EQ(s.ruleDrop->onValueChanged().listenerCount(), 1u);
    backend->audio().clear();
    s.ruleDrop->setValue(static_cast<int>(GameRuleType::AmericanStandard));
    EXPECT_EQ(s.captureDrop->shownOption(), "Mandatory Choose Any");
    EXPECT_EQ(s.kingDrop->shownOption(), "No Flying");
    EXPECT_FALSE(s.menCapture->isOn());
    EXPECT_EQ(s.ruleDrop->shownOption(), "American Standard");
    EXPECT_EQ(clicks(), 4) << "the choice, the capture and king lists, the men-capture toggle";
}

// Mend: a preset also keeps the options it set. Without that, the next visit showed the
// options last changed by hand under the preset's family, and closing copied them back.
TEST_F(SettingRulesTest, APresetsOptionsSurviveTheNextVisit) {
    SettingController& first = open();
    first.kingDrop->setValue(static_cast<int>(GameKingType::FlyingKingButStop));  // by hand
    first.ruleDrop->setValue(static_cast<int>(GameRuleType::International));
    close(first);
    ASSERT_EQ(info().CurrentKingType(), GameKingType::FlyingKing);

    SettingController& second = open();
    EXPECT_EQ(shown(second),
              "First | International | Mandatory | Flying | priority off | men on | hints on | "
              "8x8");
    close(second);
    EXPECT_EQ(info().CurrentKingType(), GameKingType::FlyingKing);
    EXPECT_EQ(TextPrefs::GetInt(prefs(), PrefsKeys::kKingType, -1), 1);
}

// Mend: the validation stores the family it shows. Without that, "RuleDrop" still named the
// last preset, and the next visit showed that family over options that do not match it.
TEST_F(SettingRulesTest, AFamilyShownAfterHandChangesIsTheOneTheNextVisitShows) {
    SettingController& first = open();
    first.ruleDrop->setValue(static_cast<int>(GameRuleType::AmericanStandard));
    first.kingDrop->setValue(static_cast<int>(GameKingType::FlyingKing));
    ASSERT_EQ(first.ruleDrop->shownOption(), "Custom Rules");
    close(first);
    EXPECT_EQ(info().CurrentRule(), GameRuleType::Custom);

    SettingController& second = open();
    EXPECT_EQ(shown(second),
              "First | Custom Rules | Mandatory Choose Any | Flying | priority off | men off | "
              "hints on | 8x8");
    close(second);
    EXPECT_EQ(info().CurrentRule(), GameRuleType::Custom);
}

}  // namespace
