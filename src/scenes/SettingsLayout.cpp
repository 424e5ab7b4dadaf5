#include "scenes/SettingsLayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/Translation.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiToggle.h"
#include "scenes/PrivacyPageLayout.h"
#include "scenes/SceneLayout.h"
#include "scenes/StatisticsPageLayout.h"
#include "screens/DialogShowListChangeBackground.h"
#include "screens/DialogShowListChangeBoard.h"
#include "screens/ListChangeBackroundView.h"
#include "screens/ListChangeBoardView.h"
#include "screens/PrivacyPage.h"
#include "screens/SelectBackgroundItem.h"
#include "screens/SelectBoardItem.h"
#include "screens/SettingController.h"
#include "screens/StatisticsPage.h"
#include "session/GameManager.h"
#include "session/GamePlayController.h"
#include "shell/GameController.h"
#include "ui_util/NoticeLine.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::centred;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

// At alpha 0.72 whatever lies below still shows through. The picture windows lay the same shade
// over the settings page.
constexpr Colour kShade{0.02f, 0.03f, 0.06f, 0.72f};
constexpr Colour kPanel{0.10f, 0.14f, 0.23f, 0.97f};
constexpr Colour kBand{1, 1, 1, 0.05f};
constexpr Colour kTitle{0.98f, 0.95f, 0.86f, 1};
constexpr Colour kText{0.92f, 0.94f, 0.97f, 1};
// The menus' accent, "#3cb4c2".
constexpr Colour kAccent{0.235f, 0.706f, 0.761f, 1};
constexpr Colour kListFace{0.95f, 0.96f, 0.98f, 1};
constexpr Colour kInk{0.13f, 0.16f, 0.24f, 1};
constexpr Colour kButtonText{1, 1, 1, 1};

// Columns of a row: the label from the left margin, a list on the right, a switch at the
// right edge.
constexpr float kMargin = 90;
// The list spans 425 to 985 (705 plus or minus half of 560), clear of a list row's label, which
// runs from 90 to 390.
constexpr float kListCentreX = 705;
constexpr Vec2 kListSize{560, 80};
// The switch spans 830 to 980, while a full row's label stops at 790 (90 + 700).
constexpr float kSwitchCentreX = 905;
constexpr Vec2 kSwitchSize{150, 76};
constexpr int kLabelSize = 42;
constexpr int kListTextSize = 34;
// The switches that go two to a row: each half of the row holds a label and a smaller
// switch; the right half's switch ends in line with the full rows' switches.
constexpr float kLeftHalfSwitchX = 450;
// 915 + 130 / 2 = 980, the same right edge as a full row's switch at 905 + 150 / 2. If either
// switch size changes, its centre has to move to keep the edges in line.
constexpr float kRightHalfSwitchX = 915;
constexpr float kRightHalfLabelX = 555;
constexpr Vec2 kHalfSwitchSize{130, 66};
// What is left between the margin and the left switch, less a gap of 10: 450 - 65 - 90 - 10 = 285.
// The right half reuses this width: its label runs from 555 to 840 and its switch starts at 850,
// again 10 apart.
constexpr float kHalfLabelWidth = kLeftHalfSwitchX - kHalfSwitchSize.x / 2 - kMargin - 10;
constexpr int kHalfLabelSize = 36;

// The picture windows: icons this far apart, the window onto them, the marker's size.
constexpr float kItemStep = 340;
// The list dialogs derive their icon size from this too (20 less each way, so 280), and a change
// here reaches both kinds of picker.
constexpr Vec2 kItemSize{300, 300};
constexpr Vec2 kViewport{1080, 340};
// The marker reaches 18 past an icon on each side and, at 336, still fits within the step of 340,
// so it does not touch the neighbouring icons.
constexpr Vec2 kMarkerSize{336, 336};
// The panel spans the whole width, so icons scrolled aside leave the screen.
constexpr Vec2 kWindowPanel{1080, 680};

