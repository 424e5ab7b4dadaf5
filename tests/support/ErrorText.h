#pragma once

#include <string>

#include "base/Result.h"

namespace test_support {

// The described error of a result, or "" when it holds a value: a test asserts success
// and shows the reason of a failure in one comparison.
template <typename T>
std::string errorText(const checkers::Result<T>& result) {
    return result ? std::string() : result.error().describe();
}

}  // namespace test_support
