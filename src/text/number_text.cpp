#include "text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace skytrawl {

// %.Ne and %.Nf must print what glibc's printf prints: the exact binary value rounded
// to the requested digits, to nearest with ties to even (the default rounding mode).
// For the magnitudes that measurements take, the digits are computed here exactly in
// 128-bit integer arithmetic; everything else goes through std::to_chars with a
// precision, which rounds the same way but costs several times more. Infinities and
// NaNs go through printf so that their spelling ("inf", "-nan") is the C library's.

namespace {

using u128 = unsigned __int128;

// A NaN as glibc's printf spells it, with its sign ("-nan"): not every C library shows
// the sign (MinGW-w64's does not), and the outputs are the same on every system.
char* put_not_a_number(char* out, double v, int width) {
    const char* text = std::signbit(v) ? "-nan" : "nan";
    return number_text::padded_copy(out, text, std::strlen(text), width);
}

char* put_with_printf(char* out, const char* format, int precision, double v) {
    if (std::isnan(v)) return put_not_a_number(out, v, 0);
    int n = std::snprintf(out, kNumberTextMax, format, precision, v);
    return out +
           (n < 0 ? 0 : (n < static_cast<int>(kNumberTextMax) ? n : static_cast<int>(kNumberTextMax) - 1));
}

char* put_with_to_chars(char* out, double v, std::chars_format style, int precision, const char* format) {
    auto r = std::to_chars(out, out + kNumberTextMax, v, style, precision);
    if (r.ec != std::errc()) return put_with_printf(out, format, precision, v);
    return r.ptr;
}

using number_text::kDigitPairs;
using number_text::write_digits32;

// Writes exactly `count` decimal digits of v (zero-padded) ending just before `end`,
// eight at a time in 32-bit arithmetic.
inline void write_digits(char* end, uint64_t v, int count) {
    while (count > 8) {
        write_digits32(end, static_cast<uint32_t>(v % 100000000), 8);
        v /= 100000000;
        end -= 8;
        count -= 8;
    }
    write_digits32(end, static_cast<uint32_t>(v), count);
}

using number_text::kPow10;

constexpr int kMaxPow5 = 27;  // the largest power of five below 2^64
constexpr auto kPow5 = [] {
    struct {
        uint64_t v[kMaxPow5 + 1];
    } t{};
    t.v[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i) t.v[i] = t.v[i - 1] * 5;
    return t;
}();

// |v| = mantissa x 2^exponent, the mantissa an integer below 2^53 (0 for zero).
struct Binary {
    uint64_t mantissa;
    int exponent;
};

Binary decompose(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0) return {fraction, -1074};
    return {fraction | uint64_t{1} << 52, biased - 1075};
}

// How the dropped part of a quotient compares with one half of the last kept unit;
// kept as flags so that rounding takes no branch on the digits.
struct Rest {
    bool above_half;
    bool half;
};
constexpr Rest kBelowHalf = {false, false};

inline Rest compare_with_half(u128 rest, u128 unit) {
    u128 twice = rest << 1;  // rest < unit < 2^127
    return {twice > unit, twice == unit};
}

// Round to nearest, ties to even.
inline uint64_t rounded(uint64_t quotient, Rest rest) {
    return quotient + (rest.above_half | (rest.half & static_cast<bool>(quotient & 1)));
}

