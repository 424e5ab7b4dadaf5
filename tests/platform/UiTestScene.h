#pragma once

#include <string>

#include "platform/headless/HeadlessBackend.h"
#include "platform/media/DrawList.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiDrawing.h"
#include "platform/ui/UiRect.h"

namespace uitest {

using namespace platform;

// A headless world with one canvas, and shorthand for placing elements and for pointing at
// them in canvas units.
class UiTestScene {
public:
    explicit UiTestScene(int width = 1080, int height = 1920) {
        backend.setScreenSize(width, height);
        canvas = SceneObject::create("Canvas");
        canvas->addComponent<Canvas>();
    }

    HeadlessBackend backend;
    World& world = backend.world();
    SceneObject* canvas = nullptr;

    // An object under `parent` whose rectangle has its lower-left corner at (x, y) of the
    // parent's rectangle and the given size; its pivot is its centre.
    SceneObject* element(const std::string& name, SceneObject* parent, float x, float y, float w,
                         float h) {
        SceneObject* o = SceneObject::create(name, parent);
        auto* r = o->addComponent<UiRect>();
        r->setAnchorMin({0, 0});
        r->setAnchorMax({0, 0});
        r->setPivot({0.5f, 0.5f});
        r->setAnchoredPosition({x + w / 2, y + h / 2});
        r->setSizeDelta({w, h});
        return o;
    }
    template <typename T>
    T* add(const std::string& name, SceneObject* parent, float x, float y, float w, float h) {
        return element(name, parent, x, y, w, h)->addComponent<T>();
    }

    float factor() { return Canvas::scaleFactorFor(world.screen()); }
    Vec2 pixels(Vec2 canvasPoint) { return canvasPoint * factor(); }

    // A click at a canvas point: the press frame and the release frame.
    void click(Vec2 at) {
        backend.click(pixels(at));
        backend.stepFrames(2);
    }
    void moveMouse(Vec2 to) {
        backend.input().moveMouse(pixels(to));
        backend.step();
    }
    void press(Vec2 at) {
        backend.input().pressMouse(pixels(at));
        backend.step();
    }
    void release(Vec2 at) {
        backend.input().releaseMouse(pixels(at));
        backend.step();
    }

    DrawList draw() {
        DrawList list;
        drawUi(world, list);
        return list;
    }
};

}  // namespace uitest
