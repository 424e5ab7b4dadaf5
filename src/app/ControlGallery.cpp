/*
 * Builds a demonstration scene in code: a camera looking at a checkers board drawn in world units,
 * and over it a canvas with a panel of controls. The build is a single pass that places the scene
 * pictures, then the canvas, then the controls from top to bottom through the Layout helper. From
 * then on the scene runs by callbacks: listeners on the controls write to a label and the log,
 * while two components take the world's clock and move the king, the bars and the stars. The
 * animator is added before the controls it drives, so its pointers are filled in as those are
 * made.
 */
#include "app/ControlGallery.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/InputState.h"
#include "platform/media/Resources.h"
#include "platform/objects/Component.h"
#include "platform/objects/Scene.h"
#include "platform/objects/SceneDirector.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropDown.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiToggle.h"
#include "platform/view/Camera.h"
#include "platform/view/ImageRenderer.h"

using namespace platform;

namespace {

// Labels take this light colour by default, for the dark panel; captions default to kDarkText
// because they lie on a control's own picture.
constexpr Colour kText{0.96f, 0.94f, 0.88f, 1};
constexpr Colour kDarkText{0.15f, 0.12f, 0.10f, 1};

// Keeps a scene picture turning and bobbing, so a still screenshot and a running window
// both show that frames advance.
class GallerySpinner : public Component {
public:
    GallerySpinner(Vec3 home, float degreesPerSecond) : home_(home), speed_(degreesPerSecond) {}

protected:
    void everyFrame() override {
        // Angle and height come from the clock's total time, not from steps added up, so uneven
        // frames cause no drift. At 40 degrees a second the picture has made one full turn after 9
        // seconds.
        const auto t = static_cast<float>(world().clock().time());
        transform().setLocalEulerAngles({0, 0, t * speed_});
        // The position is written afresh from home_ each frame, so moving the object from
        // elsewhere has no lasting effect; change home_ instead. The height swings 0.15 units
        // either side of it.
        transform().setLocalPosition({home_.x, home_.y + 0.15f * std::sin(t * 3), home_.z});
    }

private:
    Vec3 home_;
    float speed_;
};

// Runs the progress bar, the radial timer and the fading panel, and counts back-key presses.
class GalleryAnimator : public Component {
public:
    // The pointers are borrowed from scene objects and set by build after this component exists. A
    // null one means that effect is skipped.
    UiImage* bar = nullptr;
    UiImage* timer = nullptr;
    FadeGroup* fading = nullptr;
    UiLabel* backLabel = nullptr;

protected:
    void everyFrame() override {
        const double t = world().clock().time();
        // Fills from 0 to 1 in 4 seconds, then starts again: at t = 5 the remainder of 1.25 is
        // 0.25, a quarter full.
        if (bar != nullptr) bar->setFillAmount(static_cast<float>(std::fmod(t / 4.0, 1.0)));
        // Runs the other way, from full to empty in 3 seconds: at t = 1.5 half is left.
        if (timer != nullptr) timer->setFillAmount(1 - static_cast<float>(std::fmod(t / 3.0, 1.0)));
        // The cosine lies between -1 and 1, so alpha moves between 0.1 and 1 and the stars do not
        // vanish entirely.
        if (fading != nullptr)
            fading->setAlpha(0.55f + 0.45f * static_cast<float>(std::cos(t * 2)));
        if (world().input().backPressed() && backLabel != nullptr) {
            // Counted inside the null test, so presses made while there is no label are neither
            // counted nor logged.
            ++backPresses_;
            backLabel->setText(backPresses_ == 1
                                   ? "Back key pressed once"
                                   : "Back key pressed " + std::to_string(backPresses_) + " times");
            world().log().info("gallery: back key");
        }
    }

private:
    int backPresses_ = 0;
};

// Lays out the gallery in canvas units (1080 x 1920, origin bottom left).
struct Layout {
    // A reference, and the Layout itself is a local of build. Listeners outlive it, so they must
    // capture the controls they need and not this helper.
    World& world;

