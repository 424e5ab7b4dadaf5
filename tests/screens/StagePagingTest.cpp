/*
 * Drives the stage screen's paging by swipes, page buttons and direct calls, and checks that they
 * lead to the same kind of result. Three panels show 25 pages, numbered 0 to 24: page1 in the
 * middle, page2 on the left and page3 on the right, and the same panels swap these roles after a
 * turn. A turn sets isMove, slides for half a second and then changes _currentPage, so the tests
 * run the clock for kTurnDone before they read the outcome. A request clicks even when no turn
 * follows, which is why clicks and pages are checked separately.
 */
#include <string>
#include <vector>

#include "StageScreenFixture.h"

namespace {

using StagePagingTest = StageScreenFixture;

// One swipe and what it leads to.
struct SwipeCase {
    const char* name;
    bool byTouch;
    int startPage;
    // Screen pixels moved: positive to the right.
    float moved;
    int endPage;
    // Clicks heard: a swipe past the threshold asks for a turn, which clicks even at an end.
    int clicks;
};

// The limit is exclusive: 50 pixels do nothing and 51 turn. Swipes to the right near the limit
// start on page 1, so that a page lies before them, and the last four rows try both ends.
const SwipeCase kSwipes[] = {
    {"touch left 50 does nothing", true, 0, -50, 0, 0},
    {"touch left 51 turns to the next page", true, 0, -51, 1, 1},
    {"touch right 50 does nothing", true, 1, 50, 1, 0},
    {"touch right 51 turns to the previous page", true, 1, 51, 0, 1},
    {"mouse left 50 does nothing", false, 0, -50, 0, 0},
    {"mouse left 51 turns to the next page", false, 0, -51, 1, 1},
    {"mouse right 50 does nothing", false, 1, 50, 1, 0},
    {"mouse right 51 turns to the previous page", false, 1, 51, 0, 1},
    {"touch right on the first page only clicks", true, 0, 200, 0, 1},
    {"touch left on the last page only clicks", true, 24, -200, 24, 1},
    {"mouse right on the first page only clicks", false, 0, 200, 0, 1},
    {"mouse left on the last page only clicks", false, 24, -200, 24, 1},
};

TEST_F(StagePagingTest, SwipesTurnPagesOnlyBeyondFiftyPixelsAndNeverPastAnEnd) {
    for (const SwipeCase& c : kSwipes) {
        SCOPED_TRACE(c.name);
        open();
        goToPage(c.startPage);
        // Taken after goToPage so that clicks made on the way to the start page are not counted.
        const int before = clicks();
        // From x 300 a move of -51 ends at 249 and one of 200 at 500.
        swipe(300, 300 + c.moved, c.byTouch);
        backend->run(kTurnDone);
        EXPECT_EQ(stage->_currentPage, c.endPage);
        // A refused turn must leave _nextPage on the current page as well, not one beyond the end.
        EXPECT_EQ(stage->_nextPage, c.endPage);
        EXPECT_FALSE(stage->isMove);
        EXPECT_EQ(stage->_pageTxt->text(), std::to_string(c.endPage + 1) + "/25");
        EXPECT_EQ(clicks() - before, c.clicks);
    }
}

// A page button pressed on screen and what it leads to.
struct ButtonCase {
    const char* name;
    bool next;
    int startPage;
    int endPage;
};

const ButtonCase kButtons[] = {
    {"next from the first page", true, 0, 1},
    {"previous on the first page stays", false, 0, 0},
    {"previous from the second page", false, 1, 0},
    {"next from the last but one page", true, 23, 24},
    {"next on the last page stays", true, 24, 24},
    {"previous from the last page", false, 24, 23},
};

TEST_F(StagePagingTest, ThePageButtonsTurnOnePageAndStopAtBothEnds) {
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.name);
        open();
        goToPage(c.startPage);
        const int before = clicks();
        tapOn(c.next ? stage->nextBtn->object() : stage->backBtn->object());
        backend->run(kTurnDone);
        EXPECT_EQ(stage->_currentPage, c.endPage);
        EXPECT_EQ(stage->_pageTxt->text(), std::to_string(c.endPage + 1) + "/25");
        // One click in each row, including the two where the page stays.
        EXPECT_EQ(clicks() - before, 1);
    }
}

