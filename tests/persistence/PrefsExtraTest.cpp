/*
 * Checks how a yes/no preference is kept as an integer in a PreferenceStore: which stored values
 * read as true, what a write leaves in the store, and when that reaches the disk. GetBool and
 * SetBool are called in two forms, one handed a store and one that finds the prefs of the living
 * World by itself, so a World is built before the second form is used. The last test looks at the
 * disk by opening another store on the same folder.
 */
#include "persistence/PrefsExtra.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "persistence/PrefsKeys.h"
#include "platform/objects/World.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempAssets.h"

namespace {

using platform::PreferenceStore;

struct BoolCase {
    const char* stored;
    std::function<void(PreferenceStore&)> write;
    bool expected;
};

TEST(PrefsExtraTest, OnlyTheInteger1ReadsTrue) {
    const BoolCase cases[] = {
        {"absent", [](PreferenceStore&) {}, false},
        {"1", [](PreferenceStore& s) { s.setInt(PrefsKeys::CaptureBackward, 1); }, true},
        {"0", [](PreferenceStore& s) { s.setInt(PrefsKeys::CaptureBackward, 0); }, false},
        {"2", [](PreferenceStore& s) { s.setInt(PrefsKeys::CaptureBackward, 2); }, false},
        {"-1", [](PreferenceStore& s) { s.setInt(PrefsKeys::CaptureBackward, -1); }, false},
        {"the string 1", [](PreferenceStore& s) { s.setString(PrefsKeys::CaptureBackward, "1"); },
         false},
        {"the float 1", [](PreferenceStore& s) { s.setFloat(PrefsKeys::CaptureBackward, 1.0f); },
         false},
    };
    // Each case gets a new World and a new store, so a value written by one case cannot answer for
    // the next.
    for (const auto& c : cases) {
        platform::World world;
        c.write(world.prefs());
        EXPECT_EQ(PrefsExtra::GetBool(PrefsKeys::CaptureBackward), c.expected) << c.stored;
        // The same through a store of the caller's, with no world to find it.
        PreferenceStore own;
        c.write(own);
        EXPECT_EQ(PrefsExtra::GetBool(own, PrefsKeys::CaptureBackward), c.expected) << c.stored;
    }
    PreferenceStore own;
    PrefsExtra::SetBool(own, PrefsKeys::Continued, true);
    // The fallback of -1 is neither 1 nor 0, so a key that was not written fails here instead of
    // passing for false.
    EXPECT_EQ(own.getInt(PrefsKeys::Continued, -1), 1);
    PrefsExtra::SetBool(own, PrefsKeys::Continued, false);
    EXPECT_EQ(own.getInt(PrefsKeys::Continued, -1), 0);
}

TEST(PrefsExtraTest, SetBoolWritesTheIntegers1And0) {
    platform::World world;
    PrefsExtra::SetBool(PrefsKeys::Continued, true);
    EXPECT_TRUE(world.prefs().hasInt(PrefsKeys::Continued));
    EXPECT_EQ(world.prefs().getInt(PrefsKeys::Continued), 1);
    EXPECT_TRUE(PrefsExtra::GetBool(PrefsKeys::Continued));
    PrefsExtra::SetBool(PrefsKeys::Continued, false);
    EXPECT_TRUE(world.prefs().hasInt(PrefsKeys::Continued));
    EXPECT_EQ(world.prefs().getInt(PrefsKeys::Continued, -1), 0);
    EXPECT_FALSE(PrefsExtra::GetBool(PrefsKeys::Continued));
}

TEST(PrefsExtraTest, SetBoolLeavesTheSavingToTheStore) {
    TempAssets folder;
    {
        platform::World world;
        world.setPrefs(std::make_unique<PreferenceStore>(folder.root().string()));
        PrefsExtra::SetBool(PrefsKeys::Continued, true);
        // Another store opened on the folder sees what is on disk: no key yet, so SetBool has
        // changed memory alone.
        EXPECT_FALSE(PreferenceStore(folder.root().string()).hasKey(PrefsKeys::Continued));
    }
    // The World and its store ended with the block above, and by then the 1 had been saved.
    EXPECT_EQ(PreferenceStore(folder.root().string()).getInt(PrefsKeys::Continued), 1);
}

}  // namespace
