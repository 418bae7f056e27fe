// Number text exactly as the C library's printf writes it for the same conversion (in
// the C locale): decimal, fixed and scientific, with padding; ties round to even, as
// glibc rounds them. One room for every writer (dump, nmea, rinex): each keeps only its
// layout.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace skytrawl {

// Each writes at `out` (room for at least kNumberTextMax characters, or the width when
// that is larger) and returns the end of what it wrote; no terminator.
inline constexpr size_t kNumberTextMax = 352;

inline char* put_decimal(char* out, int32_t v);                        // "%d" / "%ld" of a 32-bit value
inline char* put_decimal(char* out, uint32_t v);                       // "%u" / "%lu"
inline char* put_zero_padded(char* out, uint32_t v, unsigned width);   // "%0<width>u"
inline char* put_space_padded(char* out, uint32_t v, unsigned width);  // "%<width>u"
char* put_fixed(char* out, double v, int precision);                   // "%.<precision>f"
char* put_fixed(char* out, double v, int width, int precision);        // "%<width>.<precision>f"
char* put_scientific(char* out, double v, int precision);              // "%.<precision>e"
// "%<width>.<Precision>f" with the precision known when compiling: the hot form.
template <int Precision>
inline char* put_fixed(char* out, double v, int width);

// The decimal conversions are inline: the dump lines print millions of them.
namespace number_text {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes exactly `count` decimal digits of v (zero-padded) ending just before `end`.
inline void write_digits32(char* end, uint32_t v, int count) {
    while (count >= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
        count -= 2;
    }
    if (count) *--end = static_cast<char>('0' + v % 10);
}

}  // namespace number_text

inline char* put_decimal(char* out, uint32_t v) {
    if (v < 10) {
        *out = static_cast<char>('0' + v);
        return out + 1;
    }
    if (v < 100) {
        std::memcpy(out, number_text::kDigitPairs + 2 * v, 2);
        return out + 2;
    }
    int n = v < 1000         ? 3
            : v < 10000      ? 4
            : v < 100000     ? 5
            : v < 1000000    ? 6
            : v < 10000000   ? 7
            : v < 100000000  ? 8
            : v < 1000000000 ? 9
                             : 10;
    number_text::write_digits32(out + n, v, n);
    return out + n;
}

inline char* put_decimal(char* out, int32_t v) {
    if (v >= 0) return put_decimal(out, static_cast<uint32_t>(v));
    *out = '-';
    return put_decimal(out + 1, 0u - static_cast<uint32_t>(v));
}

