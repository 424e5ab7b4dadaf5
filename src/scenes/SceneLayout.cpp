/*
 * Puts interface objects together for the scene builders. The functions element, centred and
 * stretched create an object under its parent and give it a UiRect; image and label then add what
 * is drawn to an object that already exists.
 */
#include "scenes/SceneLayout.h"

#include <utility>

#include "platform/media/Resources.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace SceneLayout {

SceneObject* element(const std::string& name, SceneObject* parent, Vec2 centre, Vec2 size) {
    SceneObject* o = SceneObject::create(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->setAnchorMin({0, 0});
    r->setAnchorMax({0, 0});
    r->setAnchoredPosition(centre);
    r->setSizeDelta(size);
    return o;
}

SceneObject* centred(const std::string& name, SceneObject* parent, Vec2 offset, Vec2 size) {
    SceneObject* o = SceneObject::create(name, parent);
    auto* r = o->addComponent<UiRect>();
    // The anchors are left as UiRect makes them, so the offset counts from the parent's middle
    // only as long as that is their default.
    r->setAnchoredPosition(offset);
    r->setSizeDelta(size);
    return o;
}

SceneObject* stretched(const std::string& name, SceneObject* parent) {
    SceneObject* o = SceneObject::create(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->setAnchorMin({0, 0});
    r->setAnchorMax({1, 1});
    return o;
}

UiImage* image(World& world, SceneObject* o, const char* path, Colour tint) {
    auto* i = o->addComponent<UiImage>();
    if (path != nullptr) i->setPicture(world.resources().loadPicture(path));
    i->setColour(tint);
    // Callers that must stop presses, such as those making backdrops, turn this back on through
    // the returned pointer.
    i->setCatchesPointer(false);
    return i;
}

UiLabel* label(SceneObject* o, std::string text, int size, Colour colour, TextAlign align) {
    auto* l = o->addComponent<UiLabel>();
    l->setMessage(std::move(text));
    l->setFontSize(size);
    l->setAlign(align);
    l->setColour(colour);
    l->setCatchesPointer(false);
    return l;
}

}  // namespace SceneLayout
