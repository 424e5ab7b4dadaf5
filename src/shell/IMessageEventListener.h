#pragma once

namespace MessageEvent {

// Anything registered on the message bus. Listener interfaces derive from it virtually,
// so a class may be one through several of them (a screen base and a notification
// interface) and still convert to a single IMessageEventListener.
class IMessageEventListener {
public:
    virtual ~IMessageEventListener() = default;
};

}  // namespace MessageEvent
