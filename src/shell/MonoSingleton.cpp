/*
 * Turns a type's run-time name into the short class name that MonoSingleton puts in brackets to
 * name its object.
 */
#include "shell/MonoSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace monosingleton_detail {

std::string plainClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string full =
        (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    // Everything after the last "::" outside template arguments and "(anonymous namespace)".
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<' || c == '(') {
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // For "game::Box<a::B>" start becomes 6, and the "::" at depth 1 is passed over, which
            // leaves "Box<a::B>".
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace monosingleton_detail
