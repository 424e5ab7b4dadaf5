#pragma once

namespace MessageEvent {

// An object that sets itself up once, on first use.
class IInitializer {
public:
    virtual ~IInitializer() = default;

    // Whether Init has run.
    virtual bool HasInit() const = 0;
    virtual void HasInit(bool value) = 0;
    // One-time set-up.
    virtual void Init() = 0;
};

}  // namespace MessageEvent
