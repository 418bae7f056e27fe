// Cells of the csv kind's tables written from the receiver's scaled integers: the
// shortest decimal of the value (what std::to_chars would write for it) without a
// floating-point conversion.
#pragma once
#include <cstdint>

#include "text/number_text.h"

namespace skytrawl {

// `count` / 10^digits ("45", "4.5", "-0.25", "50.1234567").
inline char* put_scaled(char* out, int64_t count, uint32_t digits) {
    if (count < 0) *out++ = '-';
    const uint64_t magnitude = count < 0 ? 0u - static_cast<uint64_t>(count) : static_cast<uint64_t>(count);
    const uint64_t scale = number_text::kPow10[digits];
    out = put_decimal(out, static_cast<uint32_t>(magnitude / scale));
    uint32_t rest = static_cast<uint32_t>(magnitude % scale);
    if (rest == 0) return out;
    *out++ = '.';
    while (rest % 10 == 0) {
        rest /= 10;
        --digits;
    }
    return put_zero_padded(out, rest, digits);
}

}  // namespace skytrawl