// The skins' names in picture order; a picture beyond these is named by its number.
// TRANSLATORS: the board pictures' names, after what they look made of.
const char* const kBoardNames[] = {trMark("Maple"), trMark("Marble"), trMark("Felt"),
                                   trMark("Cherry")};
// TRANSLATORS: the colours of the pieces' pictures, said of the pieces (plural).
const char* const kPieceNames[] = {trMark("Red"),  trMark("Black"), trMark("Ivory"),
                                   trMark("Blue"), trMark("Green"), trMark("Purple")};

template <std::size_t N>
std::vector<std::string> skinNames(const char* const (&names)[N], std::size_t count) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(i < N ? names[i]
                            // TRANSLATORS: a board or pieces picture without a name; %s is
                            // its number.
                            : checkers::filled(checkers::tr("Skin %s"), std::to_string(i + 1)));
    return out;
}

// Builds the screen's rows and binds them to the controller.
struct Builder {
    World& world;
    // Copied into the listeners, which test it before calling, so an empty handle turns the call
    // into nothing.
    Handle<SettingController> screen;

    // A null path leaves the image without a picture; the object still gets its UiImage.
    UiImage* picture(SceneObject* o, const char* path) const {
        auto* i = o->addComponent<UiImage>();
        if (path != nullptr) i->setPicture(world.resources().loadPicture(path));
        return i;
    }

    void header(SceneObject* parent, const std::string& text, float y) const {
        label(element(text + " Header", parent, {540, y}, {900, 60}), text, 40, kAccent,
              TextAlign::Left);
        image(world, element(text + " Rule", parent, {540, y - 34}, {900, 3}), nullptr,
              {kAccent.r, kAccent.g, kAccent.b, 0.45f});
    }

    // Elements are placed by their centre, so the fixed left edge has to be turned into one: a
    // width of 300 gives 90 + 150 = 240, and the label runs from 90 to 390.
    void rowLabel(SceneObject* parent, const std::string& text, float y, float width) const {
        label(element(text, parent, {kMargin + width / 2, y}, {width, 80}), text, kLabelSize, kText,
              TextAlign::Left);
    }

    // The list comes back with an empty caption and no options; filling it and listening for
    // changes is left to the caller. Opening it is already reported to the controller, for every
    // list built here.
    UiDropDown* list(SceneObject* parent, const std::string& name, float y) const {
        rowLabel(parent, name, y, 300);
        SceneObject* o = element(name + " List", parent, {kListCentreX, y}, kListSize);
        image(world, o, nullptr, kListFace)->setCatchesPointer(true);
        // The caption covers 20 to 500 of the list's 560, which leaves the right end to the arrow.
        SceneObject* captionBox = element("Caption", o, {kListSize.x / 2 - 20, kListSize.y / 2},
                                          {kListSize.x - 80, kListSize.y});
        UiLabel* caption = label(captionBox, "", kListTextSize, kInk, TextAlign::Center);
        label(element("Arrow", o, {kListSize.x - 36, kListSize.y / 2}, {50, kListSize.y}),
              "\xE2\x96\xBC", 28, kAccent);
        auto* drop = o->addComponent<UiDropDown>();
        drop->setCaptionLabel(caption);
        drop->setListFontSize(kListTextSize);
        drop->setTextColour(kInk);
        // A local copy, because capturing the member would capture `this`, and the Builder is a
        // local of build that is gone before the player opens a list.
        const Handle<SettingController> c = screen;
        drop->onOpened().addLayoutListener([c] {
            if (c) c->onDropdownClick();
        });
        return drop;
    }

    // The off picture is the base and the on picture is stretched over it as the checkmark. The
    // two must therefore share an outline, or the off state would show around the on state.
    UiToggle* toggle(SceneObject* parent, const std::string& name, float y) const {
        rowLabel(parent, name, y, 700);
        SceneObject* o = element(name + " Switch", parent, {kSwitchCentreX, y}, kSwitchSize);
        picture(o, "UI/Switch_Off");
        SceneObject* mark = stretched("On", o);
        image(world, mark, "UI/Switch_On");
        auto* t = o->addComponent<UiToggle>();
        t->setCheckmark(mark);
        return t;
    }