// floor(|v| / 10^scale) and how the rest compares with one half, exactly; false when
// the numbers do not fit the integer arithmetic (or the quotient exceeds 64 bits).
// 10^scale is taken as 5^scale x 2^scale, so that only the power of five is multiplied.
[[gnu::always_inline]] inline bool divide_by_power_of_ten(Binary b, int scale, uint64_t* quotient,
                                                          Rest* rest) {
    int shift = b.exponent - scale;  // |v| / 10^scale = mantissa x 5^-scale x 2^shift
    if (scale <= 0) {
        int five = -scale;
        if (five > 2 * kMaxPow5) return false;
        u128 n = u128{b.mantissa} * kPow5.v[five < kMaxPow5 ? five : kMaxPow5];
        if (five > kMaxPow5) {
            if (n >> 64) return false;
            n *= kPow5.v[five - kMaxPow5];
        }
        if (n >> 127) return false;
        if (shift >= 0) {
            if (shift >= 64 || (n >> (64 - shift)) != 0) return false;
            *quotient = static_cast<uint64_t>(n << shift);
            *rest = kBelowHalf;
            return true;
        }
        if (-shift >= 127) {
            // below one half of the last unit unless n reaches 2^126
            if (n >> 126) return false;
            *quotient = 0;
            *rest = kBelowHalf;
            return true;
        }
        u128 q = n >> -shift;
        if (q >> 64) return false;
        u128 unit = u128{1} << -shift;
        *quotient = static_cast<uint64_t>(q);
        *rest = compare_with_half(n & (unit - 1), unit);
        return true;
    }
    if (scale > kMaxPow5) return false;
    u128 divisor = kPow5.v[scale];
    u128 n = b.mantissa;
    if (shift >= 0) {
        if (shift > 74) return false;
        n <<= shift;  // below 2^127
    } else {
        if (-shift > 63) return false;
        divisor <<= -shift;  // below 2^126
    }
    u128 q;
    if ((n >> 64) == 0 && (divisor >> 64) == 0)
        q = static_cast<uint64_t>(n) / static_cast<uint64_t>(divisor);
    else
        q = n / divisor;
    if (q >> 64) return false;
    *quotient = static_cast<uint64_t>(q);
    *rest = compare_with_half(n - q * divisor, divisor);
    return true;
}

// floor(log10(2^x)) for |x| < 1100, possibly one too small or too large near powers of 10.
int estimate_log10_pow2(int x) {
    return (x * 78913) >> 18;
}

int bit_length(uint64_t v) {
    return 64 - __builtin_clzll(v);
}

// Powers of ten from 10^-40 to 10^40, close enough to pick the likelier of two exponents.
constexpr int kNearPowersFrom = -40;
constexpr auto kNearPowers = [] {
    struct {
        double v[81];
    } t{};
    t.v[40] = 1;
    for (int i = 41; i <= 80; ++i) t.v[i] = t.v[i - 1] * 10;
    for (int i = 39; i >= 0; --i) t.v[i] = t.v[i + 1] / 10;
    return t;
}();

// The exponent of |v| in decimal, 10^e <= |v| < 10^(e + 1), as a first guess.
int guess_decimal_exponent(double magnitude, Binary b) {
    int e = estimate_log10_pow2(b.exponent + bit_length(b.mantissa) - 1);
    int next = e + 1 - kNearPowersFrom;
    if (next >= 0 && next <= 80 && magnitude >= kNearPowers.v[next]) ++e;
    return e;
}

// Writes the 8 digits of v < 10^8 at out, in two independent halves.
inline void write_eight_digits(char* out, uint32_t v) {
    uint32_t high = v / 10000, low = v % 10000;
    std::memcpy(out, kDigitPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kDigitPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kDigitPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kDigitPairs + 2 * (low % 100), 2);
}

inline char* put_exponent(char* p, int exponent10) {
    *p++ = 'e';
    *p++ = exponent10 < 0 ? '-' : '+';
    unsigned magnitude = static_cast<unsigned>(exponent10 < 0 ? -exponent10 : exponent10);
    if (magnitude >= 100) {
        *p++ = static_cast<char>('0' + magnitude / 100);
        magnitude %= 100;
    }
    std::memcpy(p, kDigitPairs + 2 * magnitude, 2);
    return p + 2;
}

// d.ddd...e+XX from the precision + 1 significant digits and the decimal exponent.
char* put_significand_and_exponent(char* p, uint64_t digits, int exponent10, int precision) {
    switch (precision) {
    // The dump lines print %.10e and %.11e: their digits come from constant divisions.
    case 10: {                                                     // digits has 11 digits: d . dd dddddddd
        uint32_t top = static_cast<uint32_t>(digits / 100000000);  // 3 digits
        *p++ = static_cast<char>('0' + top / 100);
        *p++ = '.';
        std::memcpy(p, kDigitPairs + 2 * (top % 100), 2);
        write_eight_digits(p + 2, static_cast<uint32_t>(digits % 100000000));
        return put_exponent(p + 10, exponent10);
    }
    case 11: {                                                     // digits has 12 digits: d . ddd dddddddd
        uint32_t top = static_cast<uint32_t>(digits / 100000000);  // 4 digits
        *p++ = static_cast<char>('0' + top / 1000);
        *p++ = '.';
        *p = static_cast<char>('0' + top / 100 % 10);
        std::memcpy(p + 1, kDigitPairs + 2 * (top % 100), 2);
        write_eight_digits(p + 3, static_cast<uint32_t>(digits % 100000000));
        return put_exponent(p + 11, exponent10);
    }
    default: {
        uint64_t unit = kPow10[precision];
        *p++ = static_cast<char>('0' + digits / unit);
        if (precision > 0) {
            *p++ = '.';
            write_digits(p + precision, digits % unit, precision);
            p += precision;
        }
        return put_exponent(p, exponent10);
    }
    }
}

}  // namespace

