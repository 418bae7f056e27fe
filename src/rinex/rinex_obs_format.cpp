#include "rinex/rinex_obs_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kFieldWidth = 14;

// Rounds mantissa × scale / 2^shift the way printf rounds a fixed-point conversion: to
// nearest, ties to even. Unsigned is uint64_t or unsigned __int128, wide enough for the
// product; false when the result does not fit 64 bits.
template <typename Unsigned>
bool rounded_quotient(Unsigned product, uint32_t shift, uint64_t* units) {
    constexpr uint32_t kBits = sizeof(Unsigned) * 8;
    if (shift >= kBits) {  // the product stays below 2^(kBits - 1), half of 2^shift
        *units = 0;
        return true;
    }
    const Unsigned quotient = product >> shift;
    if (quotient > UINT64_MAX) return false;
    uint64_t whole = static_cast<uint64_t>(quotient);
    if (shift > 0) {
        const Unsigned rest = product - (quotient << shift);
        const Unsigned half = static_cast<Unsigned>(1) << (shift - 1);
        if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    }
    *units = whole;
    return true;
}

// |v| × scale rounded to a whole number as printf rounds it: from the exact binary value,
// to nearest, ties to even. Only for |v| below 2^53 (its bits then give v = m / 2^s
// exactly with s >= 0) and results below 2^64; false for every other value, infinities
// and NaNs included.
bool scaled_magnitude(double v, uint64_t scale, uint64_t* units) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const uint32_t biased = static_cast<uint32_t>(bits >> 52) & 0x7FFu;
    if (biased > 1075) return false;  // 2^53 or more, or not finite
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    const uint64_t mantissa = biased == 0 ? fraction : fraction | (uint64_t{1} << 52);
    const uint32_t shift = biased == 0 ? 1074 : 1075 - biased;  // v = mantissa / 2^shift
    // A mantissa below 2^53 times a scale up to 2^10 stays below 2^63.
    if (scale <= 1024) return rounded_quotient<uint64_t>(mantissa * scale, shift, units);
    return rounded_quotient(static_cast<unsigned __int128>(mantissa) * scale, shift, units);
}

// "00" to "99", two characters per number.
constexpr struct DigitPairs {
    char text[200];
    constexpr DigitPairs() : text() {
        for (int i = 0; i < 100; ++i) {
            text[2 * i] = static_cast<char>('0' + i / 10);
            text[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
} kDigitPairs;

// Writes `count` decimal digits of `v` ending just before `end`; returns where they start.
char* digits_before(char* end, uint32_t v, int count) {
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, kDigitPairs.text + 2 * (v % 100), 2);
        v /= 100;
    }
    if (count != 0) *--end = static_cast<char>('0' + v % 10);
    return end;
}

// Writes the decimal digits of `v` (at least one) ending just before `end`.
char* number_before(char* end, uint64_t v) {
    while (v > UINT32_MAX) {  // nine digits at a time down to 32 bits
        end = digits_before(end, static_cast<uint32_t>(v % 1000000000), 9);
        v /= 1000000000;
    }
    uint32_t low = static_cast<uint32_t>(v);
    while (low >= 100) {
        end -= 2;
        std::memcpy(end, kDigitPairs.text + 2 * (low % 100), 2);
        low /= 100;
    }
    if (low >= 10) {
        end -= 2;
        std::memcpy(end, kDigitPairs.text + 2 * low, 2);
    } else {
        *--end = static_cast<char>('0' + low);
    }
    return end;
}

// The fixed-point text of a value that scaled_magnitude took (units = |v| × Scale,
// Scale = 10^Decimals): the sign, the whole part, the point and Decimals digits, ending
// just before `end`. Returns the start of the text.
template <uint32_t Scale, int Decimals>
char* fixed_before(char* end, uint64_t units, bool negative) {
    char* p = digits_before(end, static_cast<uint32_t>(units % Scale), Decimals);
    *--p = '.';
    p = number_before(p, units / Scale);
    if (negative) *--p = '-';
    return p;
}

size_t format_with_to_chars(char* text, double value) {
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

// "%2u" of a value below 100.
char* two_columns(char* p, uint32_t v) {
    p[0] = v < 10 ? ' ' : static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    return p + 2;
}

}  // namespace

size_t format_obs_field(char* text, double value) {
    uint64_t units;
    if (!scaled_magnitude(value, 1000, &units)) return format_with_to_chars(text, value);
    // At most 16 digits before the point (below 2^53), the point, 3 decimals and a sign.
    char field[24];
    std::memset(field, ' ', sizeof field);
    char* end = field + sizeof field;
    const char* start = fixed_before<1000, 3>(end, units, std::signbit(value));
    const size_t length = static_cast<size_t>(end - start);
    if (length <= kFieldWidth) {
        std::memcpy(text, end - kFieldWidth, kFieldWidth);
        return kFieldWidth;
    }
    std::memcpy(text, start, length);
    return length;
}

size_t format_epoch_time(char* text, const CalendarTime& time, uint32_t flag, uint32_t count) {
    const uint32_t fields[5] = {
        static_cast<uint32_t>(time.year % 100), static_cast<uint32_t>(time.month),
        static_cast<uint32_t>(time.day),        static_cast<uint32_t>(time.hour),
        static_cast<uint32_t>(time.minute),
    };
    uint64_t units = 0;
    bool usual = flag < 10 && count < 1000 && time.seconds >= 0.0 && time.seconds < 100.0 &&
                 scaled_magnitude(time.seconds, 10000000, &units) && !std::signbit(time.seconds);
    for (uint32_t v : fields) usual = usual && v < 100;
    if (!usual) {
        int length = std::snprintf(text, kEpochTimeCapacity, " %2u %2u %2u %2u %2u%11.7f  %1u%3u", fields[0],
                                   fields[1], fields[2], fields[3], fields[4], time.seconds, flag, count);
        if (length < 0) return 0;
        return std::min(static_cast<size_t>(length), kEpochTimeCapacity - 1);
    }
    // With the usual values each field has its width: 32 characters.
    char* p = text;
    for (uint32_t v : fields) {
        *p++ = ' ';
        p = two_columns(p, v);
    }
    char seconds[11];
    std::memset(seconds, ' ', sizeof seconds);
    fixed_before<10000000, 7>(seconds + sizeof seconds, units, false);
    std::memcpy(p, seconds, sizeof seconds);
    p += sizeof seconds;
    *p++ = ' ';
    *p++ = ' ';
    *p++ = static_cast<char>('0' + flag);
    *p++ = count < 100 ? ' ' : static_cast<char>('0' + count / 100);
    *p++ = count < 10 ? ' ' : static_cast<char>('0' + count / 10 % 10);
    *p++ = static_cast<char>('0' + count % 10);
    return static_cast<size_t>(p - text);
}
