/*
 * Logs the first quit request only; once set, the flag stays set.
 */
#include "platform/services/DesktopQuit.h"

#include "platform/core/Log.h"

namespace platform {

void DesktopQuit::requestQuit() {
    if (!requested_) log_->info("quit requested");
    requested_ = true;
}

}  // namespace platform
