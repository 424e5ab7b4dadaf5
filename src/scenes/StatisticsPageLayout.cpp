/*
 * Builds the statistics page as a hidden tree of objects and hands its labels to a StatisticsPage
 * component, which fills them in later. The tables are laid out from the top down by one running
 * height `y`, measured from the panel's lower edge, so moving one block moves the tables' rows
 * below it. Both tables go through kStatisticsLevels in order, so entry i of the page's `games`
 * and `stages` belongs to level i. The buttons call the page's methods, and the reset question is
 * added last, over everything else.
 */
#include "scenes/StatisticsPageLayout.h"

#include <iterator>
#include <string>

#include "base/Translation.h"
#include "persistence/GameStatistics.h"
#include "platform/core/Colour.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "scenes/SceneLayout.h"
#include "scenes/SettingsPageLook.h"
#include "screens/StatisticsPage.h"

using namespace platform;
using namespace SettingsPageLook;
using checkers::trMark;
using checkers::trMarkIn;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

// The table's margins and rows inside the panel.
constexpr float kLeft = 36;
constexpr float kRight = kPanel.x - 34;
// A step of 86 with rows 80 high leaves 6 units between neighbouring bands.
constexpr float kRowStep = 86;
constexpr float kRowHeight = 80;
constexpr int kCellSize = 38;
constexpr int kHeadingSize = 28;

// A column: its heading (a word of its own in other languages: "Done" is the stages done,
// not a button, hence the context) and the right edge its numbers stand against.
struct Column {
    // The text inside also serves as part of the object names; the heading is shown through the
    // whole MarkedText.
    checkers::MarkedText heading;
    float right;
};
// The games table: the name, then the counts.
constexpr float kGamesNameWidth = 250;
// The order is fixed by build(): each entry is paired by position with a field of GamesRow, and
// entry 5 marks where the streak heading starts. The right edges must increase, because each
// heading's width is the distance from the edge before it.
constexpr Column kGamesColumns[] = {
    {trMarkIn("statistics column", "Played"), 388},  {trMarkIn("statistics column", "Won"), 478},
    {trMarkIn("statistics column", "Lost"), 568},    {trMarkIn("statistics column", "Drawn"), 678},
    {trMarkIn("statistics column", "Best"), 818},    {trMarkIn("statistics column", "Now"), 900},
    {trMarkIn("statistics column", "Most"), kRight},
};
// Wider than some of the columns: the "Won" cell runs from 348 to 478 while "Played" ends at 388.
// Right alignment keeps the numbers apart as long as they are short.
constexpr float kGamesColumnWidth = 130;
// The stages table.
constexpr Column kStagesColumns[] = {{trMarkIn("statistics column", "Done"), 640},
                                     {trMarkIn("statistics column", "Stars"), kRight}};
constexpr float kStagesColumnWidth = 300;

// A cell of a table: right-aligned against `right`, at height `y`.
UiLabel* cell(SceneObject* parent, const std::string& name, float right, float width, float y,
              int size, Colour colour) {
    // element() takes the centre, so the right edge is turned into one: right 388 and width 130
    // give a centre of 323 and a box from 258 to 388.
    return label(element(name, parent, {right - width / 2, y}, {width, kRowHeight}), "", size,
                 colour, TextAlign::Right);
}

// The caption's box is 20 units narrower and 14 lower than the button, and its centre sits 4 units
// above the button's middle.
UiButton* button(World& world, SceneObject* parent, const char* name, Vec2 centre, Vec2 size,
                 const char* picture, const char* caption) {
    SceneObject* o = element(name, parent, centre, size);
    o->addComponent<UiImage>()->setPicture(world.resources().loadPicture(picture));
    label(element(std::string(name) + " Caption", o, {size.x / 2, size.y / 2 + 4},
                  {size.x - 20, size.y - 14}),
          caption, 44, kWhite);
    return o->addComponent<UiButton>();
}

// Connects a click to a method of the page. The Handle is resolved at click time, so nothing is
// called once the page no longer exists.
template <typename Method>
void bind(UiButton* b, StatisticsPage* page, Method method) {
    const Handle<StatisticsPage> self(page);
    b->onClick().addLayoutListener([self, method] {
        if (StatisticsPage* p = self.get()) (p->*method)();
    });
}

