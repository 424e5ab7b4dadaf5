// Every preference key of the game as the stores already out there hold it: the key letter
// for letter, the form its value is stored in, and for the settings record the value read
// when the key is absent. The keys are written here as literals, not through the game's
// constants, so a misspelt constant cannot agree with itself; the forms are checked on what
// the game's own code writes (the settings record, the menu, the sound, the settings
// screen).
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "SettingFixture.h"
#include "persistence/PrefsKeys.h"
#include "scenes/MenuScene.h"
#include "screens/MenuManager.h"
#include "session/WinController.h"
#include "shell/SoundController.h"

namespace {

// How a key's value is stored: decimal text (the settings record, through TextPrefs), the
// store's own integer, an integer 1 or 0 read as a boolean (PrefsExtra), the store's string.
enum class Form { Text, Integer, Boolean, String };

// Which of the game's code writes the key in this test; the keys of the backward-capture
// switch over a game, the picture windows and the win window are written by screens that
// have tests of their own.
enum class Writer { Record, Menu, Settings, Sound, Elsewhere };

struct KeyRow {
    const char* key;
    // Every constant the game names the key by.
    std::vector<const char*> names;
    Form form;
    // For the settings record's keys, the value read when the key is absent, as the text a
    // save then writes; the other keys are read with the defaults of their readers, which
    // their screens' tests check.
    const char* absent;
    Writer writer;
};

const std::vector<KeyRow>& keyTable() {
    using namespace PrefsKeys;
    static const std::vector<KeyRow> rows = {
        {"kPlayAs", {kPlayAs}, Form::Text, "0", Writer::Record},
        {"kBoardSize", {kBoardSize}, Form::Text, "1", Writer::Record},
        {"kRule", {kRule}, Form::Text, "1", Writer::Record},
        {"kCaptureType", {kCaptureType}, Form::Text, "0", Writer::Record},
        {"kKingType", {kKingType}, Form::Text, "1", Writer::Record},
        {"kSkinId", {kSkinId}, Form::Text, "0", Writer::Record},
        {"kShowHint", {kShowHint}, Form::Text, "1", Writer::Record},
        // A first start plays the International family, whose kings have no priority.
        {"kKingPriority", {kKingPriority}, Form::Text, "0", Writer::Record},
        {"kSkinBoard", {kSkinBoard}, Form::Text, "0", Writer::Record},
        {"kSkinPlayer", {kSkinPlayer}, Form::Text, "0", Writer::Record},
        {"kSkinOpponent", {kSkinOpponent}, Form::Text, "1", Writer::Record},
        {"kBestTimeEasy", {kBestTimeEasy}, Form::Text, "2147483647", Writer::Record},
        {"kBestTimeMedium", {kBestTimeMedium}, Form::Text, "2147483647", Writer::Record},
        {"kBestTimeHard", {kBestTimeHard}, Form::Text, "2147483647", Writer::Record},
        {"kBestTimeExpert", {kBestTimeExpert}, Form::Text, "2147483647", Writer::Record},
        {"kBestTimeMaster", {kBestTimeMaster}, Form::Text, "2147483647", Writer::Record},
        {"Mute", {Mute, SoundController::KEY_MUTE}, Form::Boolean, nullptr, Writer::Sound},
        {"sound", {sound}, Form::Integer, nullptr, Writer::Settings},
        {"showHint", {showHint}, Form::Integer, nullptr, Writer::Settings},
        {"kingPriority", {kingPriority}, Form::Integer, nullptr, Writer::Settings},
        {"menCapture", {menCapture}, Form::Integer, nullptr, Writer::Settings},
        {"playAsDrop", {playAsDrop}, Form::Integer, nullptr, Writer::Settings},
        {"RuleDrop", {RuleDrop}, Form::Integer, nullptr, Writer::Settings},
        {"captureDrop", {captureDrop}, Form::Integer, nullptr, Writer::Settings},
        {"kingDrop", {kingDrop}, Form::Integer, nullptr, Writer::Settings},
        {"CaptureBackward", {CaptureBackward}, Form::Boolean, nullptr, Writer::Elsewhere},
        {"Bg", {Bg}, Form::Integer, nullptr, Writer::Elsewhere},
        {"Board", {Board}, Form::Integer, nullptr, Writer::Elsewhere},
        {"GameType", {GameType}, Form::String, nullptr, Writer::Menu},
        {"Mode", {Mode}, Form::String, nullptr, Writer::Menu},
        {"Continued", {Continued}, Form::Boolean, nullptr, Writer::Menu},
        {"ContinuedBtn", {ContinuedBtn}, Form::Integer, nullptr, Writer::Menu},
        {"FirstTime", {FirstTime}, Form::Integer, nullptr, Writer::Menu},
        {"winCounter",
         {winCounter, WinController::kWinCounterKey},
         Form::Integer,
         nullptr,
         Writer::Elsewhere},
        // The switches of our own.
        {"showWhyNot", {showWhyNot}, Form::Integer, nullptr, Writer::Settings},
        {"showLastMove", {showLastMove}, Form::Integer, nullptr, Writer::Settings},
        {"highContrastBoard", {highContrastBoard}, Form::Integer, nullptr, Writer::Settings},
    };
    return rows;
}

bool isDecimal(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && at == end;
}

class PreferenceKeysTest : public SettingFixture {
public:
    PreferenceKeysTest() { MenuScene::registerScene(world().scenes()); }
};

TEST_F(PreferenceKeysTest, EveryKeyIsNamedAndStoredAsTheStoresHoldIt) {
    const std::vector<KeyRow>& rows = keyTable();
    // The 33 keys of the stores already out there, the three switches of our own and
    // Master's best time.
    ASSERT_EQ(rows.size(), 37u);

    // The names: one key a row, and every constant of the game spells it.
    std::set<std::string> keys;
    std::vector<std::string> record;
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(keys.insert(row.key).second) << "listed twice";
        for (const char* name : row.names) EXPECT_STREQ(name, row.key);
        if (row.writer == Writer::Record) record.emplace_back(row.key);
    }
    // The record loads and saves its keys in the order of the table.
    EXPECT_EQ(
        std::vector<std::string>(PrefsKeys::GameInfoKeys.begin(), PrefsKeys::GameInfoKeys.end()),
        record);