namespace number_text {

inline unsigned decimal_digits(uint32_t v) {
    unsigned n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

inline char* put_padded(char* out, uint32_t v, unsigned width, char pad) {
    unsigned n = decimal_digits(v);
    if (width > n) {
        std::memset(out, pad, width - n);
        out += width - n;
    }
    write_digits32(out + n, v, static_cast<int>(n));
    return out + n;
}

}  // namespace number_text

inline char* put_zero_padded(char* out, uint32_t v, unsigned width) {
    return number_text::put_padded(out, v, width, '0');
}

inline char* put_space_padded(char* out, uint32_t v, unsigned width) {
    return number_text::put_padded(out, v, width, ' ');
}

namespace number_text {

inline constexpr uint64_t kPow10[] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

// product / 2^shift rounded to nearest, ties to even (printf's rounding of the exact
// binary value); false when the result does not fit 64 bits. The product stays below
// half of the type's range.
template <typename Unsigned>
inline bool rounded_shift(Unsigned product, uint32_t shift, uint64_t* units) {
    constexpr uint32_t kBits = sizeof(Unsigned) * 8;
    if (shift >= kBits) {
        *units = 0;
        return true;
    }
    const Unsigned quotient = product >> shift;
    if (quotient > UINT64_MAX) return false;
    uint64_t whole = static_cast<uint64_t>(quotient);
    if (shift > 0) {
        const Unsigned rest = product - (quotient << shift);
        const Unsigned half = static_cast<Unsigned>(1) << (shift - 1);
        whole += rest > half || (rest == half && (whole & 1) != 0);
    }
    *units = whole;
    return true;
}

// |v| x 10^Precision rounded as printf rounds it, for |v| below 2^53, whose bits give
// v = mantissa / 2^shift exactly; false for every other value (infinities and NaNs too).
template <int Precision>
inline bool small_fixed_units(double v, uint64_t* units) {
    static_assert(Precision >= 0 && Precision <= 18);
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const uint32_t biased = static_cast<uint32_t>(bits >> 52) & 0x7FFu;
    if (biased > 1075) return false;
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const uint32_t shift = biased == 0 ? 1074 : 1075 - biased;
    // A mantissa below 2^53 times 10^3 (below 2^10) stays below 2^63.
    if constexpr (Precision <= 3)
        return rounded_shift<uint64_t>(mantissa * kPow10[Precision], shift, units);
    else
        return rounded_shift(static_cast<unsigned __int128>(mantissa) * kPow10[Precision], shift, units);
}

// The digits of `v` (at least one) ending just before `end`; returns where they start.
inline char* number_before(char* end, uint64_t v) {
    while (v > UINT32_MAX) {  // eight digits at a time down to 32 bits
        write_digits32(end, static_cast<uint32_t>(v % 100000000), 8);
        end -= 8;
        v /= 100000000;
    }
    uint32_t low = static_cast<uint32_t>(v);
    while (low >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * (low % 100), 2);
        low /= 100;
    }
    if (low >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs + 2 * low, 2);
    } else {
        *--end = static_cast<char>('0' + low);
    }
    return end;
}

// The text of `units` (|v| x 10^Precision): sign, whole part, point and Precision
// digits, ending just before `end`; returns its start.
template <int Precision>
inline char* fixed_before(char* end, uint64_t units, bool negative) {
    constexpr uint64_t kUnit = kPow10[Precision];
    char* p = end;
    if constexpr (Precision > 0) {
        uint64_t fraction = units % kUnit;
        if constexpr (Precision <= 9) {
            write_digits32(end, static_cast<uint32_t>(fraction), Precision);
        } else {
            write_digits32(end, static_cast<uint32_t>(fraction % 100000000), 8);
            write_digits32(end - 8, static_cast<uint32_t>(fraction / 100000000), Precision - 8);
        }
        p -= Precision;
        *--p = '.';
    }
    p = number_before(p, units / kUnit);
    if (negative) *--p = '-';
    return p;
}

// "%<width>.<precision>f" of the values the common case leaves: wide, non-finite, or of
// a precision without its own form.
char* put_fixed_widely(char* out, double v, int width, int precision);

// Right-aligns text[0, length) in `width` columns at out.
inline char* padded_copy(char* out, const char* text, size_t length, int width) {
    const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
    if (columns > length) {
        std::memset(out, ' ', columns - length);
        out += columns - length;
    }
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace number_text

template <int Precision>
inline char* put_fixed(char* out, double v, int width) {
    uint64_t units;
    if (!number_text::small_fixed_units<Precision>(v, &units))
        return number_text::put_fixed_widely(out, v, width, Precision);
    char text[48];  // at most 16 whole digits, a sign, the point and 18 decimals
    char* const end = text + sizeof text;
    std::memset(text + sizeof text - 32, ' ', 32);
    const char* start = number_text::fixed_before<Precision>(end, units, std::signbit(v));
    const size_t length = static_cast<size_t>(end - start);
    if (width > 0 && static_cast<size_t>(width) >= length && width <= 32) {
        // The usual field: the padding comes with the text (copies of a width known where
        // this is inlined).
        std::memcpy(out, end - width, static_cast<size_t>(width));
        return out + width;
    }
    return number_text::padded_copy(out, start, length, width);
}

}  // namespace skytrawl
