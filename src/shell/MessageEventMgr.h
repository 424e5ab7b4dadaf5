#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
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
    // the others are skipped. A callback may broadcast again (the inner broadcast runs to
    // its end first). Registering or unregistering from inside a callback is a mistake
    // of the caller, but not one that stops the frame: the bus logs one error for the
    // broadcast and goes on with the listeners as they were when it began, so none of them
    // is called twice or skipped, except that
    // - a listener unregistered during the broadcast is not called after that (it may be
    //   gone), and
    // - a listener registered during the broadcast first hears the next one.
    // A new place in the order (unregistered and registered again) also counts from the
    // next broadcast.
    template <typename T>
    void BroadcastEvent(const IMessageEventFunction<T>& functor) {
        static_assert(std::is_base_of_v<IMessageEventListener, T>,
                      "T must be a listener interface");
        // A copy: the callbacks may change the list under us.
        const std::vector<IMessageEventListener*> listeners = _messageList;
        const std::uint64_t changesBefore = _changes;
        for (IMessageEventListener* each : listeners) {
            // Once the list has changed, only listeners still on it are called.
            if (_changes != changesBefore && !IsRegistered(each)) continue;
            T* listener = dynamic_cast<T*>(each);
            if (listener == nullptr) continue;
            const std::uint64_t changesBeforeCall = _changes;
            functor(*listener);
            if (_changes != changesBeforeCall && changesBeforeCall == changesBefore)
                ReportChangeDuringBroadcast();
        }
    }

    // Where the bus reports a listener registered or unregistered during a broadcast; by
    // default the current world's log as an error (standard error without a world).
    void SetErrorReporter(std::function<void(const std::string&)> reporter) {
        _reportError = std::move(reporter);
    }

    // The error the bus logs for such a broadcast.
    static constexpr const char* kChangeDuringBroadcast =
        "MessageEventMgr: a listener was registered or unregistered during a broadcast; "
        "the broadcast went on with the listeners it started with (removed ones skipped, "
        "new ones from the next broadcast)";

private:
    bool IsRegistered(const IMessageEventListener* message) const;
    // Logs kChangeDuringBroadcast once for the changes so far, so that the broadcasts
    // around a nested one do not log its change again.
    void ReportChangeDuringBroadcast();

    // The registered listeners, in delivery order.
    std::vector<IMessageEventListener*> _messageList;
    // Counts changes of _messageList, so a broadcast notices one made by a callback.
    std::uint64_t _changes = 0;
    // _changes when the last error was logged.
    std::uint64_t _reportedChanges = 0;
    std::function<void(const std::string&)> _reportError;
};

}  // namespace MessageEvent
