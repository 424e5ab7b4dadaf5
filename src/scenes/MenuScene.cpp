/*
 * Builds the main menu as one canvas: a background and veil, a layer of pages, a layer of windows
 * over them and a cover on top. MainController and MenuManager sit on the canvas and receive
 * pointers to what is built here. Clicks reach them in two ways: as member functions of
 * MainController, or as command strings and page numbers for MenuManager; the level window handles
 * its own buttons. The components must exist before the builders run, because these fill the
 * components' fields and bind buttons to them.
 */
#include "scenes/MenuScene.h"

#include <string>
#include <vector>

#include "base/Translation.h"
#include "platform/media/Resources.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/Transform.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "scenes/HelpPageLayout.h"
#include "scenes/SceneLayout.h"
#include "scenes/StatisticsPageLayout.h"
#include "screens/HelpPage.h"
#include "screens/MainController.h"
#include "screens/MenuButton.h"
#include "screens/MenuManager.h"
#include "screens/SelectLevelWindow.h"
#include "screens/StatisticsPage.h"
#include "shell/AdManager.h"
#include "shell/GameController.h"

using namespace platform;
using checkers::trMark;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

constexpr Colour kTitle{0.99f, 0.95f, 0.86f, 1};
constexpr Colour kSubtitle{0.99f, 0.93f, 0.80f, 0.92f};
constexpr Colour kShadow{0.10f, 0.04f, 0.02f, 0.55f};
constexpr Colour kButtonText{1, 1, 1, 1};
constexpr Colour kInk{0.16f, 0.18f, 0.26f, 1};
constexpr Colour kSoftInk{0.36f, 0.39f, 0.48f, 1};
// Covers the menu behind an open window; an alpha of 0.62 lets about 38% of the menu show through.
constexpr Colour kDim{0.02f, 0.03f, 0.06f, 0.62f};
constexpr Colour kVeil{0.10f, 0.04f, 0.01f, 0.18f};

// The size of the menu's wide buttons and of its round icon buttons.
constexpr Vec2 kWide{700, 170};
// The buttons inside a window panel: 640 of the panel's 860 units leaves 110 free on each side,
// and 140 high at a step of 165 leaves gaps of 25.
constexpr Vec2 kPanelWide{640, 140};
constexpr float kRound = 170;

// A panel's size; its content is laid out from its lower-left corner. Tall enough for the
// six modes 165 units apart under the title and subtitle.
constexpr Vec2 kPanel{860, 1400};

// A label with a soft shadow under it.
UiLabel* shadowed(SceneObject* parent, const std::string& name, Vec2 centre, Vec2 size,
                  const std::string& text, int fontSize, Colour colour) {
    // The shadow moves right and down in step with the letter size: 176 gives 8 units, 44 gives 2.
    // It is made before the text so that it lies beneath it, and only the upper label is returned,
    // so a caller that changes the text later would leave the shadow as it was.
    const float drop = static_cast<float>(fontSize) / 22.0f;
    label(element(name + " Shadow", parent, {centre.x + drop, centre.y - drop}, size), text,
          fontSize, kShadow);
    return label(element(name, parent, centre, size), text, fontSize, colour);
}

// A wide button with a caption whose colour follows the pointer.
UiButton* wideButton(World& world, SceneObject* parent, const std::string& name, Vec2 centre,
                     Vec2 size, const char* picture, const std::string& caption, int fontSize) {
    // The name also prefixes the caption object's name. Positions inside the button count from its
    // lower-left corner, so for a 700 x 170 button the caption's centre is at (350, 91).
    SceneObject* o = element(name, parent, centre, size);
    o->addComponent<UiImage>()->setPicture(world.resources().loadPicture(picture));
    auto* button = o->addComponent<UiButton>();
    // The caption sits a little above the middle: the picture's lower edge is its shadow.
    SceneObject* caption_ = element(name + " Text", o, {size.x / 2, size.y / 2 + 6}, size);
    label(caption_, caption, fontSize, kButtonText);
    o->addComponent<MenuButton>();
    return button;
}