TEST_F(StagePagingTest, EveryPageFromFirstToLastAndBackShowsItsTwelveStages) {
    open();
    for (int page = 0; page < 25; ++page) {
        SCOPED_TRACE(page);
        // Page 0 shows stages 1 to 12 and page 24 shows 289 to 300.
        EXPECT_EQ(numbersOn(*stage->page1), numbersFrom(page * 12 + 1, 12));
        // No turn is asked for on the last page, so the loop makes 24 turns in 25 rounds.
        if (page < 24) stage->OnNextStage();
        backend->run(kTurnDone);
    }
    EXPECT_EQ(stage->_pageTxt->text(), "25/25");
    // The last page's neighbour on the left holds page 24.
    EXPECT_EQ(numbersOn(*stage->page2), numbersFrom(23 * 12 + 1, 12));
    for (int page = 24; page > 0; --page) {
        stage->OnBackStage();
        backend->run(kTurnDone);
    }
    EXPECT_EQ(stage->_currentPage, 0);
    EXPECT_EQ(numbersOn(*stage->page1), numbersFrom(1, 12));
    EXPECT_EQ(numbersOn(*stage->page3), numbersFrom(13, 12));
}

// Presses that come while a page slides: the turn under way finishes, the extra press only
// clicks, so the page stays within 0 ... 24.
struct OverlapCase {
    const char* name;
    bool next;
    int startPage;
    int endPage;
};

// The rows near an end would reach 25 or -1 if the second press were taken as a turn; the middle
// one would reach 7.
const OverlapCase kOverlaps[] = {
    {"next twice towards the last page", true, 23, 24},
    {"previous twice towards the first page", false, 1, 0},
    {"next twice in the middle", true, 5, 6},
};

TEST_F(StagePagingTest, ASecondTurnDuringTheSlideNeverCarriesThePagePastAnEnd) {
    for (const OverlapCase& c : kOverlaps) {
        SCOPED_TRACE(c.name);
        open();
        goToPage(c.startPage);
        const int before = clicks();
        platform::SceneObject& button =
            c.next ? stage->nextBtn->object() : stage->backBtn->object();
        tapOn(button);
        // The case depends on the slide being under way: otherwise the second press would be an
        // ordinary turn.
        ASSERT_TRUE(stage->isMove);
        tapOn(button);
        // A swipe meanwhile is not even looked at.
        swipe(300, c.next ? 100 : 500, true);
        backend->run(kTurnDone);
        EXPECT_FALSE(stage->isMove);
        EXPECT_EQ(stage->_currentPage, c.endPage);
        EXPECT_EQ(stage->_nextPage, c.endPage);
        EXPECT_EQ(stage->_pageTxt->text(), std::to_string(c.endPage + 1) + "/25");
        // Two presses, two clicks: the swipe of 200 pixels adds none, though it is beyond the
        // limit.
        EXPECT_EQ(clicks() - before, 2);
        // And the screen still turns normally afterwards.
        c.next ? stage->OnBackStage() : stage->OnNextStage();
        backend->run(kTurnDone);
        EXPECT_EQ(stage->_currentPage, c.next ? c.endPage - 1 : c.endPage + 1);
    }
}

