#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/Handle.h"

namespace platform {

class Routine;
class RoutineHandle;
class SceneObject;
class Transform;
class World;

// A piece of behaviour or data attached to a scene object. The world calls its hooks:
// whenCreated once it is added (or, on an inactive object, once the object first becomes
// active), whenEnabled / whenDisabled as it becomes active-and-enabled or stops being
// so, beforeFirstFrame once before its first everyFrame, everyFrame once a frame while
// active and enabled, and whenDestroyed when it goes (at the end of the frame in which
// it was destroyed).
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // The scene object this component is attached to.
    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const;

    // The first component of type T on the same scene object, or null.
    template <typename T>
    T* component() const;

    // Starts a timed routine hosted by this component. Its first step runs inside this
    // call; it ends silently when the component goes or its object is deactivated.
    RoutineHandle startRoutine(Routine routine);
    // Stops a routine of this component (nothing when it already ended).
    void stopRoutine(const RoutineHandle& routine);
    void stopAllRoutines();

    // Destroys this component at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return destroying_; }

    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
    Handle<Component> handle() { return {this, token_}; }

protected:
    virtual void whenCreated() {}
    virtual void whenEnabled() {}
    virtual void whenDisabled() {}
    virtual void beforeFirstFrame() {}
    virtual void everyFrame() {}
    virtual void whenDestroyed() {}

private:
    friend class SceneObject;
    friend class World;

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    // whenEnabled has run without a matching whenDisabled.
    bool live_ = false;
    bool destroying_ = false;
    // Index in the world's list of components.
    std::size_t slot_ = 0;
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

}  // namespace platform
