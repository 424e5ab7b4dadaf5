#pragma once

#include <memory>

namespace platform {

// Proof that an object is still alive. Scene objects and components each own one; a Handle
// watches it and reads as empty once the object is gone.
struct LifeToken {};

// A weak reference to a scene object or a component: it never keeps its target alive and
// never dangles. get() returns null once the target has been destroyed.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* target, const std::shared_ptr<LifeToken>& token) : target_(target), token_(token) {}
    // Any target that exposes its life token (SceneObject, Component and their subclasses).
    template <typename U>
    Handle(U* target)  // NOLINT(google-explicit-constructor): handles stand in for pointers
        : target_(target), token_(target != nullptr ? target->lifeToken() : nullptr) {}

    T* get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return token_.expired(); }
    void reset() {
        target_ = nullptr;
        token_.reset();
    }

    // Handles compare by target.
    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }

private:
    T* target_ = nullptr;
    std::weak_ptr<LifeToken> token_;
};

}  // namespace platform
