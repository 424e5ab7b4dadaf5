/*
 * Checks the tables that pair option labels with small indexes, and the lookups that lead from a
 * label back to its index. The tests use the shared object from Instance() and a fresh one that
 * holds nothing until InitData has run. A lookup has no failure result: an unknown label gives 0,
 * which is also the index of a table's first label.
 */
#include "persistence/DataConst.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Returns the labels in table order and, on the way, expects the indexes to run 0, 1, 2 without a
// gap, so comparing the result with a plain list also pins each label's index. A failed
// expectation here does not stop the walk.
std::vector<std::string> labels(const DataConst::Values& values) {
    std::vector<std::string> out;
    std::int32_t position = 0;
    for (const auto& [index, label] : values) {
        EXPECT_EQ(index, position++) << label;
        out.push_back(label);
    }
    return out;
}

TEST(DataConstTest, InstanceIsOneFilledObject) {
    DataConst& d = DataConst::Instance();
    EXPECT_EQ(&d, &DataConst::Instance());
    EXPECT_EQ(labels(d.PlayasValues()), (std::vector<std::string>{"First", "Second"}));
    EXPECT_EQ(labels(d.BoardSizeValues()), (std::vector<std::string>{"6x6", "8x8", "10x10"}));
    EXPECT_EQ(labels(d.CaptureValues()),
              (std::vector<std::string>{"Mandatory", "Mandatory Choose Any", "Not Mandatory"}));
    EXPECT_EQ(labels(d.RuleValues()),
              (std::vector<std::string>{"American Standard", "International", "Custom Rules"}));
    EXPECT_EQ(labels(d.KingValues()),
              (std::vector<std::string>{"No Flying", "Flying", "Flying but stop after capture"}));
}

TEST(DataConstTest, ALabelMapsBackToItsIndexAndAnythingElseToZero) {
    const DataConst& d = DataConst::Instance();
    struct Case {
        std::int32_t (DataConst::*lookup)(const std::string&) const;
        const char* label;
        std::int32_t expected;
    };
    // Matching is exact: changed case, a leading space or a mere prefix gives 0. For "Mandatory"
    // the 0 is a real hit, for "Mandatory Choose" it is a miss.
    const Case cases[] = {
        {&DataConst::getPlayasIndex, "Second", 1},
        {&DataConst::getPlayasIndex, "second", 0},
        {&DataConst::getBoardSizeIndex, "10x10", 2},
        {&DataConst::getBoardSizeIndex, "8x8", 1},
        {&DataConst::getBoardSizeIndex, "8X8", 0},
        {&DataConst::getBoardSizeIndex, "", 0},
        {&DataConst::getBoardSizeIndex, " 8x8", 0},
        {&DataConst::getCaptureIndex, "Mandatory", 0},
        {&DataConst::getCaptureIndex, "Mandatory Choose Any", 1},
        {&DataConst::getCaptureIndex, "Not Mandatory", 2},
        {&DataConst::getCaptureIndex, "Mandatory Choose", 0},
        {&DataConst::getRuleIndex, "Custom Rules", 2},
        {&DataConst::getRuleIndex, "International", 1},
        {&DataConst::getRuleIndex, "Custom", 0},
        {&DataConst::getKingIndex, "Flying but stop after capture", 2},
        {&DataConst::getKingIndex, "Flying", 1},
        {&DataConst::getKingIndex, "flying", 0},
        // Labels of one table mean nothing in another.
        {&DataConst::getKingIndex, "Custom Rules", 0},
    };
    for (const auto& c : cases) EXPECT_EQ((d.*c.lookup)(c.label), c.expected) << c.label;
}

TEST(DataConstTest, ANewObjectIsEmptyUntilInitData) {
    DataConst d;
    EXPECT_TRUE(d.RuleValues().empty());
    EXPECT_EQ(d.getRuleIndex("Custom Rules"), 0);
    d.InitData();
    EXPECT_EQ(d.getRuleIndex("Custom Rules"), 2);
}

TEST(DataConstTest, KeyByValueWalksTheTableInIndexOrder) {
    // 9 and 4 share a label and 9 is listed first, so 4 comes back only if the walk goes by index
    // and not by insertion.
    const DataConst::Values values{{9, "same"}, {4, "same"}, {7, "other"}};
    EXPECT_EQ(DataConst::KeyByValue(values, "same"), 4);
    EXPECT_EQ(DataConst::KeyByValue(values, "other"), 7);
    EXPECT_EQ(DataConst::KeyByValue(values, "none"), 0);
}

}  // namespace
