#pragma once

#include <memory>

#include "shell/IInitializer.h"

namespace MessageEvent {

// A plain object that exists once per type T (the concrete subclass), created and
// initialised on first use behind Default(). Main thread only.
template <typename T>
class DefaultInstance : public IInitializer {
public:
    // The single instance; created when needed, its Init run once before it is returned.
    static T& Default() {
        std::unique_ptr<T>& instance = _instance();
        if (!instance) instance.reset(new T());
        if (!instance->HasInit()) {
            instance->Init();
            instance->HasInit(true);
        }
        return *instance;
    }

    bool HasInit() const override { return _hasInit; }
    void HasInit(bool value) override { _hasInit = value; }

    // Forgets (and deletes) the instance, so the next Default makes a new one and runs its
    // Init again. Every reference to the old instance, this one included, then dangles.
    virtual void DestroyInstance() { _instance().reset(); }

protected:
    DefaultInstance() = default;

private:
    // The instance is made the first time the class is touched (Default or
    // DestroyInstance), so Default normally finds it there. A function-local static rather
    // than a static member: its creation cannot race another translation unit's start-up
    // code that already calls Default.
    static std::unique_ptr<T>& _instance() {
        static std::unique_ptr<T> instance(new T());
        return instance;
    }

    bool _hasInit = false;
};

}  // namespace MessageEvent