// The reset question over the page: its own backdrop and a panel with the question and
// the two answers.
SceneObject* buildQuestion(World& world, SceneObject* middle, StatisticsPage* page) {
    // The question hangs on the 1080 by 1920 middle, which is why its panel is centred at 540,
    // 960. Its backdrop takes the pointer, keeping the page's own buttons out of reach while the
    // question is open.
    SceneObject* root = stretched(StatisticsPageLayout::kQuestion, middle);
    image(world, stretched("Question Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    constexpr Vec2 kBox{900, 640};
    SceneObject* box = element("Question Panel", root, {540, 960}, kBox);
    image(world, box, nullptr, {0.14f, 0.19f, 0.30f, 1})->setCatchesPointer(true);
    label(element("Question Title", box, {kBox.x / 2, 540}, {800, 100}),
          StatisticsPage::kResetTitle, 60, kTitle);
    UiLabel* text = label(element("Question Text", box, {kBox.x / 2, 360}, {800, 220}),
                          StatisticsPage::kResetQuestion, 38, kText);
    text->setWraps(true);
    // The answers are centred at 245 and 655 and are 360 wide, so they span 65 to 425 and 475 to
    // 835, with 50 units between them.
    bind(button(world, box, StatisticsPageLayout::kConfirm, {kBox.x / 2 - 205, 110}, {360, 120},
                "UI/Button_Red", trMark("Reset")),
         page, &StatisticsPage::confirmReset);
    // Cancel calls the same close() as the page's Close button, so a change to that method affects
    // both the question and the page.
    bind(button(world, box, StatisticsPageLayout::kCancel, {kBox.x / 2 + 205, 110}, {360, 120},
                "UI/Button_Green", trMark("Cancel")),
         page, &StatisticsPage::close);
    root->setActive(false);
    return root;
}

}  // namespace

// Returns the page with its root inactive; the labels for counts and the note are still empty, so
// the page has to fill them before they show anything.
StatisticsPage* StatisticsPageLayout::build(World& world, SceneObject* parent, GameInfo& info) {
    SceneObject* root = stretched(kStatisticsPage, parent);
    auto* page = root->addComponent<StatisticsPage>();
    page->root = root;
    page->info = &info;

    // This backdrop is stretched over the root rather than the fixed-size middle, so it also
    // covers the margins of a canvas of another shape.
    image(world, stretched("Statistics Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    // Everything hangs on the canvas's middle, like the screen below.
    SceneObject* middle = SceneLayout::centred("Statistics Middle", root, {0, 0}, {1080, 1920});
    SceneObject* panel = element("Statistics Panel", middle, {540, 960}, kPanel);
    image(world, panel, nullptr, kPanelColour)->setCatchesPointer(true);
    image(world, element("Statistics Title Band", panel, {kPanel.x / 2, 1795}, {kPanel.x, 130}),
          nullptr, kBand);
    label(element("Statistics Title", panel, {kPanel.x / 2, 1795}, {900, 120}),
          trMark("Statistics"), 80, kTitle);

    // The games table: a heading, the headings of the columns (the two streaks under one of
    // their own), then a row per level, every other one on a band.
    float y = 1670;
    label(element("Games Heading", panel, {kLeft + 300, y}, {600, 70}), trMark("Games"), 46,
          kAccent, TextAlign::Left);
    // The left end is 900 - 90 = 810, so the shared heading spans the "Now" and "Most" columns.
    // The extra 20 units of width reach 10 past either side.
    const float streaksLeft = kGamesColumns[5].right - 90;
    label(element("Streak Heading", panel, {(streaksLeft + kRight) / 2, y - 55},
                  {kRight - streaksLeft + 20, 50}),
          trMark("Wins in a row"), 26, kSoftText, TextAlign::Right);
    y -= 105;
    // A heading keeps to its own column, between its right edge and its neighbour's, so a
    // long word of another language shrinks or wraps there rather than run into the next.
    float left = kLeft + kGamesNameWidth;
    // `left` carries the previous column's right edge. "Played" gets 388 - 286 - 6 = 96 units and
    // "Won" gets 478 - 388 - 6 = 84, the 6 being the gap between neighbours.
    for (const Column& c : kGamesColumns) {
        UiLabel* heading = cell(panel, std::string("Games Column ") + c.heading.text, c.right,
                                c.right - left - 6, y, kHeadingSize, kSoftText);
        // The cell is created empty and takes the whole MarkedText here, since its text alone
        // would not carry the "statistics column" context.
        heading->setMessage(c.heading);
        heading->setWraps(true);
        left = c.right;
    }
    // From 1670 the column headings went down to 1565, and this step puts the first row's centre
    // at 1479.
    y -= kRowStep;
    for (std::size_t i = 0; i < std::size(kStatisticsLevels); ++i, y -= kRowStep) {
        const std::string name = "Games Row " + std::to_string(i);
        // In this table the row object carries just the band; the cells are children of the panel,
        // made after it, and use panel coordinates.
        SceneObject* row = element(name, panel, {kPanel.x / 2, y}, {kPanel.x - 40, kRowHeight});
        if (i % 2 == 0) image(world, row, nullptr, kBand);
        StatisticsPage::GamesRow g;
        g.caption = label(element(name + " Name", panel, {kLeft + kGamesNameWidth / 2, y},
                                  {kGamesNameWidth, kRowHeight}),
                          kStatisticsLevels[i].caption, kCellSize - 2, kText, TextAlign::Left);
        // Must list the fields in the order of kGamesColumns. The loop below runs to the number of
        // columns, so a column added without a field here would read past the end of this array.
        platform::Handle<UiLabel>* cells[] = {&g.played, &g.won,    &g.lost,   &g.drawn,
                                              &g.best,   &g.streak, &g.longest};
        for (std::size_t k = 0; k < std::size(kGamesColumns); ++k)
            *cells[k] = cell(panel, name + " " + kGamesColumns[k].heading.text,
                             kGamesColumns[k].right, kGamesColumnWidth, y, kCellSize, kWhite);
        // `cells` points into the local `g`, so the row is moved into the page only after all its
        // labels are set.
        page->games.push_back(std::move(g));
    }

    // The stages table, for the levels that have stages (the others' rows stay hidden).
    y -= 40;
    label(element("Stages Heading", panel, {kLeft + 300, y}, {600, 70}), trMark("Stages"), 46,
          kAccent, TextAlign::Left);
    y -= 70;
    for (const Column& c : kStagesColumns)
        cell(panel, std::string("Stages Column ") + c.heading.text, c.right, kStagesColumnWidth, y,
             kHeadingSize, kSoftText)
            ->setMessage(c.heading);
    y -= kRowStep;
    for (std::size_t i = 0; i < std::size(kStatisticsLevels); ++i) {
        const std::string name = "Stages Row " + std::to_string(i);
        // Here the labels are children of the row, unlike in the games table, so hiding the row
        // hides its band, caption and numbers together.
        SceneObject* row = element(name, panel, {kPanel.x / 2, y}, {kPanel.x - 40, kRowHeight});
        if (i % 2 == 0) image(world, stretched(name + " Band", row), nullptr, kBand);
        StatisticsPage::StagesRow s;
        s.row = row;
        // The row starts 20 units into the panel.
        s.caption =
            label(element(name + " Name", row, {kLeft - 20 + kGamesNameWidth / 2, kRowHeight / 2},
                          {kGamesNameWidth, kRowHeight}),
                  kStatisticsLevels[i].caption, kCellSize - 2, kText, TextAlign::Left);
        // Right edges are given in panel units, so the row's own offset is taken off: 640 becomes
        // 620 inside the row.
        s.done = cell(row, name + " Done", kStagesColumns[0].right - 20, kStagesColumnWidth,
                      kRowHeight / 2, kCellSize, kWhite);
        s.stars = cell(row, name + " Stars", kStagesColumns[1].right - 20, kStagesColumnWidth,
                       kRowHeight / 2, kCellSize, kWhite);
        page->stages.push_back(std::move(s));
        // The two-player row is built too, which keeps the indices in step with the levels, but it
        // takes up no height: the next row, if there is one, is placed at the same `y`.
        if (kStatisticsLevels[i].mode != GameModeType::TWOPLAYER) y -= kRowStep;
    }

    // The note and the buttons below have fixed heights and do not follow `y`. The note's box
    // reaches up to 305, so added levels or larger steps could run the stages table into it.
    UiLabel* note =
        label(element("Statistics Note", panel, {kPanel.x / 2, 250}, {kPanel.x - 80, 110}), "", 32,
              kSoftText, TextAlign::Left);
    note->setWraps(true);
    page->note = note;

    bind(button(world, panel, kReset, {kPanel.x / 2 - 230, 92}, {400, 110}, "UI/Button_Red",
                "Reset"),
         page, &StatisticsPage::askReset);
    bind(button(world, panel, kClose, {kPanel.x / 2 + 230, 92}, {400, 110}, "UI/Button_Green",
                "Close"),
         page, &StatisticsPage::close);

    // Built after the panel's content so that it lies on top of it. It is inactive in its own
    // right, so activating the root shows the page without the question.
    page->question = buildQuestion(world, middle, page);
    root->setActive(false);
    return page;
}
