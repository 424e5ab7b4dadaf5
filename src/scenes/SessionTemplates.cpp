/*
 * Builds the session's dialogs and windows in two ways. The message box and three result dialogs
 * are registered as templates, each built on the object the library passes in; four full-screen
 * windows are built at once under a canvas and returned hidden. Shared helpers make the buttons,
 * backdrops and panels. The builders then add the component that runs the dialog or window, hand
 * it the objects it has to change, and bind button presses to its methods.
 */
#include "scenes/SessionTemplates.h"

#include <string>

#include "base/Translation.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/view/ParticleEffect.h"
#include "scenes/ResultWindowLook.h"
#include "scenes/SceneLayout.h"
#include "session/LastLook.h"
#include "session/LoseDialog.h"
#include "session/LoseWindow.h"
#include "session/MsgBox.h"
#include "session/NewGameWindow.h"
#include "session/ResultDialog.h"
#include "session/TowPlayersWindow.h"
#include "session/TwoResultDialog.h"
#include "session/WinController.h"

using namespace platform;
using namespace ResultWindowLook;
using checkers::trMark;
using SceneLayout::centred;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

// The counterpart of kWinTitle for a lost game, shared by the lose dialog and the lose window.
constexpr Colour kLoseTitle{0.80f, 0.24f, 0.22f, 1};

// A button with a caption; the picture catches the pointer.
UiButton* button(World& world, SceneObject* parent, const std::string& name, Vec2 offset, Vec2 size,
                 const char* picture, const std::string& caption, int fontSize = 54) {
    SceneObject* o = centred(name, parent, offset, size);
    auto* picture_ = o->addComponent<UiImage>();
    picture_->setPicture(world.resources().loadPicture(picture));
    auto* b = o->addComponent<UiButton>();
    // The caption covers the whole button but lets the pointer through, so it does not take
    // presses from the picture below. An empty caption makes no text object at all.
    if (!caption.empty()) label(stretched(name + " Text", o), caption, fontSize, kButtonText);
    return b;
}

// A round icon button (close, for instance).
UiButton* iconButton(World& world, SceneObject* parent, const std::string& name, Vec2 offset,
                     const char* icon) {
    // The empty caption leaves the button without a text object; the icon takes its place and,
    // coming from image(), lets presses through to the round picture.
    UiButton* b = button(world, parent, name, offset, {120, 120}, "UI/Button_Round_Red", "");
    image(world, centred(name + " Icon", &b->object(), {0, 0}, {64, 64}), icon);
    return b;
}

// A dialog's root: anchored on its parent's middle with no size of its own, so that the
// spreading animation grows it from the middle to the whole parent; a dimmed backdrop and
// a panel of `panelSize`.
SceneObject* dialogPanel(World& world, SceneObject& root, Vec2 panelSize) {
    auto* r = root.addComponent<UiRect>();
    r->setSizeDelta({0, 0});
    // The backdrop is stretched, so it grows with the root from nothing to full size, while the
    // panel keeps its fixed size. The backdrop takes the presses that the panel's picture lets
    // through.
    image(world, stretched("Backdrop", &root), nullptr, kDim)->setCatchesPointer(true);
    SceneObject* panel = centred("Panel", &root, {0, 0}, panelSize);
    image(world, panel, "UI/Panel");
    return panel;
}

void buildMsgBox(SceneObject& root) {
    World& world = root.world();
    auto* r = root.addComponent<UiRect>();
    r->setSizeDelta({900, 800});
    // The box has no backdrop of its own; its picture stops presses within its 900 x 800 area.
    image(world, &root, "UI/Panel")->setCatchesPointer(true);
    auto* group = root.addComponent<FadeGroup>();
    auto* box = root.addComponent<MsgBox>();
    box->groupAlpha = group;

    UiLabel* title =
        label(centred("Title", &root, {0, 270}, {780, 130}), trMark("Checkers"), 76, kInk);
    // Made empty, since the text differs from one use of the box to the next; it is reached
    // through txtTexMessage.
    UiLabel* message = label(centred("Message", &root, {0, 40}, {760, 260}), "", 52, kSoftInk);
    message->setWraps(true);
    box->txtTile = title;
    box->txtTexMessage = message;

    // The buttons sit by their local positions from the box's middle.
    UiButton* yes =
        button(world, &root, "Yes", {0, 0}, {320, 130}, "UI/Button_Green", trMark("Yes"));
    // This replaces the {0, 0} offset passed above. With buttons 320 wide at -190 and 190, the
    // inner edges stand at -30 and 30, which leaves a gap of 60.
    yes->transform().setLocalPosition({-190, -280, 0});
    UiButton* no = button(world, &root, "No", {0, 0}, {320, 130}, "UI/Button_Red", trMark("No"));
    no->transform().setLocalPosition({190, -280, 0});
    const Handle<MsgBox> self(box);
    yes->onClick().addLayoutListener([self] {
        if (MsgBox* b = self.get()) b->onYesClick();
    });
    no->onClick().addLayoutListener([self] {
        if (MsgBox* b = self.get()) b->onNoClick();
    });
    box->btnYes = yes;
    box->btnNo = no;
}