    // The record: a first run reads the absent values, and saving writes them as text.
    prefs().deleteAll();
    GameInfo& settings = info();
    settings.LoadData();
    settings.SaveData();
    for (const KeyRow& row : rows) {
        if (row.writer != Writer::Record) continue;
        EXPECT_EQ(prefs().getString(row.key, "<none>"), row.absent) << row.key;
    }
    // Each key is read back under its own name: distinct values survive a load and a save.
    int value = 1000;
    for (const KeyRow& row : rows) {
        if (row.writer == Writer::Record) prefs().setString(row.key, std::to_string(value++));
    }
    settings.LoadData();
    settings.SaveData();
    value = 1000;
    for (const KeyRow& row : rows) {
        if (row.writer == Writer::Record) {
            EXPECT_EQ(prefs().getString(row.key), std::to_string(value++)) << row.key;
        }
    }
    // Back to a first run for the screens below.
    prefs().deleteAll();
    settings.LoadData();

    // The menu: its first run, Continue, a level.
    prefs().deleteKey(PrefsKeys::FirstTime);
    world().scenes().load(MenuScene::kSceneName);
    backend->step();
    ASSERT_NE(MenuManager::instance, nullptr);
    EXPECT_EQ(prefs().getInt("FirstTime", -1), 1);
    EXPECT_EQ(prefs().getInt("ContinuedBtn", -1), 0);
    MenuManager::instance->MenuBtns("Continued");
    EXPECT_EQ(prefs().getInt("Continued", -1), 1);
    MenuManager::instance->MenuBtns("HARD");
    EXPECT_EQ(prefs().getString("GameType"), "HARD");
    EXPECT_EQ(prefs().getString("Mode"), "HARD");
    EXPECT_EQ(prefs().getInt("ContinuedBtn", -1), 1);

    // The sound, then the settings screen's lists and switches, each moved off its value.
    SoundController::SetMute(true);
    EXPECT_EQ(prefs().getInt("Mute", -1), 1);
    SettingController& s = open();
    s.playAsDrop->setValue(1);
    s.ruleDrop->setValue(2);
    s.captureDrop->setValue(1);
    s.kingDrop->setValue(2);
    s.kingPriority->setIsOn(!s.kingPriority->isOn());
    s.menCapture->setIsOn(!s.menCapture->isOn());
    s.showHint->setIsOn(!s.showHint->isOn());
    s.sound->setIsOn(!s.sound->isOn());
    s.showWhyNot->setIsOn(!s.showWhyNot->isOn());
    s.showLastMove->setIsOn(!s.showLastMove->isOn());
    s.highContrastBoard->setIsOn(!s.highContrastBoard->isOn());
    close(s);

    // What each writer left is in the key's form, and nothing else under the key.
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(row.key);
        if (row.writer == Writer::Elsewhere) continue;
        switch (row.form) {
            case Form::Text:
                EXPECT_TRUE(isDecimal(prefs().getString(row.key)));
                EXPECT_FALSE(prefs().hasInt(row.key));
                break;
            case Form::Boolean:
                EXPECT_TRUE(prefs().getInt(row.key, -1) == 0 || prefs().getInt(row.key, -1) == 1);
                EXPECT_FALSE(prefs().hasString(row.key));
                break;
            case Form::Integer:
                EXPECT_TRUE(prefs().hasInt(row.key));
                EXPECT_FALSE(prefs().hasString(row.key));
                break;
            case Form::String:
                EXPECT_TRUE(prefs().hasString(row.key));
                EXPECT_FALSE(prefs().hasInt(row.key));
                break;
        }
    }
}

}  // namespace
