#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// The labels of the game options, index -> label, as the settings screen lists them, and
// the way back from a shown label to its index. Indices equal the option enumerations'
// values. One instance, made on first use; frame thread only.
class DataConst {
public:
    // An option table: index -> label, listed in ascending index.
    using Values = std::map<std::int32_t, std::string>;

    // The single instance, made and filled on the first call.
    static DataConst& Instance();

    // Empty tables; InitData fills them.
    DataConst() = default;
    // Adds the labels of every table.
    void InitData();

    // The index of label `value` in each table; 0 when no label matches exactly.
    std::int32_t getPlayasIndex(const std::string& value) const {
        return KeyByValue(playasValues, value);
    }
    std::int32_t getBoardSizeIndex(const std::string& value) const {
        return KeyByValue(boardSizeValues, value);
    }
    std::int32_t getCaptureIndex(const std::string& value) const {
        return KeyByValue(captureValues, value);
    }
    std::int32_t getRuleIndex(const std::string& value) const {
        return KeyByValue(ruleValues, value);
    }
    std::int32_t getKingIndex(const std::string& value) const {
        return KeyByValue(kingValues, value);
    }

    // The tables, to list their labels; a setter replaces a whole table.
    const Values& PlayasValues() const { return playasValues; }
    void PlayasValues(Values value) { playasValues = std::move(value); }
    const Values& BoardSizeValues() const { return boardSizeValues; }
    void BoardSizeValues(Values value) { boardSizeValues = std::move(value); }
    const Values& CaptureValues() const { return captureValues; }
    void CaptureValues(Values value) { captureValues = std::move(value); }
    const Values& RuleValues() const { return ruleValues; }
    void RuleValues(Values value) { ruleValues = std::move(value); }
    const Values& KingValues() const { return kingValues; }
    void KingValues(Values value) { kingValues = std::move(value); }

    // The index of the first entry, in table order, whose label equals `val` exactly
    // (case-sensitive); 0 when there is none.
    static std::int32_t KeyByValue(const Values& dict, const std::string& val);

private:
    static std::unique_ptr<DataConst> instance;

    Values playasValues;
    Values boardSizeValues;
    Values captureValues;
    Values ruleValues;
    Values kingValues;
};