// The conversions the integer arithmetic of the common case does not reach: exactly in
// 128 bits where it does, else to_chars with a precision (the digits printf gives) and
// the C library itself for infinities, NaNs and long precisions.
char* number_text::put_fixed_widely(char* out, double v, int width, int precision) {
    if (std::isfinite(v) && precision <= 18) {
        Binary b = decompose(v);
        uint64_t quotient;
        Rest rest;
        if (!(b.mantissa && b.exponent + bit_length(b.mantissa) > 63) &&
            divide_by_power_of_ten(b, -precision, &quotient, &rest) && quotient != UINT64_MAX) {
            uint64_t units = rounded(quotient, rest);
            char text[48];
            char* const end = text + sizeof text;
            char* p = end;
            if (precision > 0) {
                write_digits(end, units % kPow10[precision], precision);
                p -= precision;
                *--p = '.';
            }
            p = number_text::number_before(p, units / kPow10[precision]);
            if (std::signbit(v)) *--p = '-';
            return number_text::padded_copy(out, p, static_cast<size_t>(end - p), width);
        }
    }
    char text[kNumberTextMax];
    if (std::isfinite(v) && precision <= 40) {
        auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, precision);
        if (r.ec == std::errc())
            return number_text::padded_copy(out, text, static_cast<size_t>(r.ptr - text), width);
    }
    if (std::isnan(v)) return put_not_a_number(out, v, width);
    int n = std::snprintf(out, kNumberTextMax, "%*.*f", width, precision, v);
    return out +
           (n < 0 ? 0 : (n < static_cast<int>(kNumberTextMax) ? n : static_cast<int>(kNumberTextMax) - 1));
}

char* put_fixed(char* out, double v, int width, int precision) {
    switch (precision) {
    case 0: return put_fixed<0>(out, v, width);
    case 1: return put_fixed<1>(out, v, width);
    case 2: return put_fixed<2>(out, v, width);
    case 3: return put_fixed<3>(out, v, width);
    case 4: return put_fixed<4>(out, v, width);
    case 6: return put_fixed<6>(out, v, width);
    case 7: return put_fixed<7>(out, v, width);
    default: return number_text::put_fixed_widely(out, v, width, precision);
    }
}

char* put_fixed(char* out, double v, int precision) {
    return put_fixed(out, v, 0, precision);
}

char* put_scientific(char* out, double v, int precision) {
    if (!std::isfinite(v) || precision > 40) return put_with_printf(out, "%.*e", precision, v);
    if (precision > 17) return put_with_to_chars(out, v, std::chars_format::scientific, precision, "%.*e");
    char* p = out;
    if (std::signbit(v)) *p++ = '-';
    Binary b = decompose(v);
    uint64_t digits = 0;  // precision + 1 significant digits
    int exponent10 = 0;
    if (b.mantissa != 0) {
        // 10^exponent10 <= |v| < 10^(exponent10 + 1): a guess that the exact quotient
        // confirms or corrects.
        exponent10 = guess_decimal_exponent(std::fabs(v), b);
        uint64_t low = kPow10[precision], high = kPow10[precision + 1];
        uint64_t quotient = 0;
        Rest rest = kBelowHalf;
        for (int tries = 0;; ++tries) {
            if (tries == 3 || !divide_by_power_of_ten(b, exponent10 - precision, &quotient, &rest))
                return put_with_to_chars(out, v, std::chars_format::scientific, precision, "%.*e");
            if (quotient < low)
                --exponent10;
            else if (quotient >= high)
                ++exponent10;
            else
                break;
        }
        digits = rounded(quotient, rest);
        if (digits == high) {  // rounded up to the next power of ten
            digits = low;
            ++exponent10;
        }
    }
    return put_significand_and_exponent(p, digits, exponent10, precision);
}

}  // namespace skytrawl