    // A switch in one half of a row (`right` or left): its label, then the switch.
    UiToggle* halfToggle(SceneObject* parent, const std::string& name, float y, bool right) const {
        const float labelLeft = right ? kRightHalfLabelX : kMargin;
        label(element(name, parent, {labelLeft + kHalfLabelWidth / 2, y}, {kHalfLabelWidth, 70}),
              name, kHalfLabelSize, kText, TextAlign::Left);
        SceneObject* o =
            element(name + " Switch", parent, {right ? kRightHalfSwitchX : kLeftHalfSwitchX, y},
                    kHalfSwitchSize);
        picture(o, "UI/Switch_Off");
        SceneObject* mark = stretched("On", o);
        image(world, mark, "UI/Switch_On");
        auto* t = o->addComponent<UiToggle>();
        t->setCheckmark(mark);
        return t;
    }

    // `name` is both the caption and, with " Button" added, the object's name, so rewording a
    // caption also renames the object. The click listener is left to the caller.
    UiButton* button(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size,
                     const char* face, int fontSize = 44) const {
        SceneObject* o = element(name + " Button", parent, centre, size);
        picture(o, face);
        label(stretched("Caption", o), name, fontSize, kButtonText);
        return o->addComponent<UiButton>();
    }
};

// What build needs from a finished picture window in order to fill the controller's fields and
// attach listeners. items[i] and itemButtons[i] belong to the same icon, and i is also the number
// of its picture. The marker stays null when there are no pictures.
struct PictureWindowParts {
    SceneObject* window = nullptr;
    SceneObject* popup = nullptr;
    std::vector<Handle<SceneObject>> items;
    SceneObject* marker = nullptr;
    UiScrollView* scroll = nullptr;
    UiButton* done = nullptr;
    std::vector<UiButton*> itemButtons;
};

// A picture window: a shade, and a panel with a sideways list of icons, the marker and a
// button that closes it. Hidden until its button opens it.
PictureWindowParts pictureWindow(const Builder& b, SceneObject* canvas, const std::string& title,
                                 const std::string& iconPrefix, int count) {
    PictureWindowParts parts;
    parts.window = stretched(title + " Window", canvas);
    image(b.world, parts.window, nullptr, kShade)->setCatchesPointer(true);
    parts.popup = centred(title + " Panel", parts.window, {0, 0}, kWindowPanel);
    image(b.world, parts.popup, nullptr, kListFace)->setCatchesPointer(true);
    image(b.world,
          element("Top Edge", parts.popup, {kWindowPanel.x / 2, kWindowPanel.y - 4},
                  {kWindowPanel.x, 8}),
          nullptr, kAccent);
    image(b.world,
          element("Bottom Edge", parts.popup, {kWindowPanel.x / 2, 4}, {kWindowPanel.x, 8}),
          nullptr, kAccent);
    label(element("Title", parts.popup, {kWindowPanel.x / 2, 600}, {800, 90}), title, 56, kInk);

    SceneObject* view = element("Pictures", parts.popup, {kWindowPanel.x / 2, 345}, kViewport);
    image(b.world, view, nullptr, {kInk.r, kInk.g, kInk.b, 0.08f})->setCatchesPointer(true);
    parts.scroll = view->addComponent<UiScrollView>();
    parts.scroll->setVertical(false);
    // Item 0 stands in the middle of the window; the content reaches a window's width past
    // the last item, so every item can stand there without the content leaving a gap.
    const float width = kItemStep * static_cast<float>(count - 1) + kViewport.x;
    SceneObject* content =
        element("Content", view, {width / 2, kViewport.y / 2}, {width, kViewport.y});
    parts.scroll->setContent(content->component<UiRect>());
    for (int i = 0; i < count; ++i) {
        SceneObject* item = element(title + " " + std::to_string(i), content,
                                    {kViewport.x / 2, kViewport.y / 2}, kItemSize);
        item->transform().setLocalPosition({kItemStep * static_cast<float>(i), 0, 0});
        UiImage* icon = b.picture(item, (iconPrefix + std::to_string(i)).c_str());
        icon->setPreserveAspect(true);
        parts.itemButtons.push_back(item->addComponent<UiButton>());
        parts.items.emplace_back(item);
    }
    if (!parts.items.empty()) {
        parts.marker = centred("Marker", parts.items.front().get(), {0, 0}, kMarkerSize);
        image(b.world, parts.marker, "UI/Select_Frame");
    }
    parts.done = b.button(parts.popup, trMark("Done"), {kWindowPanel.x / 2, 95}, {320, 110},
                          "UI/Button_Green", 48);
    parts.window->setActive(false);
    return parts;
}

