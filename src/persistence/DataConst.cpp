/*
 * Fills and searches the option label tables. Instance creates the shared object and fills it
 * before handing it out, so the first caller already finds the labels in place.
 */
#include "persistence/DataConst.h"

#include "base/Translation.h"

std::unique_ptr<DataConst> DataConst::instance;

DataConst& DataConst::Instance() {
    if (!instance) {
        instance = std::make_unique<DataConst>();
        instance->InitData();
    }
    return *instance;
}

// emplace keeps an entry already present, so a second call adds missing indices but leaves
// replaced labels alone.
void DataConst::InitData() {
    playasValues.emplace(0, checkers::trMark("First"));
    playasValues.emplace(1, checkers::trMark("Second"));

    boardSizeValues.emplace(0, "6x6");
    boardSizeValues.emplace(1, "8x8");
    boardSizeValues.emplace(2, "10x10");

    captureValues.emplace(0, checkers::trMark("Mandatory"));
    captureValues.emplace(1, checkers::trMark("Mandatory Choose Any"));
    captureValues.emplace(2, checkers::trMark("Not Mandatory"));

    ruleValues.emplace(0, checkers::trMark("American Standard"));
    ruleValues.emplace(1, checkers::trMark("International"));
    ruleValues.emplace(2, checkers::trMark("Custom Rules"));

    kingValues.emplace(0, checkers::trMark("No Flying"));
    kingValues.emplace(1, checkers::trMark("Flying"));
    kingValues.emplace(2, checkers::trMark("Flying but stop after capture"));
}

std::int32_t DataConst::KeyByValue(const Values& dict, const std::string& val) {
    for (const auto& [index, label] : dict) {
        if (label == val) return index;
    }
    // 0 is also the first option's index, so a caller cannot tell a miss from a match there.
    return 0;
}
