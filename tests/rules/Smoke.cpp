/*
 * Checks the English starting position's turn counts at depths one and six.
 */
#include <gtest/gtest.h>

#include "rules/CheckersLogic.h"
#include "rules/Perft.h"

using namespace Assets::Script;

TEST(Smoke, EnglishPerft) {
    // Flags go by position; only the fifth, captureMandatory, is on.
    RuleSet r{false, false, false, false, true, false};
    CheckersLogic l(8, r);
    EXPECT_EQ(Perft(l, Role::Black, 1), 7u);
    EXPECT_EQ(Perft(l, Role::Black, 6), 36768u);
}
