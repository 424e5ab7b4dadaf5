#pragma once

// Shared helpers of the computer-opponent tests: turns as text, and a fixture that puts the
// process-wide agent settings back after each test. Positions in row notation come from
// TestSupport::Game.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/MinimaxAgents.h"
#include "rules/BoardText.h"
#include "rules/CheckersLogic.h"
#include "rules/CheckersMove.h"
#include "rules/Role.h"
#include "support/RulesText.h"

namespace ai_testing {

using Assets::Script::CheckersLogic;
using Assets::Script::MinimaxAgents;
using Assets::Script::Role;
using Assets::Script::SearchDepthLimit;
using Assets::Script::Turn;

inline std::string Text(const Turn& turn) {
    return Assets::Script::BoardText::FormatTurn(turn);
}

inline std::vector<std::string> LegalTexts(const CheckersLogic& logic, Role side) {
    std::vector<std::string> texts;
    for (const Turn& t : logic.GetLegalMoves(side)) texts.push_back(Text(t));
    return texts;
}

inline bool IsLegal(const CheckersLogic& logic, Role side, const Turn& turn) {
    const std::vector<Turn> legal = logic.GetLegalMoves(side);
    return std::find(legal.begin(), legal.end(), turn) != legal.end();
}

// Saves the shared depth limit and the clock hook of the random level before each test and
// restores them afterwards, so no test leaks its settings into the next one.
class AgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedDepth_ = SearchDepthLimit::shared()->load();
        savedSeconds_ = MinimaxAgents::secondsOfLocalTime;
    }
    void TearDown() override {
        SearchDepthLimit::shared()->store(savedDepth_);
        MinimaxAgents::secondsOfLocalTime = savedSeconds_;
    }

    // Makes the random level see `seconds` as the seconds field of the local time.
    static void FixSeconds(int seconds) {
        fixedSeconds_ = seconds;
        MinimaxAgents::secondsOfLocalTime = [] { return fixedSeconds_; };
    }

private:
    inline static int fixedSeconds_ = 0;
    int savedDepth_ = 0;
    int (*savedSeconds_)() = nullptr;
};

}  // namespace ai_testing
