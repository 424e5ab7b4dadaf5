/*
 * Builds what a played stage shows on screen and wires it to one StagePlay component. build()
 * creates that component on the game object, links it with the manager in both directions and
 * makes the goal line. buildWindow() then adds the result window and fills further fields of the
 * same StagePlay, so build() has to run first. Both leave what they made inactive, to be shown and
 * filled through the fields set here, and the window's buttons call back into StagePlay.
 */
#include "scenes/StagePlayLayout.h"

#include <string>

#include "base/Translation.h"
#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiLabel.h"
#include "scenes/ResultWindowLook.h"
#include "scenes/SceneLayout.h"
#include "session/GameManager.h"
#include "session/StagePlay.h"

using namespace platform;
using namespace ResultWindowLook;
using checkers::trMark;
using SceneLayout::centred;
using SceneLayout::element;
using SceneLayout::image;
using SceneLayout::label;
using SceneLayout::stretched;

namespace {

constexpr Vec2 kGoalCentre{Scenes::StagePlayLayout::kGoalCentreX,
                           Scenes::StagePlayLayout::kGoalCentreY};
constexpr Vec2 kGoalSize{Scenes::StagePlayLayout::kGoalWidth, Scenes::StagePlayLayout::kGoalHeight};
constexpr int kGoalFontSize = 38;
// The stars of the window: three in a row, the middle one a little higher.
constexpr float kStarSide = 170;
constexpr float kStarStep = 200;

// The caption's label is stretched over the whole button, so the text is laid out within the
// button's own size. The click is connected separately, by bind().
UiButton* button(World& world, SceneObject* parent, const std::string& name, Vec2 offset, Vec2 size,
                 const char* picture, const std::string& caption) {
    SceneObject* o = centred(name, parent, offset, size);
    image(world, o, picture);
    auto* b = o->addComponent<UiButton>();
    label(stretched(name + " Text", o), caption, 56, kButtonText);
    return b;
}

// Makes a click call `method` on the stage. The listener keeps a Handle and resolves it at each
// click, so a click after the StagePlay is gone does nothing, where a captured raw pointer would
// dangle.
template <typename Method>
void bind(UiButton* b, StagePlay& stage, Method method) {
    const Handle<StagePlay> self(&stage);
    b->onClick().addLayoutListener([self, method] {
        if (StagePlay* s = self.get()) (s->*method)();
    });
}

}  // namespace

namespace Scenes {
namespace StagePlayLayout {

StagePlay* build(World& world, GameController& app, GameManager& manager, SceneObject& game,
                 SceneObject& canvas) {
    auto* stage = game.addComponent<StagePlay>();
    stage->app = &app;
    stage->manager = &manager;
    manager.stagePlay = stage;

    SceneObject* goal = element(kGoalName, &canvas, kGoalCentre, kGoalSize);
    image(world, goal, "UI/Hud_Pill");
    // The text box is narrower than the panel by the panel's height: 800 - 84 = 716, which leaves
    // 42 units free at each end.
    stage->goalText = label(element("Stage Goal Text", goal, kGoalSize * 0.5f,
                                    {kGoalSize.x - kGoalSize.y, kGoalSize.y - 4}),
                            "", kGoalFontSize, kButtonText);
    stage->goalPanel = goal;
    goal->setActive(false);
    return stage;
}

void buildWindow(World& world, StagePlay& stage, SceneObject& canvas) {
    SceneObject* root = stretched(kWindowName, &canvas);
    // The backdrop takes the pointer so that presses beside the panel do not reach what lies under
    // the window.
    image(world, stretched("Backdrop", root), nullptr, kDim)->setCatchesPointer(true);
    SceneObject* panel = centred("Panel", root, {0, 0}, {900, 1080});
    image(world, panel, "UI/Panel");
    auto* popup = panel->addComponent<FadeGroup>();
    // The panel starts transparent and at scale zero, so activating the window alone shows just
    // the backdrop; alpha and scale must both be raised before the panel can be seen.
    popup->setAlpha(0);
    panel->transform().setLocalScale({0, 0, 0});

    stage.titleText = label(centred("Title", panel, {0, 410}, {820, 130}), "", 88, kWinTitle);
    UiLabel* line = label(centred("Stage", panel, {0, 305}, {820, 70}), "", 40, kSoftInk);
    line->setWraps(true);
    stage.stageText = line;
    // Indices 0, 1 and 2 give x = -200, 0 and 200; with sides of 170 that leaves 30 units between
    // neighbours.
    for (int i = 0; i < 3; ++i) {
        const float x = kStarStep * static_cast<float>(i - 1);
        const float y = i == 1 ? 150.0f : 125.0f;
        SceneObject* star =
            centred("Star " + std::to_string(i + 1), panel, {x, y}, {kStarSide, kStarSide});
        image(world, star, "UI/Star_Empty");
        SceneObject* fill = stretched("Star Fill", star);
        image(world, fill, "UI/Star_Full");
        fill->setActive(false);
        // The array holds the filled stars, not the outlines: activating an entry covers its
        // outline, which stays in place either way.
        stage.stars[static_cast<std::size_t>(i)] = fill;
    }
    stage.timeText = label(centred("Time", panel, {-190, -25}, {380, 70}), "", 46, kInk);
    stage.turnsText = label(centred("Turns", panel, {190, -25}, {380, 70}), "", 46, kInk);
    UiLabel* reason = label(centred("Reason", panel, {0, -110}, {820, 70}), "", 40, kSoftInk);
    reason->setWraps(true);
    stage.reasonText = reason;

    // This button and "Try Again" have the same place and size and both start active, so whoever
    // opens the window must leave at most one of them on.
    UiButton* next = button(world, panel, "Next Stage", {0, -250}, {600, 140}, "UI/Button_Green",
                            trMark("Next stage"));
    bind(next, stage, &StagePlay::NextStage);
    UiButton* again = button(world, panel, "Try Again", {0, -250}, {600, 140}, "UI/Button_Green",
                             trMark("Try again"));
    bind(again, stage, &StagePlay::TryAgain);
    UiButton* list = button(world, panel, "Stage List", {0, -410}, {600, 130}, "UI/Button_Orange",
                            trMark("Stage list"));
    bind(list, stage, &StagePlay::StageList);
    stage.nextButton = &next->object();
    stage.againButton = &again->object();
    stage.listButton = &list->object();

    stage.window = root;
    stage.popup = popup;
    root->setActive(false);
}

}  // namespace StagePlayLayout
}  // namespace Scenes
