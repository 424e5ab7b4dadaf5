#pragma once

#include <mutex>
#include <string>
#include <typeinfo>

#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/objects/Component.h"
#include "platform/objects/SceneObject.h"
#include "platform/objects/World.h"

namespace monosingleton_detail {
// The plain class name of a type, without namespaces: "SoundController" for
// game::SoundController.
std::string plainClassName(const std::type_info& type);
}  // namespace monosingleton_detail

// A component that exists once per type T (the concrete component) and survives scene
// changes: Instance() finds it in the loaded scenes or makes an object for it.
//
// Once a singleton component is destroyed without having purged itself, Instance()
// yields nothing for the rest of the process. Destroying a World destroys every object
// in it, singletons included, so that also ends Instance() for good; tests that make a
// World per case call resetApplicationQuitForTests() to start afresh.
template <typename T>
class MonoSingleton : public platform::Component {
public:
    // The single component, or null once the application is quitting.
    static T* Instance() {
        // Once the singleton has gone for good (the application is quitting), there is
        // nothing to hand out, and making a new one would outlive the world.
        if (_isApplicationQuit) return nullptr;
        // A recursive lock, because T's creation calls, run while it is held, may
        // ask for Instance() again (that is how a duplicate notices it is one).
        std::lock_guard<std::recursive_mutex> guard(_lock);
        if (_instance) return _instance.get();
        // Not known yet: one the scenes already hold is the singleton. Two of them is a
        // mistake of the scene's, told in the log; the first found is used.
        platform::World& world = platform::World::current();
        _instance = world.findComponent<T>();
        if (world.findComponents<T>().size() >= 2) {
            world.log().error(
                "There is more than 1 instance of this class in scene view , please check it");
            return _instance.get();
        }
        // None anywhere: the singleton gets an object of its own, kept across scenes.
        if (!_instance) {
            platform::SceneObject* object = platform::SceneObject::create(
                "[" + monosingleton_detail::plainClassName(typeid(T)) + "]");
            _instance = object->addComponent<T>();
            object->keepAcrossScenes();
        }
        return _instance.get();
    }

    // Removes this component as a duplicate: marks it purged and destroys its object (at
    // the end of the frame). Called from its creation calls when another instance exists.
    void Purged() {
        _isPurged = true;
        // The component itself too, so look-ups skip it while its object waits to go.
        destroy();
        object().destroy();
    }

    // Runs when the component is destroyed; unless purged, Instance() yields nothing from
    // now on. Subclasses that override it call this one.
    virtual void CleanUp() {
        if (!_isPurged) _isApplicationQuit = true;
    }

    // Test-only: lets Instance() work again after a World (and so its singleton) went.
    static void resetApplicationQuitForTests() { _isApplicationQuit = false; }

protected:
    MonoSingleton() = default;

    // Final so the quit flag cannot be skipped by an override; teardown goes in CleanUp.
    void whenDestroyed() final { CleanUp(); }

private:
    static inline platform::Handle<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool _isApplicationQuit = false;
    bool _isPurged = false;
};
