#include "codec/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>

// std::to_chars with a precision rounds the exact binary value to nearest, ties to even,
// as glibc's printf does in the default rounding mode; infinities and NaNs go through
// printf so that their spelling ("inf", "-nan") is the C library's.

namespace {

char* put_with_printf(char* out, const char* format, int precision, double v) {
    int n = std::snprintf(out, kNumberTextMax, format, precision, v);
    return out + (n < 0 ? 0 : (n < static_cast<int>(kNumberTextMax) ? n : static_cast<int>(kNumberTextMax) - 1));
}

}  // namespace

char* put_decimal(char* out, int32_t v) { return std::to_chars(out, out + 12, v).ptr; }
char* put_decimal(char* out, uint32_t v) { return std::to_chars(out, out + 12, v).ptr; }

char* put_fixed(char* out, double v, int precision) {
    if (!std::isfinite(v) || precision > 40) return put_with_printf(out, "%.*f", precision, v);
    auto r = std::to_chars(out, out + kNumberTextMax, v, std::chars_format::fixed, precision);
    if (r.ec != std::errc()) return put_with_printf(out, "%.*f", precision, v);
    return r.ptr;
}

char* put_scientific(char* out, double v, int precision) {
    if (!std::isfinite(v) || precision > 40) return put_with_printf(out, "%.*e", precision, v);
    auto r = std::to_chars(out, out + kNumberTextMax, v, std::chars_format::scientific, precision);
    if (r.ec != std::errc()) return put_with_printf(out, "%.*e", precision, v);
    return r.ptr;
}