// Calls a method without arguments on the dialog at each press. The listener holds a handle
// instead of the pointer, so a press that comes after the dialog is destroyed finds null and does
// nothing.
template <typename Dialog, typename Method>
void bind(UiButton* b, Dialog* dialog, Method method) {
    const Handle<Dialog> self(dialog);
    b->onClick().addLayoutListener([self, method] {
        if (Dialog* d = self.get()) (d->*method)();
    });
}

void buildWinDialog(SceneObject& root) {
    World& world = root.world();
    SceneObject* panel = dialogPanel(world, root, {900, 1000});
    auto* dialog = root.addComponent<ResultDialog>();
    label(centred("Title", panel, {0, 360}, {800, 140}), trMark("You Win!"), 104, kWinTitle);
    label(centred("Time Caption", panel, {-180, 170}, {360, 80}), trMark("Time"), 50, kSoftInk);
    label(centred("Best Caption", panel, {180, 170}, {360, 80}), trMark("Best"), 50, kSoftInk);
    // The two time values start empty and are handed to the dialog to fill in; the captions above
    // them stay as they are.
    dialog->currentTimeTxt = label(centred("Time", panel, {-180, 80}, {360, 110}), "", 80, kInk);
    dialog->newTimeBest = label(centred("Best", panel, {180, 80}, {360, 110}), "", 80, kInk);
    bind(button(world, panel, "Next Stage", {0, -100}, {560, 140}, "UI/Button_Green",
                trMark("Next")),
         dialog, &ResultDialog::onPlayNextStage);
    // The button is found again by the name it was given just above, so the two names must change
    // together.
    dialog->btnNextStage = panel->findChild("Next Stage")->component<UiButton>();
    bind(button(world, panel, trMark("Play Again"), {-145, -290}, {270, 130}, "UI/Button_Blue",
                trMark("Again")),
         dialog, &ResultDialog::onPlayAgain);
    // Menu and the button beside it are 270 wide at 145 and -145, so they span -280 to 280 with a
    // gap of 20, exactly as wide as the 560 button above them.
    bind(button(world, panel, "Menu", {145, -290}, {270, 130}, "UI/Button_Orange", trMark("Menu")),
         dialog, &ResultDialog::onMenuClick);
    // The offset is 50 in from the panel's top right corner: 900 / 2 - 50 = 400 and 1000 / 2 - 50
    // = 450. As the button is 120 wide, it juts 10 over both edges. The other dialogs keep the
    // same rule for their own panel heights.
    bind(iconButton(world, panel, "Close", {400, 450}, "UI/Icon_Close"), dialog,
         &ResultDialog::onClosePopup);
}

void buildLoseDialog(SceneObject& root) {
    World& world = root.world();
    SceneObject* panel = dialogPanel(world, root, {900, 800});
    // The component is given no labels here, because the texts of this dialog are fixed.
    auto* dialog = root.addComponent<LoseDialog>();
    label(centred("Title", panel, {0, 250}, {800, 140}), trMark("You Lose!"), 104, kLoseTitle);
    label(centred("Message", panel, {0, 80}, {760, 100}), trMark("Better luck next time"), 52,
          kSoftInk);
    bind(button(world, panel, "Play Again", {0, -100}, {560, 140}, "UI/Button_Green",
                trMark("Play Again")),
         dialog, &LoseDialog::onPlayAgain);
    bind(button(world, panel, "Menu", {0, -270}, {560, 140}, "UI/Button_Orange", trMark("Menu")),
         dialog, &LoseDialog::onMenuClick);
    bind(iconButton(world, panel, "Close", {400, 350}, "UI/Icon_Close"), dialog,
         &LoseDialog::onClosePopup);
}

