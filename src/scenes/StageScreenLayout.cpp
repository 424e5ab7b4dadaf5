#include "scenes/StageScreenLayout.h"

#include <array>
#include <string>

#include "base/Translation.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "scenes/SceneLayout.h"
#include "screens/StageController.h"
#include "screens/StageObjectBoard.h"
#include "screens/StagePage.h"
#include "screens/StageStarBoard.h"
#include "shell/GameController.h"
#include "shell/ScenceName.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::centred;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

constexpr Colour kTitle{0.98f, 0.95f, 0.86f, 1};
constexpr Colour kShadow{0.05f, 0.03f, 0.02f, 0.55f};
constexpr Colour kVeil{0.06f, 0.03f, 0.02f, 0.22f};
constexpr Colour kBand{0.04f, 0.03f, 0.05f, 0.42f};
constexpr Colour kPageText{1, 1, 1, 1};

// The layout is made for the reference canvas; everything hangs on its middle so a canvas
// of another shape keeps the screen centred.
constexpr Vec2 kContentSize{1080, 1920};
// Cards: three columns, four rows, twelve to a page.
constexpr Vec2 kCardSize{250, 286};
constexpr float kColumnStep = 320;
constexpr float kRowStep = 320;
constexpr int kColumns = 3;
constexpr int kCards = 12;
// Panels wait this far left and right of the middle, just past the screen's edges, so a
// turn slides the pages by as one strip.
constexpr float kPanelStep = 1200;
constexpr Vec2 kPagesCentre{0, -20};
// The bands behind the title and behind the dots and page buttons.
constexpr float kHeaderHeight = 330;
constexpr float kFooterHeight = 300;
constexpr Vec2 kPagesSize{1080, 1300};
// Dots along the bottom, then the page buttons around the page text.
constexpr float kDotsY = -720;
constexpr float kDotSize = 30;
constexpr float kNavY = -850;
constexpr float kNavButtonX = 270;
constexpr float kNavButtonSize = 140;

// A plain band across the whole width of the canvas, `height` high, on its top (or bottom)
// edge: it keeps the texts readable over every background.
SceneObject* band(World& world, SceneObject* root, const std::string& name, bool top,
                  float height) {
    SceneObject* o = SceneObject::create(name, root);
    auto* r = o->addComponent<UiRect>();
    const float edge = top ? 1.0f : 0.0f;
    r->setAnchorMin({0, edge});
    r->setAnchorMax({1, edge});
    r->setPivot({0.5f, edge});
    r->setSizeDelta({0, height});
    image(world, o, nullptr, kBand);
    return o;
}

// A label with a soft shadow under it (for texts that never change).
UiLabel* shadowedLabel(SceneObject* parent, const std::string& name, Vec2 offset, Vec2 size,
                       const std::string& text, int fontSize, Colour colour) {
    const float drop = static_cast<float>(fontSize) / 22.0f;
    label(centred(name + " Shadow", parent, {offset.x + drop, offset.y - drop}, size), text,
          fontSize, kShadow);
    return label(centred(name, parent, offset, size), text, fontSize, colour);
}

// A round button with an icon on it.
UiButton* roundButton(World& world, SceneObject* parent, const std::string& name, Vec2 offset,
                      float side, const char* picture, const char* icon) {
    SceneObject* o = centred(name, parent, offset, {side, side});
    image(world, o, picture);
    auto* button = o->addComponent<UiButton>();
    image(world, centred(name + " Icon", o, {0, 0}, {side * 0.52f, side * 0.52f}), icon);
    return button;
}

// A dot of the page row: the template's content, laid out on the row's middle.
void buildDot(SceneObject& dot, const char* picture) {
    auto* r = dot.addComponent<UiRect>();
    r->setSizeDelta({kDotSize, kDotSize});
    image(dot.world(), &dot, picture);
}

void registerDotTemplates(TemplateLibrary& templates) {
    if (!templates.has(Scenes::StageScreenLayout::kDotEmptyTemplate))
        templates.registerTemplate(Scenes::StageScreenLayout::kDotEmptyTemplate,
                                   [](SceneObject& o) { buildDot(o, "UI/Dot_Empty"); });
    if (!templates.has(Scenes::StageScreenLayout::kDotFullTemplate))
        templates.registerTemplate(Scenes::StageScreenLayout::kDotFullTemplate,
                                   [](SceneObject& o) { buildDot(o, "UI/Dot_Full"); });
}

// One star of a card: the outline, and the filled star over it (hidden until earned).
StageStarBoard* buildStar(World& world, SceneObject* card, int index, Vec2 offset) {
    SceneObject* o = centred("Star " + std::to_string(index + 1), card, offset, {58, 58});
    auto* star = o->addComponent<StageStarBoard>();
    SceneObject* empty = stretched("Star Empty", o);
    image(world, empty, "UI/Star_Empty");
    SceneObject* fill = stretched("Star Fill", o);
    image(world, fill, "UI/Star_Full");
    fill->setActive(false);
    star->starEmpty = empty;
    star->starFill = fill;
    return star;
}

