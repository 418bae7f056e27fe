#include "rinex/rinex_obs_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kFieldWidth = 14;

}  // namespace

size_t format_obs_field(char* text, double value) {
    if (!std::isfinite(value)) {
        // Rare; leave the spelling of infinities and NaNs to the C library.
        int n = std::snprintf(text, kObsFieldCapacity, "%14.3f", value);
        return n < 0 ? 0 : static_cast<size_t>(n);
    }
    // to_chars with a precision gives the digits printf gives for the same precision.
    char digits[kObsFieldCapacity];
    std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 3);
    size_t length = static_cast<size_t>(result.ptr - digits);
    size_t padding = length < kFieldWidth ? kFieldWidth - length : 0;
    std::memset(text, ' ', padding);
    std::memcpy(text + padding, digits, length);
    return padding + length;
}