void buildTwoPlayersDialog(SceneObject& root) {
    World& world = root.world();
    SceneObject* panel = dialogPanel(world, root, {900, 1100});
    auto* dialog = root.addComponent<TwoResultDialog>();
    // The top half belongs to the player across the table, the bottom half to player one.
    dialog->topTitleImage = label(centred("Top Result", panel, {0, 380}, {800, 140}), "", 96, kInk);
    // Mirrors the top label at the same distance from the middle, with the buttons between the
    // two. Both labels start empty, as the result decides what each side reads.
    dialog->bottitleImage =
        label(centred("Bottom Result", panel, {0, -380}, {800, 140}), "", 96, kInk);
    bind(button(world, panel, "Play Again", {0, 90}, {560, 140}, "UI/Button_Green",
                trMark("Play Again")),
         dialog, &TwoResultDialog::onPlayAgain);
    bind(button(world, panel, "Menu", {0, -80}, {560, 140}, "UI/Button_Orange", trMark("Menu")),
         dialog, &TwoResultDialog::onMenuClick);
    bind(iconButton(world, panel, "Close", {400, 500}, "UI/Icon_Close"), dialog,
         &TwoResultDialog::onClosePopup);
}

// A full-screen window: a dimmed backdrop and a panel whose fade group is the window's
// content, hidden (transparent, scale 0) until the window opens.
SceneObject* window(World& world, SceneObject& canvas, const std::string& name, Vec2 panelSize,
                    FadeGroup*& popup) {
    // Unlike a dialog's root, this one covers the canvas from the start; what opens and closes is
    // the panel alone.
    SceneObject* root = stretched(name, &canvas);
    image(world, stretched("Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    SceneObject* panel = centred("Panel", root, {0, 0}, panelSize);
    image(world, panel, "UI/Panel");
    // The fade group is returned through `popup`, and callers reach the panel as the object it
    // sits on. The root is the return value because the window's component belongs there.
    popup = panel->addComponent<FadeGroup>();
    popup->setAlpha(0);
    panel->transform().setLocalScale({0, 0, 0});
    return root;
}

// The window's last look at the board: the "Board" button at `offset` on its panel, and a
// press catcher over the whole window, made last so that it lies over everything of it.
void addLastLook(World& world, SceneObject* root, FadeGroup* popup, Vec2 offset) {
    // Must run after window(), which makes the backdrop looked up here by name, and after the
    // window's other children if the catcher is to lie on top.
    auto* look = root->addComponent<LastLook>();
    look->popup = popup;
    look->backdrop = root->findChild("Backdrop")->component<UiImage>();
    UiButton* board = button(world, &popup->object(), "Board", offset, {260, 150}, "UI/Button_Blue",
                             LastLook::kCaption, 60);
    bind(board, look, &LastLook::look);
    SceneObject* catcher = stretched("Back To Window", root);
    // Fully transparent, yet it takes presses: while it is active, a press anywhere on the window
    // goes to LastLook::back.
    image(world, catcher, nullptr, {0, 0, 0, 0})->setCatchesPointer(true);
    bind(catcher->addComponent<UiButton>(), look, &LastLook::back);
    look->catcher = catcher;
    // Left active, the catcher would cover the window's own buttons and take their presses.
    catcher->setActive(false);
}

SceneObject* buildWinWindow(World& world, SceneObject& canvas) {
    FadeGroup* popup = nullptr;
    SceneObject* root = window(world, canvas, "Win Window", {900, 960}, popup);
    SceneObject* panel = &popup->object();
    label(centred("Title", panel, {0, 340}, {800, 140}), trMark("You Win!"), 104, kWinTitle);
    label(centred("Time Caption", panel, {-190, 170}, {380, 70}), trMark("Your time (ms)"), 42,
          kSoftInk);
    label(centred("Best Caption", panel, {190, 170}, {380, 70}), trMark("Best time (ms)"), 42,
          kSoftInk);
    // Each time is shown twice: a large value under its millisecond caption, and a smaller clock
    // form in the label below it.
    UiLabel* time = label(centred("Time", panel, {-190, 80}, {380, 110}), "", 70, kInk);
    UiLabel* best = label(centred("Best", panel, {190, 80}, {380, 110}), "", 70, kInk);
    UiLabel* timeClock =
        label(centred("Time Clock", panel, {-190, -10}, {380, 70}), "", 50, kSoftInk);
    UiLabel* bestClock =
        label(centred("Best Clock", panel, {190, -10}, {380, 70}), "", 50, kSoftInk);
    // Shares its row with the Board button added further down. This one spans -360 to 90 and
    // Board, 260 wide at 230, spans 100 to 360, so the pair is centred with a gap of 10. Moving or
    // widening one means adjusting the other.
    UiButton* again = button(world, panel, "New Game", {-135, -250}, {450, 150}, "UI/Button_Green",
                             trMark("New Game"), 60);

    // Has no UiRect, so it is placed by its local position and not by anchors.
    SceneObject* confetti = SceneObject::create("Confetti", root);
    confetti->transform().setLocalPosition({0, 6, 0});
    auto* effect = confetti->addComponent<ParticleEffect>();
    effect->setPicture(world.resources().loadPicture("UI/Confetti"));
    // 90 pieces at once and then 30 a second for 3 seconds make about 180. With lifetimes of up to
    // 4 seconds, the last are gone about 7 seconds after the start.
    effect->setBurstCount(90);
    effect->setEmissionRate(30);
    effect->setEmissionDuration(3);
    effect->setLifetime({2.5f, 4.0f});
    effect->setSpeed({2.0f, 5.0f});
    // Pieces set off downwards, and the negative gravity below speeds their fall.
    effect->setDirection(-90);
    effect->setSpread(120);
    effect->setGravity({0, -3.0f});
    effect->setSpin({-360, 360});
    effect->setSize({0.12f, 0.22f});
    effect->setSpawnArea({8, 0.5f});
    effect->setFadeOut(0.3f);
    effect->setDrawingOrder(50);
    effect->setColours({{0.95f, 0.33f, 0.30f, 1},
                        {0.98f, 0.78f, 0.20f, 1},
                        {0.30f, 0.70f, 0.95f, 1},
                        {0.40f, 0.85f, 0.45f, 1},
                        {0.80f, 0.45f, 0.95f, 1}});
    // Switched off separately from the window, so showing the window's root does not bring the
    // confetti; this object has to be activated as well.
    confetti->setActive(false);

    auto* win = root->addComponent<WinController>();
    win->popup = popup;
    win->currentTimeTxt = time;
    win->newTimeBest = best;
    win->currentClockTxt = timeClock;
    win->bestClockTxt = bestClock;
    win->Confetti = confetti;
    bind(again, win, &WinController::NewGame);
    addLastLook(world, root, popup, {230, -250});
    return root;
}

SceneObject* buildLoseWindow(World& world, SceneObject& canvas) {
    FadeGroup* popup = nullptr;
    SceneObject* root = window(world, canvas, "Lose Window", {900, 760}, popup);
    SceneObject* panel = &popup->object();
    label(centred("Title", panel, {0, 230}, {800, 140}), trMark("You Lose!"), 104, kLoseTitle);
    label(centred("Message", panel, {0, 90}, {760, 100}), trMark("Better luck next time"), 52,
          kSoftInk);
    UiLabel* time = label(centred("Time", panel, {0, -20}, {760, 80}), "", 50, kInk);
    UiButton* next = button(world, panel, "New Game", {-135, -200}, {450, 150}, "UI/Button_Green",
                            trMark("New Game"), 60);
    auto* lose = root->addComponent<LoseWindow>();
    lose->popup = popup;
    lose->timeTxt = time;
    // The press only asks the window to hide, so whatever follows its closing is up to LoseWindow.
    bind(next, lose, &LoseWindow::hide);
    addLastLook(world, root, popup, {230, -200});
    return root;
}

SceneObject* buildTwoPlayersWindow(World& world, SceneObject& canvas) {
    FadeGroup* popup = nullptr;
    SceneObject* root = window(world, canvas, "Two Players Window", {900, 700}, popup);
    SceneObject* panel = &popup->object();
    UiLabel* top = label(centred("Result", panel, {0, 170}, {820, 150}), "", 86, kInk);
    UiLabel* time = label(centred("Time", panel, {0, 30}, {760, 80}), "", 50, kSoftInk);
    UiButton* again = button(world, panel, "Play Again", {-135, -170}, {450, 150},
                             "UI/Button_Green", trMark("Play Again"), 60);
    // The component goes on the root, not on the panel, so it is not affected by the panel's zero
    // scale and transparency.
    auto* two = root->addComponent<TowPlayersWindow>();
    two->popup = popup;
    two->Top = top;
    two->timeTxt = time;
    bind(again, two, &TowPlayersWindow::Hide);
    addLastLook(world, root, popup, {230, -170});
    return root;
}

SceneObject* buildNewGameWindow(World& world, SceneObject& canvas) {
    FadeGroup* popup = nullptr;
    SceneObject* root = window(world, canvas, "New Game Window", {860, 1340}, popup);
    SceneObject* panel = &popup->object();
    label(centred("Title", panel, {0, 540}, {760, 130}), trMark("New Game"), 92, kInk);
    auto* newGame = root->addComponent<NewGameWindow>();
    newGame->popup = popup;
    // The command is what the press handler receives and also names the button's object. It is
    // kept apart from the caption, so translating the caption leaves the command unchanged.
    struct Choice {
        const char* command;
        const char* caption;
        const char* picture;
    };
    static constexpr Choice kChoices[] = {
        {"EASY", trMark("Easy"), "UI/Button_Green"},
        {"MEDIUM", trMark("Medium"), "UI/Button_Blue"},
        {"HARD", trMark("Hard"), "UI/Button_Orange"},
        {"EXPERT", trMark("Expert"), "UI/Button_Red"},
        {"MASTER", trMark("Master"), "UI/Button_Purple"},
        {"TWOPLAYER", trMark("Two Players"), "UI/Button_Grey"},
    };
    // Six buttons 165 units apart under the title keep clear of the panel's rounded foot.
    float y = 330;
    // The buttons run from 330 down to 330 - 5 * 165 = -495, where the last one ends at -563,
    // above the panel's edge at -670. At 136 high they stand 29 apart. Another choice would come
    // down to -728, so the panel or the step would have to change.
    for (const Choice& c : kChoices) {
        UiButton* b = button(world, panel, c.command, {0, y}, {600, 136}, c.picture, c.caption, 58);
        // Scaled to nothing on top of the panel's own zero scale: opening the panel is not enough,
        // each button has to be scaled up too.
        b->transform().setLocalScale({0, 0, 0});
        const Handle<NewGameWindow> self(newGame);
        // bind() takes only methods without arguments, so this listener is written out. It keeps
        // its own copy of the command, one for each button.
        const std::string command = c.command;
        b->onClick().addLayoutListener([self, command] {
            if (NewGameWindow* w = self.get()) w->MenuBtns(command);
        });
        // Kept in the order of kChoices, from the top button to the bottom one.
        newGame->buttons.emplace_back(&b->object());
        y -= 165;
    }
    return root;
}

}  // namespace

// Each dialog class owns the path its template is registered under, so the code that creates a
// dialog and this registration share one constant. Nothing is built until the library is asked for
// the template.
void SessionTemplates::registerWith(TemplateLibrary& library) {
    library.registerTemplate(MsgBox::kTemplate, buildMsgBox);
    library.registerTemplate(ResultDialog::kTemplate, buildWinDialog);
    library.registerTemplate(LoseDialog::kTemplate, buildLoseDialog);
    library.registerTemplate(TwoResultDialog::kTemplate, buildTwoPlayersDialog);
}

// Builds the four windows as siblings under the canvas, in an order that puts later ones over
// earlier ones. The returned pointers name the windows' roots, which the caller activates to show
// them.
SessionTemplates::Windows SessionTemplates::buildWindows(World& world, SceneObject& canvas) {
    Windows w;
    w.win = buildWinWindow(world, canvas);
    w.lose = buildLoseWindow(world, canvas);
    w.twoPlayers = buildTwoPlayersWindow(world, canvas);
    w.newGame = buildNewGameWindow(world, canvas);
    // Hidden only now: their components had their creation calls while the windows were
    // active, so each window's instance is there from the scene's start.
    for (SceneObject* o : {w.win, w.lose, w.twoPlayers, w.newGame}) o->setActive(false);
    return w;
}