// The content of an icon-list dialog: its panel, title, close button and list.
template <class Dialog, class View>
void buildListDialog(SceneObject& o, const char* title, const char* itemTemplate) {
    World& world = o.world();
    auto* rect = o.addComponent<UiRect>();
    rect->setSizeDelta({900, 560});
    auto* face = o.addComponent<UiImage>();
    face->setPicture(world.resources().loadPicture("UI/Panel"));
    auto* group = o.addComponent<FadeGroup>();
    // Dialog and View are bound only by the member names used here, so another pair must offer
    // groupAlpha, sViewList and onClosePopup on the dialog, and skinItem and itemSpacing on the
    // view.
    auto* dialog = o.addComponent<Dialog>();
    dialog->groupAlpha = group;
    label(element("Title", &o, {450, 480}, {700, 90}), title, 54, kInk);

    SceneObject* close = element("Close", &o, {820, 480}, {96, 96});
    auto* closeFace = close->addComponent<UiImage>();
    closeFace->setPicture(world.resources().loadPicture("UI/Icon_Close"));
    const Handle<Dialog> self(dialog);
    close->addComponent<UiButton>()->onClick().addLayoutListener([self] {
        if (self) self->onClosePopup();
    });

    // The list object is one icon in size, 280 by 280, and stands 160 left of the panel's middle.
    // That is half of the item spacing of 320 set below, so the two numbers belong together.
    SceneObject* listObject =
        element("List", &o, {450 - 160, 230}, {kItemSize.x - 20, kItemSize.y - 20});
    auto* view = listObject->addComponent<View>();
    view->skinItem = itemTemplate;
    view->itemSpacing = 320;
    dialog->sViewList = view;
}

template <class Item>
void buildListItem(SceneObject& o) {
    auto* rect = o.addComponent<UiRect>();
    rect->setSizeDelta({kItemSize.x - 20, kItemSize.y - 20});
    o.addComponent<UiImage>()->setPreserveAspect(true);
    auto* item = o.addComponent<Item>();
    // Items are made from their template whenever a dialog opens, so the template hands
    // them the controller of the whole run.
    item->app = &GameController::Instance();
    const Handle<Item> self(item);
    o.addComponent<UiButton>()->onClick().addLayoutListener([self] {
        if (self) self->onSelectackGround();
    });
}

}  // namespace

