// Rule lists as text: "none" turns every flag off and stands alone; any other list names
// the flags that are on.

#include <gtest/gtest.h>

#include <string>

#include "rules/BoardText.h"
#include "rules/RuleSet.h"

using namespace Assets::Script;

namespace {

TEST(RuleList, NoneAloneTurnsEveryFlagOff) {
    const auto parsed = BoardText::ParseRules("none");
    ASSERT_TRUE(parsed) << parsed.error().message;
    const RuleSet& r = *parsed;
    EXPECT_FALSE(r.captureBackward);
    EXPECT_FALSE(r.flyingKing);
    EXPECT_FALSE(r.flyingKingStopAfterCapture);
    EXPECT_FALSE(r.kingCapturePriority);
    EXPECT_FALSE(r.captureMandatory);
    EXPECT_FALSE(r.captureMandatoryMaxMen);
}

// Wherever "none" stands among other words, and whatever those words are, the list is
// refused for the "none".
TEST(RuleList, NoneAmongOtherWordsIsRefusedForItself) {
    const char* lists[] = {
        "none,flyingKing", "captureMandatory,none", "captureBackward,none,flyingKing",
        "none,none",       "flyingQueen,none",      ",none",
    };
    for (const char* list : lists) {
        const auto parsed = BoardText::ParseRules(list);
        EXPECT_FALSE(parsed) << list;
        EXPECT_EQ(parsed.error().message, "'none' stands alone and cannot be combined with flags")
            << list;
    }
}

TEST(RuleList, AnUnknownWordIsNamed) {
    struct Case {
        const char* list;
        std::string word;
    };
    const Case cases[] = {
        {"captureMandatory,flyingQueen", "flyingQueen"},
        {"None", "None"},
        {"", ""},
        {"flyingKing,,captureMandatory", ""},
    };
    for (const Case& c : cases) {
        const auto parsed = BoardText::ParseRules(c.list);
        EXPECT_FALSE(parsed) << c.list;
        EXPECT_EQ(parsed.error().message, "unknown rule flag '" + c.word + "'") << c.list;
    }
}

}  // namespace