// A round button with an icon and a caption under it.
UiButton* roundButton(World& world, SceneObject* parent, const std::string& name, Vec2 centre,
                      const char* picture, const char* icon, const std::string& caption) {
    SceneObject* o = element(name, parent, centre, {kRound, kRound});
    o->addComponent<UiImage>()->setPicture(world.resources().loadPicture(picture));
    auto* button = o->addComponent<UiButton>();
    const float side = kRound * 0.5f;
    image(world, element(name + " Icon", o, {kRound / 2, kRound / 2 + 4}, {side, side}), icon);
    // The caption hangs on the parent, not on the button, so moving, scaling or hiding the button
    // alone leaves it in place. For a button centred at y = 330 it lies at 330 - 85 - 46 = 199.
    shadowed(parent, name + " Caption", {centre.x, centre.y - kRound / 2 - 46}, {300, 70}, caption,
             44, kTitle);
    return button;
}

// Calls a MainController method that takes no arguments. The listener holds a Handle and tests it
// at each click, so a controller that no longer resolves makes the click do nothing; the two
// helpers below follow the same rule.
template <typename Method>
void bind(UiButton* button, MainController* controller, Method method) {
    const Handle<MainController> self(controller);
    button->onClick().addLayoutListener([self, method] {
        if (MainController* c = self.get()) (c->*method)();
    });
}

// The command is captured by value, so the listener owns its text and does not depend on the
// caller's string. MenuBtns receives it exactly as written, which makes its spelling part of the
// contract with MenuManager.
void bindCommand(UiButton* button, MenuManager* menu, std::string command) {
    const Handle<MenuManager> self(menu);
    button->onClick().addLayoutListener([self, command] {
        if (MenuManager* m = self.get()) m->MenuBtns(command);
    });
}

// Changes the page by number, using the MenuScene constants, and not by a command string.
void bindPage(UiButton* button, MenuManager* menu, int page) {
    const Handle<MenuManager> self(menu);
    button->onClick().addLayoutListener([self, page] {
        if (MenuManager* m = self.get()) m->showPage(page);
    });
}

// A page: a fade group over the whole canvas.
FadeGroup* page(SceneObject* canvas, const char* name, bool shown) {
    SceneObject* o = stretched(name, canvas);
    auto* group = o->addComponent<FadeGroup>();
    // Alpha and the active flag are set together: a page that starts hidden is both transparent
    // and inactive, so showing it takes both changes.
    group->setAlpha(shown ? 1.0f : 0.0f);
    o->setActive(shown);
    return group;
}

// The six modes, as the pop-up and the level window list them.
struct ModeEntry {
    const char* command;
    const char* caption;
    const char* picture;
};
// The order here is the order on screen from top to bottom, and also the order of MenuManager's
// Buttons. The command is the text passed on when the button is pressed. The caption serves as the
// button's object name too, so changing one also changes the name it is found by.
constexpr ModeEntry kModes[] = {
    {"EASY", trMark("Easy"), "UI/Button_Green"},
    {"MEDIUM", trMark("Medium"), "UI/Button_Blue"},
    {"HARD", trMark("Hard"), "UI/Button_Orange"},
    {"EXPERT", trMark("Expert"), "UI/Button_Red"},
    {"MASTER", trMark("Master"), "UI/Button_Purple"},
    {"TWOPLAYER", trMark("Two Players"), "UI/Button_Grey"},
};