TEST_F(StagePagingTest, PanelsSlideHalfASecondAndSwapRolesAfterEachTurn) {
    open();
    // Raw pointers keep track of the panels themselves, since page1, page2 and page3 are handed
    // round at each turn.
    StagePage* middle = stage->page1.get();
    StagePage* left = stage->page2.get();
    StagePage* right = stage->page3.get();
    const float x1 = middle->transform().localPosition().x;
    const float x2 = left->transform().localPosition().x;
    const float x3 = right->transform().localPosition().x;
    ASSERT_LT(x2, x1);
    ASSERT_LT(x1, x3);

    stage->OnNextStage();
    // The waiting left panel goes round to the right at once.
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, x3);
    backend->run(0.25);
    EXPECT_TRUE(stage->isMove);
    // The page number changes when the slide ends, not when the turn is asked for.
    EXPECT_EQ(stage->_currentPage, 0);
    const float halfway = right->transform().localPosition().x;
    EXPECT_GT(halfway, x1);
    EXPECT_LT(halfway, x3);
    backend->run(0.3);
    EXPECT_FALSE(stage->isMove);
    // The roles rotate: the right panel becomes the middle, the middle the left, and the left one,
    // moved round at the start, the right.
    EXPECT_EQ(stage->page1.get(), right);
    EXPECT_EQ(stage->page2.get(), middle);
    EXPECT_EQ(stage->page3.get(), left);
    EXPECT_FLOAT_EQ(right->transform().localPosition().x, x1);
    EXPECT_FLOAT_EQ(middle->transform().localPosition().x, x2);
    // Frames pass before the numbers are read; by then the panel that went round has to show
    // stages 25 to 36, twelve past the middle one's.
    backend->stepFrames(2);
    EXPECT_EQ(numbersOn(*stage->page1), numbersFrom(13, 12));
    EXPECT_EQ(numbersOn(*stage->page2), numbersFrom(1, 12));
    EXPECT_EQ(numbersOn(*stage->page3), numbersFrom(25, 12));

    stage->OnBackStage();
    backend->run(kTurnDone);
    // Back again: the old left panel is the middle one, the others take the sides they
    // now stand on.
    EXPECT_EQ(stage->page1.get(), middle);
    EXPECT_EQ(stage->page2.get(), left);
    EXPECT_EQ(stage->page3.get(), right);
    EXPECT_FLOAT_EQ(middle->transform().localPosition().x, x1);
    EXPECT_FLOAT_EQ(right->transform().localPosition().x, x3);
    EXPECT_FLOAT_EQ(left->transform().localPosition().x, x2);
}

TEST_F(StagePagingTest, TwentyFiveDotsAndTheMarkerFollowThePage) {
    open();
    ASSERT_EQ(stage->listObj.size(), 25u);
    // dotEmpty gives the position of the first dot, and dot i stands i spacings along x from it,
    // so dot 7 is at first.x plus seven times kDotSpacing.
    const platform::Vec3 first = stage->dotEmpty->transform().localPosition();
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const platform::SceneObject& dot = *stage->listObj[static_cast<std::size_t>(i)];
        EXPECT_EQ(dot.parent(), stage->listBot.get());
        EXPECT_TRUE(dot.activeInHierarchy());
        EXPECT_FLOAT_EQ(dot.transform().localPosition().x,
                        first.x + StageController::kDotSpacing * static_cast<float>(i));
        EXPECT_FLOAT_EQ(dot.transform().localPosition().y, first.y);
    }
    // The marker is a new object, shown, drawn over the first dot.
    ASSERT_TRUE(stage->dotFull);
    EXPECT_TRUE(stage->dotFull->activeInHierarchy());
    EXPECT_EQ(stage->dotFull->parent(), stage->listBot.get());
    EXPECT_FLOAT_EQ(stage->dotFull->transform().localPosition().x, first.x);

    for (int page : {1, 2, 7}) {
        goToPage(page);
        EXPECT_FLOAT_EQ(
            stage->dotFull->transform().localPosition().x,
            stage->listObj[static_cast<std::size_t>(page)]->transform().localPosition().x);
    }
    // The page index is 7 and the text counts from 1.
    EXPECT_EQ(stage->_pageTxt->text(), "8/25");
}

}  // namespace
