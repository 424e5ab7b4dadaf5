#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "shell/DefaultInstance.h"
#include "shell/IMessageEventFunction.h"
#include "shell/IMessageEventListener.h"

namespace MessageEvent {

// The message bus: a screen notifies every other live screen without knowing them. The
// bus does not own its listeners; each unregisters before it is destroyed. Main thread
// only, no lock.
class MessageEventMgr : public DefaultInstance<MessageEventMgr> {
public:
    MessageEventMgr() = default;

    // Nothing to set up.
    void Init() override;
    // Adds a listener once: high priority at the front, otherwise at the end. A listener
    // already registered keeps its place.
    void Register(IMessageEventListener* message, bool isHighPriority);
    // Removes a listener; nothing when it is not registered.
    void UnRegister(IMessageEventListener* message);

    // Calls `functor` on every registered listener that implements T, front to back;
    // the others are skipped. A callback that registers or unregisters a listener stops
    // the broadcast right after it returns: the rest are not called and std::logic_error
    // reaches the broadcaster.
    template <typename T>
    void BroadcastEvent(const IMessageEventFunction<T>& functor) {
        static_assert(std::is_base_of_v<IMessageEventListener, T>,
                      "T must be a listener interface");
        const std::uint64_t changesBefore = _changes;
        for (std::size_t i = 0; i < _messageList.size(); ++i) {
            T* listener = dynamic_cast<T*>(_messageList[i]);
            if (listener == nullptr) continue;
            functor(*listener);
            if (_changes != changesBefore) {
                throw std::logic_error(
                    "MessageEventMgr: a listener was registered or unregistered during a "
                    "broadcast; "
                    "the broadcast stopped and the remaining listeners were not called");
            }
        }
    }

private:
    // The registered listeners, in delivery order.
    std::vector<IMessageEventListener*> _messageList;
    // Counts changes of _messageList, so a broadcast notices one made by a callback.
    std::uint64_t _changes = 0;
};

}  // namespace MessageEvent
