/*
 * Passes the wait to the global class; the leading `::` keeps it from calling itself.
 */
#include "ui_util/VellumWaitExtantion.h"

#include <utility>

#include "ui_util/WaitExtantion.h"

namespace Vellum {

void WaitExtantion::Wait(platform::Component& host, float delay, std::function<void()> action) {
    ::WaitExtantion::Wait(host, delay, std::move(action));
}

}  // namespace Vellum
