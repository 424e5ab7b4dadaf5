#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Something a control reports (a click, a new value) and the listeners that hear it.
// Listeners run in the order they were added. Those added by code can be taken away one by
// one or all at once; those the scene layout binds stay with the control for its life.
// A listener removed while the event is being raised is not called afterwards in that
// raise; one added meanwhile is first called by the next raise.
template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Names one added listener; never 0, never reused by the same event.
    using ListenerId = int;

    // Adds a listener from code; removeAllListeners takes it away again.
    ListenerId addListener(Listener listener) { return add(std::move(listener), false); }
    // Adds a listener the scene layout binds; removeAllListeners leaves it.
    ListenerId addLayoutListener(Listener listener) { return add(std::move(listener), true); }
    // Takes away one listener of either kind. Returns whether there was such a listener.
    bool removeListener(ListenerId id) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const auto& e) { return e->id == id; });
        if (it == entries_.end()) return false;
        (*it)->removed = true;
        entries_.erase(it);
        return true;
    }
    // Takes away every listener added by code.
    void removeAllListeners() {
        std::erase_if(entries_, [](const auto& e) {
            if (e->fromLayout) return false;
            e->removed = true;
            return true;
        });
    }
    std::size_t listenerCount() const { return entries_.size(); }

    // Calls every listener with `args`.
    void raise(Args... args) {
        // A copy, so listeners may add and remove listeners (or raise again) meanwhile.
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (!e->removed) e->call(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        bool fromLayout;
        bool removed = false;
        Listener call;
    };

    ListenerId add(Listener listener, bool fromLayout) {
        auto e = std::make_shared<Entry>(Entry{++lastId_, fromLayout, false, std::move(listener)});
        entries_.push_back(std::move(e));
        return lastId_;
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId lastId_ = 0;
};

}  // namespace platform
