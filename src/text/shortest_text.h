// The shortest decimal text that reads back as the same double (std::to_chars), for
// tables that programs read: full precision without the binary value's trailing
// digits. Plain digits (38000000, 0.25) where they stay short, the exponent form only
// for very large or very small magnitudes.
#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/number_text.h"

namespace skytrawl {

// Room the text needs at most: 15 integer digits, the point and 22 decimals, or the
// exponent form ("-2.2250738585072014e-308").
inline constexpr size_t kShortestTextMax = 48;

// Writes at `out` (room for kShortestTextMax characters) and returns the end; no terminator.
inline char* put_shortest(char* out, double v) {
    // Whole numbers (C/N0, round values) without the conversion: the same digits.
    if (v >= 0.0 && v < 4294967296.0 && v == static_cast<double>(static_cast<uint32_t>(v)) &&
        !std::signbit(v))
        return put_decimal(out, static_cast<uint32_t>(v));
    const double magnitude = std::fabs(v);
    const bool plain = v == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15);
    return std::to_chars(out, out + kShortestTextMax, v,
                         plain ? std::chars_format::fixed : std::chars_format::general)
        .ptr;
}

}  // namespace skytrawl
