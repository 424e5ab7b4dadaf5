/*
 * Checks reading and writing 32-bit integers kept as decimal text in a preference store. The
 * fixture's world supplies the store, so a text put there directly through prefs is what the calls
 * without a store argument read back, and what those calls write can be inspected the same way.
 * Reading turns a missing, wrongly typed or malformed entry into the caller's default, while the
 * parser underneath also reports the reason. Writing changes the store in memory, and a separate
 * save puts it on disk. The last test passes a store explicitly and creates no world.
 */
#include "persistence/TextPrefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempAssets.h"

namespace {

// The reference is bound once, to the store the world has at construction. A test that installs
// another store with setPrefs has to go through TextPrefs afterwards, not through prefs.
class TextPrefsTest : public ::testing::Test {
protected:
    platform::World world;
    platform::PreferenceStore& prefs = world.prefs();
};

struct ParseCase {
    std::string text;
    std::int32_t expected;  // kDefault: the caller's default
};

// None of the accepted texts below spells -99, so getting it back can only mean the fallback was
// taken.
constexpr std::int32_t kDefault = -99;

TEST_F(TextPrefsTest, ParsesDecimalTextOrFallsBackToTheDefault) {
    // The range rows sit on both sides of the limits: 2147483647 is taken and 2147483648 refused.
    // 4294967296 is 2 to the power 32 and would wrap to 0 if the overflow went unnoticed. The last
    // row gives its length, because a plain literal would end at the zero byte and parse as 12.
    const ParseCase cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\t\n\v\f\r7\r\n", 7},
        {"+5", 5},
        {"-0", 0},
        {"+0", 0},
        {"-17", -17},
        {"0007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"000000000002147483647", 2147483647},
        {"2147483648", kDefault},
        {"-2147483649", kDefault},
        {"4294967296", kDefault},
        {"99999999999999999999999", kDefault},
        {"1e3", kDefault},
        {"", kDefault},
        {"   ", kDefault},
        {"+", kDefault},
        {"-", kDefault},
        {"--1", kDefault},
        {"+-1", kDefault},
        {"- 1", kDefault},
        {"1 2", kDefault},
        {"12abc", kDefault},
        {"0x10", kDefault},
        {"1.0", kDefault},
        {"1,000", kDefault},
        {"\xD9\xA1\xD9\xA2", kDefault},  // digits of another script
        {std::string("12\0", 3), kDefault},
    };
    for (const auto& c : cases) {
        prefs.setString("k", c.text);
        EXPECT_EQ(TextPrefs::GetInt("k", kDefault), c.expected) << "text \"" << c.text << "\"";
    }
}

TEST_F(TextPrefsTest, AKeyHoldingNoStringReadsAsTheDefault) {
    EXPECT_EQ(TextPrefs::GetInt("absent", 3), 3);
    prefs.setInt("int", 5);
    // The entry is a number, yet only string entries are read, so 5 is not found and the default 3
    // comes back.
    EXPECT_EQ(TextPrefs::GetInt("int", 3), 3);
    prefs.setFloat("float", 5.0f);
    EXPECT_EQ(TextPrefs::GetInt("float", 3), 3);
}

TEST_F(TextPrefsTest, SetIntStoresDecimalTextAsAString) {
    for (std::int32_t value : {0, 42, -42, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()}) {
        TextPrefs::SetInt("k", value);
        EXPECT_FALSE(prefs.hasInt("k"));
        EXPECT_EQ(prefs.getString("k"), std::to_string(value));
        EXPECT_EQ(TextPrefs::GetInt("k", kDefault), value);
    }
}

TEST_F(TextPrefsTest, SaveWritesToTheDisk) {
    TempAssets folder;
    world.setPrefs(std::make_unique<platform::PreferenceStore>(folder.root().string()));
    TextPrefs::SetInt("k", 8);
    // A new store opened on the same folder sees what is on disk, not what the world's store holds
    // in memory. The key is therefore missing here and present after Save.
    EXPECT_FALSE(platform::PreferenceStore(folder.root().string()).hasKey("k"));
    TextPrefs::Save();
    EXPECT_EQ(platform::PreferenceStore(folder.root().string()).getString("k"), "8");
}

TEST(TextPrefsParse, ARefusedTextSaysWhy) {
    // Messages quote the text untrimmed, and positions count from 0 in that same text: in " 1 2"
    // the leading space is 0, the digit is 1 and the offending space is 2.
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\" holds no digits"},
        {" - ", "\" - \" holds no digits"},
        {"12abc", "\"12abc\" is not a decimal number: 'a' at 2"},
        {" 1 2", "\" 1 2\" is not a decimal number: ' ' at 2"},
        {"2147483648", "\"2147483648\" is outside the 32-bit range"},
        {"99999999999999999999999", "\"99999999999999999999999\" is outside the 32-bit range"},
        // A non-digit decides, however large the number before it.
        {"99999999999x", "\"99999999999x\" is not a decimal number: 'x' at 11"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = TextPrefs::Parse(text);
        // Must be an ASSERT: error() on the next line is meaningful only if parsing failed.
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error().message, message);
    }
    EXPECT_EQ(TextPrefs::Parse(" -2147483648 ").value(), std::numeric_limits<std::int32_t>::min());
}

// The forms that take a store need no world: the settings record can be read and written
// from any store the caller holds.
TEST(TextPrefsStore, TheStoreFormsUseTheGivenStore) {
    platform::PreferenceStore store;
    TextPrefs::SetInt(store, "k", -12);
    EXPECT_EQ(store.getString("k"), "-12");
    EXPECT_EQ(TextPrefs::GetInt(store, "k", 5), -12);
    EXPECT_EQ(TextPrefs::GetInt(store, "absent", 5), 5);
    store.setString("k", "twelve");
    EXPECT_EQ(TextPrefs::GetInt(store, "k", 5), 5);
}

}  // namespace
