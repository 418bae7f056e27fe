// Number text exactly as the C library's printf writes it for the same conversion (in
// the C locale): decimal, fixed and scientific, with padding; ties round to even, as
// glibc rounds them. One room for every writer (dump, nmea, rinex): each keeps only its
// layout.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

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
