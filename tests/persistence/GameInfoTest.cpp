/*
 * Checks how the game's options and best times travel between a GameInfo in memory and the
 * preference store. Setters change memory alone, SaveData writes the record as text under the
 * GameInfoKeys, and LoadData reads it back, taking a property's default where its text is absent
 * or no number. The tests run on the store of a World that the fixture creates first, since
 * GameInfo is handed no store of its own. They compare whole records through one flat list of
 * integers, so a property that goes astray shows by its position.
 */
#include "persistence/GameInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/PrefsKeys.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempAssets.h"

namespace {

// The members are initialised in order: world must stay above prefs, which is taken from it. prefs
// is bound once, so a test that gives the world another store with setPrefs must not go on using
// it.
class GameInfoTest : public ::testing::Test {
protected:
    platform::World world;
    platform::PreferenceStore& prefs = world.prefs();
};

// Takes an enum of whatever type, also one holding a number without a name, such as the rule 7
// below.
std::int32_t num(auto e) {
    return static_cast<std::int32_t>(e);
}

// Every stored property, in load order.
std::vector<std::int32_t> stored(const GameInfo& g) {
    // kFirstRun and the literal list in the restart test rely on these positions; for example,
    // index 6 is ShowHint and index 10 is SkinOpponent. Move an entry here only together with both
    // lists.
    return {num(g.CurrentPlayAsType()),
            num(g.CurrentBoardSize()),
            num(g.CurrentRule()),
            num(g.CurrentCaptureType()),
            num(g.CurrentKingType()),
            g.SkinId(),
            g.ShowHint(),
            g.KingPriority(),
            g.SkinBoard(),
            g.SkinPlayer(),
            g.SkinOpponent(),
            g.BestTimeEasy(),
            g.BestTimeMedium(),
            g.BestTimeHard(),
            g.BestTimeExpert()};
}

// The first-run record: the International family (capturing compulsory and the longest
// sequence, flying kings, no king priority) on 8 x 8, hints on.
const std::vector<std::int32_t> kFirstRun = {
    0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 2147483647, 2147483647, 2147483647, 2147483647};

// A first start plays the International family: the record's first-run values are its
// options, and its backward captures by men, which live outside the record, are stored at
// once under both their keys. Nothing of the record is written.
TEST_F(GameInfoTest, AFirstRunLoadsTheInternationalFamilyAndStoresItsBackwardCaptures) {
    GameInfo info;
    // Both are set before loading to tell two outcomes apart: SkinOpponent must fall back from 9
    // to its default 1, while the mode must stay HARD.
    info.CurrentMode(GameModeType::HARD);
    info.SkinOpponent(9);
    info.LoadData();
    EXPECT_EQ(stored(info), kFirstRun);
    EXPECT_EQ(info.CurrentPlayAsType(), PlayAsType::Red);
    EXPECT_EQ(info.CurrentBoardSize(), GameBoardSizeType::Size8x8);
    EXPECT_EQ(info.CurrentRule(), GameRuleType::International);
    EXPECT_EQ(info.CurrentCaptureType(), GameCaptureType::Mandatory);
    EXPECT_EQ(info.CurrentKingType(), GameKingType::FlyingKing);
    EXPECT_EQ(info.KingPriority(), 0);
    EXPECT_EQ(info.CurrentMode(), GameModeType::HARD) << "the mode is not stored";
    EXPECT_EQ(prefs.keys(), (std::vector<std::string>{"CaptureBackward", "menCapture"}));
    EXPECT_EQ(prefs.getInt("CaptureBackward", -1), 1);
    EXPECT_EQ(prefs.getInt("menCapture", -1), 1);
    // A GameInfo that was never loaded already holds the first-run values, so the defaults of
    // construction and of loading have to change together.
    EXPECT_EQ(stored(GameInfo()), kFirstRun);
    EXPECT_EQ(GameInfo().CurrentMode(), GameModeType::EASY);

    // A later run that finds the switch set, still without a record, leaves it as it is.
    prefs.setInt("CaptureBackward", 0);
    // The stored 0 must survive: LoadData may fill in the switch only when it is absent, or a
    // player's choice to turn it off would be lost at the next start.
    GameInfo again;
    again.LoadData();
    EXPECT_EQ(prefs.getInt("CaptureBackward", -1), 0);
}

// A player with a stored record who never set backward captures has played without them,
// and goes on so: nothing is written for them.
TEST_F(GameInfoTest, AStoredRecordWithoutTheBackwardCaptureSwitchKeepsItOff) {
    // Either key alone is enough to count as a stored record. The store is emptied between rounds,
    // so the second key is not helped by the first.
    for (const char* key : {PrefsKeys::kRule, PrefsKeys::kBestTimeExpert}) {
        SCOPED_TRACE(key);
        prefs.deleteAll();
        prefs.setString(key, "1");
        GameInfo info;
        info.LoadData();
        EXPECT_EQ(prefs.keys(), std::vector<std::string>{key});
    }
}

TEST_F(GameInfoTest, StoredTextIsParsedWithoutRangeChecks) {
    struct Case {
        const char* key;
        std::string text;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        std::int32_t (*read)(const GameInfo&);
        std::int32_t expected;
    };
    const auto boardSize = [](const GameInfo& g) { return num(g.CurrentBoardSize()); };
    // Blanks around a number are ignored, but trailing letters, empty text or a number beyond 32
    // bits give the default. 4294967296 is 2^32: cut to 32 bits it would read as 0, so the
    // expected 1 shows that it is refused rather than wrapped. Numbers that fit are kept even when
    // they name no option, such as 7 and -3.
    const Case cases[] = {
        {PrefsKeys::kBoardSize, "2", boardSize, 2},
        {PrefsKeys::kBoardSize, " 2 ", boardSize, 2},
        {PrefsKeys::kBoardSize, "2x", boardSize, 1},
        {PrefsKeys::kBoardSize, "", boardSize, 1},
        {PrefsKeys::kBoardSize, "4294967296", boardSize, 1},
        {PrefsKeys::kRule, "7", [](const GameInfo& g) { return num(g.CurrentRule()); }, 7},
        {PrefsKeys::kPlayAs, "-3", [](const GameInfo& g) { return num(g.CurrentPlayAsType()); },
         -3},
        {PrefsKeys::kBestTimeHard, "61000", [](const GameInfo& g) { return g.BestTimeHard(); },
         61000},
    };
    for (const auto& c : cases) {
        prefs.deleteAll();
        prefs.setString(c.key, c.text);
        GameInfo info;
        info.LoadData();
        EXPECT_EQ(c.read(info), c.expected) << c.key << " = \"" << c.text << "\"";
    }
}

TEST_F(GameInfoTest, KeysStoredAsEngineIntegersReadAsTheirDefaults) {
    // An integer entry is not read as text: the board size, for one, comes back as 1 and not as 5.
    for (const char* key : PrefsKeys::GameInfoKeys) prefs.setInt(key, 5);
    GameInfo info;
    info.LoadData();
    EXPECT_EQ(stored(info), kFirstRun);
}

TEST_F(GameInfoTest, SaveDataWritesEveryStoredPropertyAsTextAndNothingElse) {
    GameInfo info;
    // The mode has no key, so setting it must leave no trace in the store.
    info.CurrentMode(GameModeType::EXPERT);
    info.SkinId(-4);
    info.SaveData();
    std::vector<std::string> expected(PrefsKeys::GameInfoKeys.begin(),
                                      PrefsKeys::GameInfoKeys.end());
    // keys() is compared in sorted order, while GameInfoKeys has an order of its own.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(prefs.keys(), expected);
    for (const char* key : PrefsKeys::GameInfoKeys) {
        EXPECT_TRUE(prefs.hasString(key)) << key;
        EXPECT_FALSE(prefs.hasInt(key)) << key;
    }
    EXPECT_EQ(prefs.getString(PrefsKeys::kSkinId), "-4");
    // Properties nobody set are written too, with their defaults.
    EXPECT_EQ(prefs.getString(PrefsKeys::kSkinOpponent), "1");
    EXPECT_EQ(prefs.getString(PrefsKeys::kBestTimeExpert), "2147483647");
}

TEST_F(GameInfoTest, PropertiesChangeMemoryOnly) {
    GameInfo info;
    info.SkinBoard(3);
    info.BestTimeEasy(1000);
    info.CurrentRule(GameRuleType::Custom);
    EXPECT_TRUE(prefs.keys().empty());
    EXPECT_EQ(info.SkinBoard(), 3);
}

TEST_F(GameInfoTest, SavedDataLoadsBackAfterARestart) {
    TempAssets folder;
    // Puts a store backed by a folder in place, so that the values have to pass through a file.
    world.setPrefs(std::make_unique<platform::PreferenceStore>(folder.root().string()));
    GameInfo info;
    info.CurrentPlayAsType(PlayAsType::Black);
    info.CurrentBoardSize(GameBoardSizeType::Size10x10);
    info.CurrentRule(GameRuleType::AmericanStandard);
    info.CurrentCaptureType(GameCaptureType::NotMandatory);
    info.CurrentKingType(GameKingType::FlyingKingButStop);
    info.SkinId(2);
    info.ShowHint(0);
    info.KingPriority(0);
    info.SkinBoard(3);
    info.SkinPlayer(4);
    info.SkinOpponent(5);
    info.BestTimeEasy(11000);
    info.BestTimeMedium(22000);
    info.BestTimeHard(33000);
    // A negative best time is kept as it is, like other numbers that fit.
    info.BestTimeExpert(-1);
    info.SaveData();
    // Another process starting now, while this one still runs, finds the saved values.
    platform::World later;
    // The test makes no save call on the first store, so SaveData itself must have brought the
    // values to the file.
    later.setPrefs(std::make_unique<platform::PreferenceStore>(folder.root().string()));
    GameInfo loaded;
    loaded.LoadData();
    EXPECT_EQ(stored(loaded), stored(info));
    // The literal numbers pin the enum values as well: Black is 1, Size10x10 is 2 and
    // AmericanStandard is 0. Renumbering an enum would pass the comparison above, yet give records
    // already stored another meaning.
    EXPECT_EQ(stored(loaded), (std::vector<std::int32_t>{1, 2, 0, 2, 2, 2, 0, 0, 3, 4, 5, 11000,
                                                         22000, 33000, -1}));
}

}  // namespace
