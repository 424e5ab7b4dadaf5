#include "scenes/SaveNoticeTemplate.h"

#include "platform/objects/SceneObject.h"
#include "platform/objects/TemplateLibrary.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiLabel.h"
#include "scenes/SceneLayout.h"
#include "shell/SaveNotice.h"

void SaveNoticeTemplate::registerWith(platform::TemplateLibrary& library) {
    library.registerTemplate(kPath, [](platform::SceneObject& object) {
        using namespace platform;
        auto* canvas = object.addComponent<Canvas>();
        canvas->setLayer(kCanvasLayer);
        // High on the screen, where the game shows the opponent's turn marker and the
        // menus their titles: for a moment, and the pointer goes through it.
        SceneObject* panel = SceneLayout::element("Save Notice", &object, {540, 1512}, {1000, 92});
        SceneLayout::image(object.world(), panel, "UI/Hud_Pill", {1.0f, 0.62f, 0.58f, 0.96f});
        UiLabel* text = SceneLayout::label(
            SceneLayout::element("Save Notice Text", panel, {500, 46}, {940, 88}), "", 34,
            {1, 1, 1, 1});
        text->setWraps(true);
        auto* notice = object.addComponent<SaveNotice>();
        notice->panel = panel;
        notice->text = text;
    });
}