// A window over the menu: a dimmed backdrop that keeps the pointer from the menu, and a
// panel with a title and a subtitle. Returns the panel.
SceneObject* windowPanel(World& world, SceneObject* root, const std::string& title,
                         const std::string& subtitle) {
    // The backdrop is made before the panel so that it lies behind it. Both are children of the
    // window's root, so switching the root off also takes away the pointer block and gives the
    // menu its clicks back.
    image(world, stretched("Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    SceneObject* panel = element("Panel", root, {540, 960}, kPanel);
    image(world, panel, "UI/Panel");
    label(element("Title", panel, {kPanel.x / 2, kPanel.y - 120}, {760, 120}), title, 84, kInk);
    label(element("Subtitle", panel, {kPanel.x / 2, kPanel.y - 215}, {760, 70}), subtitle, 44,
          kSoftInk);
    return panel;
}

void buildHomePage(World& world, SceneObject* canvas, MainController* controller, MenuManager* menu,
                   SelectLevelWindow* levels) {
    FadeGroup* home = page(canvas, MenuScene::kHomePage, true);
    // Pages are appended in the order they are built, home before quick play, so the calls in
    // build decide their places in this list.
    menu->Page.emplace_back(home);
    SceneObject* p = &home->object();

    shadowed(p, "Title", {540, 1590}, {1040, 240}, trMark("Checkers"), 176, kTitle);
    shadowed(p, "Subtitle", {540, 1440}, {1000, 80}, trMark("Play the computer or a friend"), 50,
             kSubtitle);

    UiButton* newGame = wideButton(world, p, "New Game", {540, 1200}, kWide, "UI/Button_Green",
                                   trMark("New Game"), 66);
    bindCommand(newGame, menu, "NewGame");
    UiButton* level = wideButton(world, p, "Choose Level", {540, 1005}, kWide, "UI/Button_Blue",
                                 trMark("Choose Level"), 66);
    // This button opens the level window directly, without passing through MenuManager. The window
    // must therefore exist already, and it is held by a Handle like the other targets.
    const Handle<SelectLevelWindow> window(levels);
    level->onClick().addLayoutListener([window] {
        if (SelectLevelWindow* w = window.get()) w->show();
    });
    UiButton* quick = wideButton(world, p, "Quick Play", {540, 810}, kWide, "UI/Button_Orange",
                                 trMark("Quick Play"), 66);
    bindPage(quick, menu, MenuScene::kQuickPlay);
    UiButton* continued = wideButton(world, p, "Continue", {540, 615}, kWide, "UI/Button_Blue",
                                     trMark("Continue"), 66);
    bindCommand(continued, menu, "Continued");
    // MenuManager gets the whole object and not only the button component, so it can act on the
    // picture and caption together.
    menu->ContinuedBtn = &continued->object();

    UiButton* settings = roundButton(world, p, "Settings", {180, 330}, "UI/Button_Round_Blue",
                                     "UI/Icon_Settings", trMark("Settings"));
    bind(settings, controller, &MainController::onSetting);
    UiButton* help = roundButton(world, p, "Help", {420, 330}, "UI/Button_Round_Green",
                                 "UI/Icon_Hint", trMark("Help"));
    bind(help, controller, &MainController::onHelp);
    UiButton* statistics = roundButton(world, p, "Statistics", {660, 330}, "UI/Button_Round_Orange",
                                       "UI/Star_Full", trMark("Statistics"));
    bind(statistics, controller, &MainController::onStatistics);
    UiButton* exit = roundButton(world, p, "Exit", {900, 330}, "UI/Button_Round_Red",
                                 "UI/Icon_Close", trMark("Exit"));
    bind(exit, controller, &MainController::onExit);
}

void buildQuickPlayPage(World& world, SceneObject* canvas, MainController* controller,
                        MenuManager* menu) {
    FadeGroup* quick = page(canvas, MenuScene::kQuickPlayPage, false);
    menu->Page.emplace_back(quick);
    SceneObject* p = &quick->object();

    shadowed(p, "Title", {540, 1600}, {1000, 170}, trMark("Quick Play"), 120, kTitle);
    shadowed(p, "Subtitle", {540, 1470}, {1000, 80}, trMark("Pick your opponent"), 50, kSubtitle);

    struct Entry {
        const char* caption;
        const char* picture;
        void (MainController::*handler)();
    };
    // Quick play names a MainController handler for each mode instead of a command string, so this
    // table is separate from kModes; a mode added to one does not appear in the other.
    static constexpr Entry kEntries[] = {
        {trMark("Easy"), "UI/Button_Green", &MainController::onModeEasy},
        {trMark("Medium"), "UI/Button_Blue", &MainController::onModeMedium},
        {trMark("Hard"), "UI/Button_Orange", &MainController::onModeHard},
        {trMark("Expert"), "UI/Button_Red", &MainController::onModeExpert},
        {trMark("Master"), "UI/Button_Purple", &MainController::onModeMaster},
        {trMark("Two Players"), "UI/Button_Grey", &MainController::onMode2Player},
    };
    // Six buttons 160 units apart between the subtitle and the back button.
    float y = 1300;
    // The centres run from 1300 down to 1300 - 5 * 160 = 500. The last button's lower edge is then
    // at 500 - 68 = 432, just above the top of the back button at 330 + 85 = 415, so a seventh
    // entry would not fit.
    for (const Entry& e : kEntries) {
        UiButton* b =
            wideButton(world, p, e.caption, {540, y}, {660, 136}, e.picture, e.caption, 60);
        bind(b, controller, e.handler);
        y -= 160;
    }
    UiButton* back = roundButton(world, p, "Back", {540, 330}, "UI/Button_Round_Blue",
                                 "UI/Icon_Arrow_Left", trMark("Back"));
    bindPage(back, menu, MenuScene::kHome);
}

void buildNewGamePopup(World& world, SceneObject* canvas, MenuManager* menu) {
    SceneObject* root = stretched(MenuScene::kNewGamePopup, canvas);
    SceneObject* panel = windowPanel(world, root, trMark("New Game"), trMark("Choose how to play"));
    // The fade group sits on the panel, not on the root, so its alpha affects the panel and its
    // contents but not the backdrop.
    auto* group = panel->addComponent<FadeGroup>();
    group->setAlpha(0);
    panel->transform().setLocalScale({0, 0, 0});
    menu->NewGameWindow = root;
    menu->NewGameWindowPopup = group;

    // The first button's centre is at 1400 - 370 = 1030 and the sixth at 1030 - 5 * 165 = 205,
    // which leaves 135 units below its lower edge.
    float y = kPanel.y - 370;
    for (const ModeEntry& m : kModes) {
        UiButton* b = wideButton(world, panel, m.caption, {kPanel.x / 2, y}, kPanelWide, m.picture,
                                 m.caption, 58);
        // The buttons start at zero scale, as does the panel around them. Both scales multiply, so
        // a button is visible only once its own scale and the panel's have been raised.
        b->object().transform().setLocalScale({0, 0, 0});
        bindCommand(b, menu, m.command);
        menu->Buttons.emplace_back(b->object().component<UiRect>());
        y -= 165;
    }
    // The pop-up's own command closes it again.
    SceneObject* close = element("Close", panel, {kPanel.x - 40, kPanel.y - 40}, {130, 130});
    close->addComponent<UiImage>()->setPicture(
        world.resources().loadPicture("UI/Button_Round_Red"));
    auto* closeButton = close->addComponent<UiButton>();
    image(world, element("Close Icon", close, {65, 67}, {66, 66}), "UI/Icon_Close");
    // This is the same command the home page's New Game button sends, so MenuManager has to tell
    // opening from closing by its own state.
    bindCommand(closeButton, menu, "NewGame");
    // Switched off only after the whole tree is in place; until the root is active, neither the
    // backdrop nor the panel takes part in the menu.
    root->setActive(false);
}

SelectLevelWindow* buildLevelWindow(World& world, SceneObject* canvas) {
    SceneObject* root = stretched(MenuScene::kLevelWindow, canvas);
    auto* window = root->addComponent<SelectLevelWindow>();
    SceneObject* panel =
        windowPanel(world, root, trMark("Choose Level"), trMark("Who do you want to play?"));
    auto* group = panel->addComponent<FadeGroup>();
    // Two things keep the panel out of sight at first, zero alpha and the shifted position, and
    // both must be undone to show it. Unlike the new game pop-up, its scale and its buttons'
    // scales are left alone.
    group->setAlpha(0);
    // Waiting off the right edge; show() slides it in.
    panel->transform().setLocalPosition({1080, 0, 0});
    window->popup = group;

    const Handle<SelectLevelWindow> self(window);
    float y = kPanel.y - 370;
    for (const ModeEntry& m : kModes) {
        UiButton* b = wideButton(world, panel, m.caption, {kPanel.x / 2, y}, kPanelWide, m.picture,
                                 m.caption, 58);
        // Each listener carries its own copy of the mode's command and hands it to hide(), so
        // choosing a mode and closing the window are one call.
        const std::string command = m.command;
        b->onClick().addLayoutListener([self, command] {
            if (SelectLevelWindow* w = self.get()) w->hide(command);
        });
        y -= 165;
    }
    SceneObject* back = element("Back", panel, {kPanel.x - 40, kPanel.y - 40}, {130, 130});
    back->addComponent<UiImage>()->setPicture(world.resources().loadPicture("UI/Button_Round_Red"));
    auto* backButton = back->addComponent<UiButton>();
    image(world, element("Back Icon", back, {65, 67}, {66, 66}), "UI/Icon_Close");
    // "Close" matches no command in kModes, so hide() can tell leaving the window from choosing a
    // mode.
    backButton->onClick().addLayoutListener([self] {
        if (SelectLevelWindow* w = self.get()) w->hide("Close");
    });
    root->setActive(false);
    return window;
}

}  // namespace

void MenuScene::registerScene(SceneDirector& scenes) {
    scenes.registerScene(kSceneName, build);
}

// Sibling order matters throughout: what is made later is drawn over what was made earlier, so
// moving a block here can change what covers what.
void MenuScene::build(Scene& scene) {
    World& world = scene.world();
    GameController& app = GameController::Instance();
    SceneObject* canvas = SceneObject::createIn(scene, "Canvas");
    canvas->addComponent<Canvas>();

    // The background the player chose (MainController sets its picture).
    SceneObject* background = stretched(kBackground, canvas);
    image(world, background, nullptr);
    image(world, stretched("Veil", canvas), nullptr, kVeil);

    auto* controller = canvas->addComponent<MainController>();
    // The controller and the background it paints are linked before any button is bound, and both
    // components share the same application controller.
    controller->app = &app;
    controller->bg = background;
    auto* menu = canvas->addComponent<MenuManager>();
    menu->app = &app;
    // The advertising component is made at start-up and kept for the whole run.
    menu->ads = AdManager::instance;

    // The pages first, the windows over them; the level window is made before the home
    // page binds its button to it.
    SceneObject* pages = stretched("Pages", canvas);
    // Windows get a layer of their own after the pages, so an open window covers whichever page is
    // showing, regardless of the order in which the two layers are filled.
    SceneObject* windows = stretched("Windows", canvas);
    SelectLevelWindow* levels = buildLevelWindow(world, windows);
    buildHomePage(world, pages, controller, menu, levels);
    buildQuickPlayPage(world, pages, controller, menu);
    buildNewGamePopup(world, windows, menu);
    // There is no game behind the main menu, hence the null session. Help and statistics are added
    // after the level window and the new game pop-up, so they lie above those two.
    controller->help = HelpPageLayout::build(world, app, nullptr, windows);
    controller->statistics = StatisticsPageLayout::build(world, windows, app.MyGameInfo());
    // The controller gets the layer itself as well as the two pages, which gives it the parent
    // under which all the menu's windows hang.
    controller->windows = windows;

    // The cover goes last so it is drawn over everything; it lets the pointer through.
    menu->Fade = image(world, stretched(kFade, canvas), nullptr, {0, 0, 0, 1});
}
