#pragma once

#include <functional>

namespace MessageEvent {

// One notification as the broadcaster builds it: calls the wanted operation(s) on the
// listener of interface T it is given.
template <typename T>
using IMessageEventFunction = std::function<void(T&)>;

}  // namespace MessageEvent