namespace Scenes {
namespace SettingsLayout {

void registerTemplates(TemplateLibrary& templates) {
    templates.registerTemplate(DialogShowListChangeBackground::kTemplate, [](SceneObject& o) {
        buildListDialog<DialogShowListChangeBackground, ListChangeBackroundView>(
            o, trMark("Backgrounds"), kBackgroundItemTemplate);
    });
    templates.registerTemplate(DialogShowListChangeBoard::kTemplate, [](SceneObject& o) {
        buildListDialog<DialogShowListChangeBoard, ListChangeBoardView>(o, trMark("Boards"),
                                                                        kBoardItemTemplate);
    });
    templates.registerTemplate(kBackgroundItemTemplate, buildListItem<SelectBackgroundItem>);
    templates.registerTemplate(kBoardItemTemplate, buildListItem<SelectBoardItem>);
}

void build(Scene& scene, GameController& app) {
    World& world = scene.world();
    // Over a game the screen resumes it; over the main menu it is simply done. (While a
    // builder runs, the scene it builds is the active one, so the game is looked up by name.)
    const bool overGame = world.findScene(SettingController::kGameSceneName) != nullptr;

    SceneObject* canvas = SceneObject::createIn(scene, kRootName);
    canvas->addComponent<Canvas>();
    auto* screen = canvas->addComponent<SettingController>();
    // The screen acts on the game below, when there is one: its session plays the rules
    // chosen here at once, and its gameplay screen shows the pictures chosen here.
    screen->app = &app;
    screen->session = GameManager::instnace;
    screen->game = GamePlayController::instance;
    const Handle<SettingController> c(screen);
    Builder b{world, c};

    // The shade keeps the pointer from the screen below.
    image(world, stretched("Shade", canvas), nullptr, kShade)->setCatchesPointer(true);
    // Everything hangs on the canvas's middle, so another window shape keeps it centred.
    SceneObject* page = centred("Page", canvas, {0, 0}, Canvas::kReferenceResolution);
    image(world, element("Panel", page, {540, 960}, {1020, 1880}), nullptr, kPanel)
        ->setCatchesPointer(true);
    image(world, element("Title Band", page, {540, 1815}, {1020, 130}), nullptr, kBand);
    label(element("Title", page, {540, 1815}, {900, 120}), trMark("Settings"), 80, kTitle);

    // The rows go down the page; over the main menu the backward-capture row is left out
    // and the others spread into its room. Below the board size the rows stand a little
    // closer and the aids' switches go two to a row, so that over a game too the last row,
    // the language list, stays clear of the leave buttons.
    float rowStep = overGame ? 84.0f : 92.0f;
    float sectionGap = 80;
    float y = 1715;
    auto section = [&](const char* name) {
        if (y < 1715) y -= sectionGap - rowStep;
        b.header(page, name, y);
        y -= 75;
    };
    auto row = [&] {
        const float at = y;
        y -= rowStep;
        return at;
    };
    auto closer = [&](float step, float gap) {
        y += rowStep - step;
        rowStep = step;
        sectionGap = gap;
    };

    // Rules.
    section(trMark("Rules"));
    screen->playAsDrop = b.list(page, trMark("Play as"), row());
    screen->ruleDrop = b.list(page, trMark("Rules"), row());
    screen->captureDrop = b.list(page, trMark("Capture"), row());
    screen->kingDrop = b.list(page, trMark("Kings"), row());
    screen->menCapture = b.toggle(page, trMark("Men may capture backwards"), row());
    screen->kingPriority = b.toggle(page, trMark("Kings capture first"), row());
    SceneObject* backwardRow =
        element("Backward Row", page, {540, overGame ? row() : -200.0f}, {1080, 90});
    b.rowLabel(backwardRow, trMark("Backward captures in this game"), 45, 700);
    SceneObject* switchObject =
        element("Backward Switch", backwardRow, {kSwitchCentreX, 45}, kSwitchSize);
    screen->BackwardSwitcher = b.picture(switchObject, "UI/Switch_Off");
    screen->OnOff = {world.resources().loadPicture("UI/Switch_On"),
                     world.resources().loadPicture("UI/Switch_Off")};
    screen->BackwardRow = backwardRow;
    switchObject->addComponent<UiButton>()->onClick().addLayoutListener([c] {
        if (c) c->setCaptureBackward();
    });

    // Board.
    section(trMark("Board"));
    UiDropDown* size = b.list(page, trMark("Board size"), row());
    size->setOptions({"6x6", "8x8", "10x10"});
    screen->boardSizeDrop = size;
    size->onValueChanged().addLayoutListener([c](int) {
        if (c) c->OnBoardSizeValueChange();
    });
    closer(overGame ? 82.0f : 86.0f, overGame ? 62.0f : 72.0f);
    // The aids to play, two to a row.
    const float aidsTop = row();
    screen->showHint = b.halfToggle(page, trMark("Move hints"), aidsTop, false);
    screen->showLastMove = b.halfToggle(page, trMark("Last move"), aidsTop, true);
    const float aidsBottom = row();
    screen->showWhyNot = b.halfToggle(page, trMark("Why not"), aidsBottom, false);
    screen->highContrastBoard = b.halfToggle(page, trMark("High contrast"), aidsBottom, true);

    // Look.
    section(trMark("Look"));
    UiDropDown* boardSkin = b.list(page, trMark("Board skin"), row());
    boardSkin->setOptions(skinNames(kBoardNames, app.BoardSkinSprite().size()));
    UiDropDown* playerSkin = b.list(page, trMark("Your pieces"), row());
    playerSkin->setOptions(skinNames(kPieceNames, app.pieceSkinSprite().size()));
    UiDropDown* enemySkin = b.list(page, trMark("Opponent"), row());
    enemySkin->setOptions(skinNames(kPieceNames, app.pieceSkinSprite().size()));
    screen->skinBoardDrop = boardSkin;
    screen->skinPlayerDrop = playerSkin;
    screen->skinEnemyDrop = enemySkin;
    boardSkin->onValueChanged().addLayoutListener([c](int) {
        if (c) c->onSkinBoardChange();
    });
    playerSkin->onValueChanged().addLayoutListener([c](int) {
        if (c) c->onSkinPlayerChange();
    });
    enemySkin->onValueChanged().addLayoutListener([c](int) {
        if (c) c->onSkinEnemyChange();
    });
    const float picturesY = row() - 5;
    // As tall as the rows leave room for, under the lists.
    const Vec2 picturesSize{420, std::min(100.0f, rowStep + 6)};
    UiButton* boardsButton = b.button(page, trMark("Board picture"), {310, picturesY}, picturesSize,
                                      "UI/Button_Blue", 40);
    UiButton* bgButton =
        b.button(page, trMark("Background"), {770, picturesY}, picturesSize, "UI/Button_Blue", 40);

    // Sound.
    section(trMark("Sound"));
    screen->sound = b.toggle(page, trMark("Mute all sound"), row());
    UiDropDown* language = b.list(page, trMark("Language"), row());
    std::vector<std::string> languages{trMark("System language")};
    for (const checkers::Language& l : checkers::kLanguages) languages.emplace_back(l.name);
    language->setOptions(std::move(languages));
    screen->languageDrop = language;
    language->onValueChanged().addLayoutListener([c](int) {
        if (c) c->onLanguageChange();
    });

    // Leaving the screen.
    struct Leave {
        const char* name;
        const char* face;
        float x;
        void (SettingController::*handler)();
    };
    const Leave leaves[] = {
        {trMark("Stages"), "UI/Button_Orange", 160, &SettingController::onStageClick},
        {trMark("Menu"), "UI/Button_Blue", 350, &SettingController::onTitleClick},
        {trMark("Stats"), "UI/Button_Grey", 540, &SettingController::showStatistics},
        {trMark("Privacy"), "UI/Button_Grey", 730, &SettingController::showPrivacy},
        {overGame ? trMark("Resume") : trMark("Done"), "UI/Button_Green", 920,
         &SettingController::onResumGame},
    };
    for (const Leave& leave : leaves) {
        auto handler = leave.handler;
        b.button(page, leave.name, {leave.x, 112}, {180, 104}, leave.face, 38)
            ->onClick()
            .addLayoutListener([c, handler] {
                if (c) (c.get()->*handler)();
            });
    }

    // The change handlers of the toggles the layout binds (the others are attached by the
    // screen itself when it opens).
    screen->menCapture->onValueChanged().addLayoutListener([c](bool) {
        if (c) c->onSelectToogleMen();
    });
    screen->showHint->onValueChanged().addLayoutListener([c](bool) {
        if (c) c->onSelectToogleShowHint();
    });
    screen->sound->onValueChanged().addLayoutListener([c](bool) {
        if (c) c->onSelectToogleSound();
    });
    screen->showWhyNot->onValueChanged().addLayoutListener([c](bool) {
        if (c) c->onWhyNotToggle();
    });
    screen->showLastMove->onValueChanged().addLayoutListener([c](bool) {
        if (c) c->onLastMoveToggle();
    });
    screen->highContrastBoard->onValueChanged().addLayoutListener([c](bool) {
        if (c) c->onHighContrastToggle();
    });

    // The picture windows, over everything else.
    const int boardCount = static_cast<int>(app.BoardSkinSprite().size());
    const int bgCount = static_cast<int>(world.resources().loadPictures("skin/Backgrounds").size());
    PictureWindowParts boardsParts =
        pictureWindow(b, canvas, trMark("Board picture"), "skin/board/icon/board_", boardCount);
    PictureWindowParts bgParts =
        pictureWindow(b, canvas, trMark("Background"), "skin/background/icon/bg_", bgCount);
    screen->boardsWindow = boardsParts.window;
    screen->boardsWindowPopup = boardsParts.popup;
    screen->boards = boardsParts.items;
    screen->selectedBoard = boardsParts.marker;
    screen->boardscroll = boardsParts.scroll;
    screen->BgWindow = bgParts.window;
    screen->BgWindowPopup = bgParts.popup;
    screen->Bgs = bgParts.items;
    screen->selectedBg = bgParts.marker;
    screen->Bgscroll = bgParts.scroll;
    for (std::size_t i = 0; i < boardsParts.itemButtons.size(); ++i) {
        const int index = static_cast<int>(i);
        boardsParts.itemButtons[i]->onClick().addLayoutListener([c, index] {
            if (!c) return;
            c->selectSkinBoard();
            c->selectBoard(index);
        });
    }
    for (std::size_t i = 0; i < bgParts.itemButtons.size(); ++i) {
        const int index = static_cast<int>(i);
        bgParts.itemButtons[i]->onClick().addLayoutListener([c, index] {
            if (!c) return;
            c->selectSkinBg();
            c->selectBg(index);
        });
    }
    for (UiButton* open : {boardsButton, boardsParts.done}) {
        open->onClick().addLayoutListener([c] {
            if (!c) return;
            c->selectSkinBoard();
            c->showBoardsWindow();
        });
    }
    for (UiButton* open : {bgButton, bgParts.done}) {
        open->onClick().addLayoutListener([c] {
            if (!c) return;
            c->selectSkinBg();
            c->showBgWindow();
        });
    }

    // The privacy statement's page, and over everything the line that says what a button
    // could not do (a page that does not open); it lets the pointer through.
    screen->privacyPage = PrivacyPageLayout::build(world, canvas, c);
    screen->statisticsPage = StatisticsPageLayout::build(world, canvas, app.MyGameInfo());
    SceneObject* noticePanel = centred("Notice", canvas, {0, -690}, {1000, 92});
    image(world, noticePanel, "UI/Notice_Pill");
    auto* notice = canvas->addComponent<NoticeLine>();
    notice->panel = noticePanel;
    notice->text = label(element("Notice Text", noticePanel, {500, 48}, {940, 88}), "", 36, kInk);
    screen->notice = notice;
}

void registerPreview(SceneDirector& scenes) {
    scenes.registerScene(kPreviewSceneName, [](Scene& scene) {
        SceneObject* backdrop = SceneObject::createIn(scene, "Backdrop");
        backdrop->addComponent<Canvas>();
        GameController& app = GameController::Instance();
        image(scene.world(), stretched("Background", backdrop), nullptr)
            ->setPicture(app.GetCurrentBackgroundSprite());
        build(scene, app);
    });
}

}  // namespace SettingsLayout
}  // namespace Scenes
