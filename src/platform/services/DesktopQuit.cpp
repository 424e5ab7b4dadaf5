/*
 * Records a quit request and logs only the first of several.
 */
#include "platform/services/DesktopQuit.h"

#include "platform/Log.h"

namespace platform {

void DesktopQuit::requestQuit() {
    if (!requested_) log_->info("quit requested");
    requested_ = true;
}

}  // namespace platform