    // An element whose rectangle has its lower-left corner at (x, y) of the parent's
    // rectangle (stretched over all of it with `fill`).
    SceneObject* element(const std::string& name, SceneObject* parent, float x, float y, float w,
                         float h) const {
        // Both anchors sit on the parent's lower-left corner and the pivot is the middle, so the
        // anchored position is that of the centre. An element at (60, 890) of size 400 x 110 is
        // therefore placed at (260, 945).
        SceneObject* o = SceneObject::create(name, parent);
        auto* r = o->addComponent<UiRect>();
        r->setAnchorMin({0, 0});
        r->setAnchorMax({0, 0});
        r->setPivot({0.5f, 0.5f});
        r->setAnchoredPosition({x + w / 2, y + h / 2});
        r->setSizeDelta({w, h});
        return o;
    }
    SceneObject* fill(const std::string& name, SceneObject* parent) const {
        SceneObject* o = SceneObject::create(name, parent);
        auto* r = o->addComponent<UiRect>();
        // Anchors on opposite corners tie the rectangle to the parent's size, so it needs no
        // numbers of its own and follows when the parent is resized.
        r->setAnchorMin({0, 0});
        r->setAnchorMax({1, 1});
        return o;
    }
    UiImage* image(SceneObject* o, const char* picture, Colour tint = {1, 1, 1, 1}) const {
        auto* i = o->addComponent<UiImage>();
        // With a null name no picture is loaded and the tint alone is set, which the scroll view
        // uses for its backing.
        if (picture != nullptr) i->setPicture(world.resources().loadPicture(picture));
        i->setColour(tint);
        return i;
    }
    UiLabel* label(SceneObject* o, std::string text, int size, TextAlign align = TextAlign::Left,
                   Colour colour = kText) const {
        auto* l = o->addComponent<UiLabel>();
        l->setText(std::move(text));
        l->setFontSize(size);
        l->setAlign(align);
        l->setColour(colour);
        return l;
    }
    UiLabel* caption(SceneObject* parent, std::string text, int size,
                     Colour colour = kDarkText) const {
        // The text gets a child object of its own, stretched over the parent, so that it is
        // centred on the control whatever the control's size.
        return label(fill("Label", parent), std::move(text), size, TextAlign::Center, colour);
    }
};

// Works in world units with the origin at the centre of the camera's view, unlike the controls,
// whose canvas starts at the bottom left.
void buildScenePictures(Scene& scene, World& world) {
    SceneObject* cameraObject = SceneObject::createIn(scene, "Main Camera");
    cameraObject->transform().setLocalPosition({0, 0, -10});
    auto* camera = cameraObject->addComponent<Camera>();
    camera->setMain(true);
    // 19.2 world units from bottom to top: one unit is 100 canvas units.
    camera->setOrthographicSize(9.6f);

    // Pictures share z = 0, so the drawing order decides what covers what: background -10, board
    // 0, men and hint 1, king 2, crown 3.
    auto picture = [&](const char* name, const char* path, Vec3 at, Vec2 size, int order) {
        SceneObject* o = SceneObject::createIn(scene, name);
        o->transform().setLocalPosition(at);
        auto* r = o->addComponent<ImageRenderer>();
        r->setPicture(world.resources().loadPicture(path));
        r->setDrawingSize(size);
        r->setDrawingOrder(order);
        return o;
    };
    picture("Background", "skin/Backgrounds/0", {0, 0, 0}, {10.8f, 19.2f}, -10);
    picture("Board", "skin/board/0", {0, 4.3f, 0}, {5.6f, 5.6f}, 0);
    // Pieces on dark squares of the 8 x 8 board (0.7 units a square).
    const float square = 0.7f;
    // The board is 5.6 units wide around (0, 4.3), so its lower-left corner is (-2.8, 1.5), and
    // the added half puts a piece in the middle of its square. Column 0, row 0 gives (-2.45,
    // 1.85); column 7, row 7 gives (2.45, 6.75).
    auto onSquare = [&](int col, int row) {
        return Vec3{-2.8f + square * (static_cast<float>(col) + 0.5f),
                    4.3f - 2.8f + square * (static_cast<float>(row) + 0.5f), 0};
    };
    // Dark squares are those where column plus row is even: columns 0, 2, 4 and 6 in row 0, and 1,
    // 3, 5 and 7 in row 7.
    for (int col = 0; col < 8; col += 2)
        picture("Red man", "skin/piece/0", onSquare(col, 0), {0.62f, 0.62f}, 1);
    for (int col = 1; col < 8; col += 2)
        picture("Black man", "skin/piece/1", onSquare(col, 7), {0.62f, 0.62f}, 1);
    picture("Hint", "skin/hints/can_move", onSquare(3, 3), {0.7f, 0.7f}, 1);
    SceneObject* king = picture("King", "skin/piece/2", onSquare(4, 4), {0.62f, 0.62f}, 2);
    // The home must be the square the king was placed on, because the spinner overwrites the
    // position and would otherwise make the king jump on its first frame.
    king->addComponent<GallerySpinner>(onSquare(4, 4), 40.0f);
    // A child of the king, so it turns and bobs with it and needs no spinner.
    SceneObject* crown = SceneObject::create("Crown", king);
    auto* crownPicture = crown->addComponent<ImageRenderer>();
    crownPicture->setPicture(world.resources().loadPicture("skin/crown"));
    crownPicture->setDrawingSize({0.4f, 0.4f});
    crownPicture->setDrawingOrder(3);
}

void build(Scene& scene) {
    World& world = scene.world();
    buildScenePictures(scene, world);

    SceneObject* canvas = SceneObject::createIn(scene, "Canvas");
    canvas->addComponent<Canvas>();
    const Layout ui{world};
    // Added while its pointers are still null; the controls it drives are assigned further down.
    auto* animator = canvas->addComponent<GalleryAnimator>();

    ui.label(ui.element("Title", canvas, 0, 1780, 1080, 110), "Control gallery", 72,
             TextAlign::Center);

    // A panel behind the controls, so the text reads on any background.
    SceneObject* panel = ui.element("Panel", canvas, 30, 20, 1020, 1080);
    ui.image(panel, "UI/Panel_Dark", {1, 1, 1, 0.92f});

    // Button, and what clicking it does.
    SceneObject* buttonObject = ui.element("Button", panel, 60, 890, 400, 110);
    ui.image(buttonObject, "UI/Button_Green");
    ui.caption(buttonObject, "Click me", 48, kText);
    auto* button = buttonObject->addComponent<UiButton>();
    UiLabel* clicks =
        ui.label(ui.element("Clicks", panel, 500, 890, 500, 110), "Not clicked yet", 44);
    // The listener runs long after build has returned, and its captures are const, so the count
    // lives on the heap and is shared with it. A captured plain int could not be increased there.
    auto count = std::make_shared<int>(0);
    // Every control says in the log what it did: the smoke run reads it back.
    Log& log = world.log();
    // The text is made before the count goes up: a stored 0 reads "Clicked once", a stored 1 reads
    // "Clicked 2 times".
    button->onClick().addLayoutListener([clicks, count, &log] {
        clicks->setText(*count == 0 ? "Clicked once"
                                    : "Clicked " + std::to_string(*count + 1) + " times");
        ++*count;
        log.info("gallery: button clicked");
    });

    // Toggle with a check mark.
    SceneObject* toggleObject = ui.element("Toggle", panel, 40, 750, 100, 100);
    ui.image(toggleObject, "UI/Button_Round_Grey");
    SceneObject* mark = ui.fill("Checkmark", toggleObject);
    ui.image(mark, "UI/Dot_Full");
    auto* toggle = toggleObject->addComponent<UiToggle>();
    toggle->setCheckmark(mark);
    UiLabel* toggleText =
        ui.label(ui.element("ToggleText", panel, 170, 750, 500, 100), "Sound on", 44);
    // The listener is added after this, so the starting state reaches neither label nor log. The
    // label's first text, "Sound on", has to agree with it by hand.
    toggle->setIsOnQuietly(true);
    toggle->onValueChanged().addLayoutListener([toggleText, &log](bool on) {
        toggleText->setText(on ? "Sound on" : "Sound off");
        log.info(std::string("gallery: toggle ") + (on ? "on" : "off"));
    });
    ui.image(ui.element("SoundIcon", panel, 880, 750, 100, 100), "UI/Icon_Sound_On")
        ->setCatchesPointer(false);

    // Slider: a track, a fill area and a handle area, each stretched over the track.
    SceneObject* sliderObject = ui.element("Slider", panel, 60, 630, 620, 60);
    ui.image(sliderObject, "UI/Bar_Back");
    SceneObject* fillArea = ui.fill("Fill Area", sliderObject);
    SceneObject* fillObject = ui.fill("Fill", fillArea);
    ui.image(fillObject, "UI/Bar_Fill")->setCatchesPointer(false);
    SceneObject* handleArea = ui.fill("Handle Area", sliderObject);
    SceneObject* handleObject = SceneObject::create("Handle", handleArea);
    // Anchored along the left edge over the full height of the area, so the size is 80 wide and 20
    // more than the track's 60 in height: an 80 x 80 square.
    auto* handleRect = handleObject->addComponent<UiRect>();
    handleRect->setAnchorMin({0, 0});
    handleRect->setAnchorMax({0, 1});
    handleRect->setSizeDelta({80, 20});
    ui.image(handleObject, "UI/Button_Round_Blue");
    auto* slider = sliderObject->addComponent<UiSlider>();
    // The slider works on these two rectangles, so both must exist before they are handed over.
    slider->setFillRect(fillObject->component<UiRect>());
    slider->setHandleRect(handleRect);
    UiLabel* sliderText =
        ui.label(ui.element("SliderText", panel, 720, 610, 280, 100), "Volume 50%", 44);
    // Must match the "Volume 50%" written above, since no listener is attached yet.
    slider->setValueQuietly(0.5f);
    slider->onValueChanged().addLayoutListener([sliderText, &log](float v) {
        // Rounded to the nearest whole percent: 0.567 shows 57%, where a plain cast would cut it
        // to 56%.
        const std::string percent = std::to_string(static_cast<int>(std::lround(v * 100))) + "%";
        sliderText->setText("Volume " + percent);
        log.info("gallery: slider at " + percent);
    });

    // Drop-down list.
    SceneObject* dropObject = ui.element("DropDown", panel, 40, 480, 440, 100);
    ui.image(dropObject, "UI/Button_Blue");
    UiLabel* dropCaption = ui.caption(dropObject, "", 44, kText);
    auto* drop = dropObject->addComponent<UiDropDown>();
    drop->setCaptionLabel(dropCaption);
    drop->setOptions({"Easy", "Medium", "Hard", "Expert"});
    // Options count from 0, so 1 is "Medium"; the Level label beside the list starts with the same
    // word.
    drop->setValueQuietly(1);
    UiLabel* level = ui.label(ui.element("Level", panel, 520, 480, 480, 100), "Level: Medium", 44);
    // The index is ignored and the list is asked for its text, so label and log cannot disagree
    // with the options if those are reordered.
    drop->onValueChanged().addLayoutListener([level, drop, &log](int) {
        level->setText("Level: " + drop->shownOption());
        log.info("gallery: level " + drop->shownOption());
    });

    // A sideways scroll view of stage boxes; the content is wider than the screen.
    SceneObject* scrollObject = ui.element("Stages", panel, 0, 270, 1020, 180);
    ui.image(scrollObject, nullptr, {0, 0, 0, 0.25f});
    auto* scroll = scrollObject->addComponent<UiScrollView>();
    scroll->setVertical(false);
    // Shared on the heap for the same reason as the click count: the listener must remember it
    // between calls.
    auto told = std::make_shared<bool>(false);
    scroll->onScrolled().addLayoutListener([&log, told](Vec2) {
        // Once is enough for the log.
        if (!*told) log.info("gallery: stages scrolled");
        *told = true;
    });
    // Twelve boxes at a pitch of 170 plus a margin of 20 make 2060 units, about twice the 1020 of
    // the view. The last box ends at 20 + 11 * 170 + 150 = 2040, leaving 20 on the right as on the
    // left.
    SceneObject* content = ui.element("Content", scrollObject, 0, 0, 12 * 170 + 20, 180);
    scroll->setContent(content->component<UiRect>());
    for (int i = 0; i < 12; ++i) {
        SceneObject* stage =
            ui.element("Stage " + std::to_string(i + 1), content, 20 + i * 170.0f, 20, 150, 140);
        // The boxes take no pointer input, which leaves presses and drags to the scroll view
        // behind them. The first four differ in picture and text colour.
        ui.image(stage, i < 4 ? "UI/StageBox_1" : "UI/StageBox_2")->setCatchesPointer(false);
        ui.caption(stage, std::to_string(i + 1), 52, i < 4 ? kDarkText : kText);
    }

    // Progress bar (horizontal fill), radial timer and a fading panel of stars.
    SceneObject* barObject = ui.element("Progress", panel, 40, 170, 520, 50);
    ui.image(barObject, "UI/Bar_Back");
    SceneObject* barFill = ui.fill("Progress Fill", barObject);
    // Only the fill method is chosen here; the amount is set by the animator on each frame.
    animator->bar = ui.image(barFill, "UI/Bar_Fill");
    animator->bar->setFillMethod(FillMethod::Horizontal);
    SceneObject* timerObject = ui.element("Timer", panel, 600, 130, 120, 120);
    ui.image(timerObject, "UI/Button_Round_Grey", {1, 1, 1, 0.4f});
    animator->timer = ui.image(ui.fill("Timer Fill", timerObject), "UI/Button_Round_Orange");
    animator->timer->setFillMethod(FillMethod::Radial);
    SceneObject* stars = ui.element("Stars", panel, 760, 140, 240, 100);
    // The group sits on the parent of the stars, so one alpha fades the three together.
    animator->fading = stars->addComponent<FadeGroup>();
    for (int i = 0; i < 3; ++i)
        ui.image(ui.element("Star", stars, i * 80.0f, 10, 80, 80),
                 i < 2 ? "UI/Star_Full" : "UI/Star_Empty");

    // A button that cannot be used, and what the back key did.
    SceneObject* offObject = ui.element("Disabled Button", panel, 40, 40, 300, 90);
    ui.image(offObject, "UI/Button_Grey");
    ui.caption(offObject, "Disabled", 40);
    offObject->addComponent<UiButton>()->setInteractable(false);
    // The animator rewrites this label on the back key, and leaves the key alone until the pointer
    // is set.
    animator->backLabel =
        ui.label(ui.element("Back", panel, 370, 40, 630, 90), "Press Escape (back)", 40);
}

}  // namespace

void ControlGallery::registerScene(SceneDirector& scenes) {
    scenes.registerScene(kSceneName, build);
}