// One stage card: the box, which is the card's button, the caption, the number and three
// stars. Hidden until a page fills it.
SceneObject* buildCard(World& world, SceneObject* panel, int index) {
    const int column = index % kColumns;
    const int row = index / kColumns;
    const Vec2 offset{kColumnStep * static_cast<float>(column - 1),
                      kRowStep * (1.5f - static_cast<float>(row))};
    SceneObject* card =
        centred("Stage Card " + std::to_string(index + 1), panel, offset, kCardSize);
    auto* box = card->addComponent<UiImage>();
    box->setPicture(world.resources().loadPicture(StageObjectBoard::kLockedBox));
    auto* button = card->addComponent<UiButton>();
    // A locked card shows its own picture as it is, not dimmed by the button's tint.
    ColourBlock colours = button->colours();
    colours.disabled = {1, 1, 1, 1};
    button->setColours(colours);

    auto* view = card->addComponent<StageObjectBoard>();
    // The number stands high but below the lock drawn in the locked box's corner, which the
    // three-digit numbers of the later pages would otherwise run into.
    view->_noId = label(centred("Number", card, {0, 38}, {210, 112}), "", 84,
                        StageObjectBoard::kLockedColour);
    // The caption names the stage's board and rules ("10×10 International" is the longest).
    view->_nameTxt = label(centred("Caption", card, {0, -24}, {246, 44}),
                           StageObjectBoard::kCaption, 21, StageObjectBoard::kLockedColour);
    view->_star1 = buildStar(world, card, 0, {-68, -84});
    view->_star2 = buildStar(world, card, 1, {0, -78});
    view->_star3 = buildStar(world, card, 2, {68, -84});
    card->setActive(false);
    return card;
}

StagePage* buildPanel(World& world, GameController& app, SceneObject* pages,
                      const std::string& name, float x) {
    SceneObject* panel = centred(name, pages, {0, 0}, kPagesSize);
    panel->transform().setLocalPosition({x, 0, 0});
    auto* page = panel->addComponent<StagePage>();
    page->app = &app;
    for (int i = 0; i < kCards; ++i) page->stageList.emplace_back(buildCard(world, panel, i));
    return page;
}

}  // namespace

namespace Scenes {
namespace StageScreenLayout {

void build(Scene& scene, GameController& app) {
    World& world = scene.world();
    registerDotTemplates(world.templates());

    SceneObject* root = SceneObject::createIn(scene, kRootName);
    root->addComponent<Canvas>();
    auto* stage = root->addComponent<StageController>();
    stage->app = &app;

    SceneObject* background = stretched("Background", root);
    image(world, background, nullptr);
    SceneObject* veil = stretched("Background Veil", root);
    image(world, veil, nullptr, kVeil);
    stage->bg = background;
    stage->bg2 = veil;

    band(world, root, "Header", true, kHeaderHeight);
    band(world, root, "Footer", false, kFooterHeight);

    SceneObject* content = centred("Stage Content", root, {0, 0}, kContentSize);

    stage->_titleTxt =
        label(centred("Title", content, {0, 810}, {700, 150}), trMark("EASY"), 112, kTitle);
    shadowedLabel(content, "Subtitle", {0, 702}, {700, 64}, trMark("Choose a stage"), 44, kTitle);

    UiButton* home = roundButton(world, content, "Home", {-430, 800}, 124, "UI/Button_Round_Orange",
                                 "UI/Icon_Home");
    Handle<StageController> self(stage);
    home->onClick().addLayoutListener([self] {
        if (!self) return;
        self->onBackScene();
        self->app->loadScence(ScenceName::MenuScene, false);
    });

    // The three panels: the middle one shows the page, the others wait either side.
    SceneObject* pages = centred("Pages", content, kPagesCentre, kPagesSize);
    stage->page1 = buildPanel(world, app, pages, "Page A", 0);
    stage->page2 = buildPanel(world, app, pages, "Page B", -kPanelStep);
    stage->page3 = buildPanel(world, app, pages, "Page C", kPanelStep);

    // The dot row: the two models stay hidden; the controller makes the dots from their
    // templates, the first at the empty model's place.
    SceneObject* dots = centred("Page Dots", content, {0, kDotsY}, {1080, 48});
    stage->listBot = dots;
    // Twenty-five dots centred on the row: the first stands twelve steps left of the middle.
    const float firstDotX = -StageController::kDotSpacing * 12;
    SceneObject* emptyModel = world.templates().create(kDotEmptyTemplate, dots);
    SceneObject* fullModel = world.templates().create(kDotFullTemplate, dots);
    for (SceneObject* model : std::array{emptyModel, fullModel}) {
        if (model == nullptr) continue;
        model->transform().setLocalPosition({firstDotX, 0, 0});
        model->setActive(false);
    }
    stage->dotEmpty = emptyModel;
    stage->dotFull = fullModel;
    stage->dotEmptyTemplate = kDotEmptyTemplate;
    stage->dotFullTemplate = kDotFullTemplate;

    UiButton* previous = roundButton(world, content, "Previous Page", {-kNavButtonX, kNavY},
                                     kNavButtonSize, "UI/Button_Round_Blue", "UI/Icon_Arrow_Left");
    UiButton* next = roundButton(world, content, "Next Page", {kNavButtonX, kNavY}, kNavButtonSize,
                                 "UI/Button_Round_Blue", "UI/Icon_Arrow_Right");
    previous->onClick().addLayoutListener([self] {
        if (self) self->OnBackStage();
    });
    next->onClick().addLayoutListener([self] {
        if (self) self->OnNextStage();
    });
    stage->backBtn = previous;
    stage->nextBtn = next;
    stage->_pageTxt =
        label(centred("Page Text", content, {0, kNavY}, {300, 100}), "1/25", 64, kPageText);
}

}  // namespace StageScreenLayout
}  // namespace Scenes
