/*
 * Accepts a string as a web address by its prefix and its bytes alone.
 */
#include "platform/services/WebPageOpener.h"

namespace platform {

bool WebPageOpener::isWebAddress(const std::string& address) {
    const bool web = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!web) return false;
    const std::size_t schemeEnd = address.find("://") + 3;
    if (address.size() == schemeEnd) return false;  // a scheme without a host
    for (const char c : address) {
        // A plain char may be signed, and UTF-8 bytes from 0x80 up would then count as below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace platform
