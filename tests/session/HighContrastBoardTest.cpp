// The high-contrast board: the game's board picture while the switch is on and off.
#include <gtest/gtest.h>

#include <string>

#include "SessionFixture.h"
#include "session/HighContrastBoard.h"

namespace {

// The fixture's board skins are 100 + i wide; the high-contrast pictures 600 + the number
// of squares. The 10 x 10 one is missing from this asset folder.
class HighContrastBoardTest : public SessionFixture {
protected:
    HighContrastBoardTest() {
        for (const int n : {6, 8})
            assets.writePng(HighContrastBoard::picturePath(n) + ".png", 600 + n, 100);
    }
    int shownWidth() {
        const platform::ImageRenderer* board = screen().Board.get();
        return board != nullptr && board->picture() ? board->picture()->width : -1;
    }
};

TEST_F(HighContrastBoardTest, OnTheFlatSquaresOfTheBoardSizeStandInForEverySkin) {
    prefs().setInt(PrefsKeys::Board, 2);
    enter("EASY");
    ASSERT_EQ(shownWidth(), 102) << "off while the key is absent: the chosen skin";
    struct Row {
        int squares;
        int skin;
        int stored;  // the key's value; only 1 is on
        int expected;
    };
    const Row rows[] = {
        {8, 2, 1, 608},
        {8, 0, 1, 608},
        {6, 1, 1, 606},
        {6, 1, 0, 101},
        {8, 2, 0, 102},
        {8, 2, 2, 102},
        // No such picture: the skin stays rather than an empty board.
        {10, 1, 1, 101},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.squares) + " squares, key " + std::to_string(row.stored));
        manager().BoardSize = row.squares;
        prefs().setInt(PrefsKeys::highContrastBoard, row.stored);
        screen().setBoard(row.skin);
        EXPECT_EQ(shownWidth(), row.expected);
    }
}

TEST_F(HighContrastBoardTest, AGameStartedWithTheSwitchOnShowsItFromTheFirstFrame) {
    prefs().setInt(PrefsKeys::highContrastBoard, 1);
    enter("EASY");
    EXPECT_EQ(shownWidth(), 608);
    // Off again: the next board picture set is the skin.
    prefs().setInt(PrefsKeys::highContrastBoard, 0);
    screen().setBoard(0);
    EXPECT_EQ(shownWidth(), 100);
}

}  // namespace
