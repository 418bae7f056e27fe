#include <cmath>
#include <cstdint>

#include "nmea/standard_sentences.h"

namespace skytrawl {

namespace {

constexpr int32_t kMaxIntegerDigits = 12;
constexpr int32_t kMaxFractionDigits = 11;

// 10 to the power b + 1, as single-precision constants.
constexpr float kScale[kMaxFractionDigits + 1] = {1e1f, 1e2f, 1e3f, 1e4f,  1e5f,  1e6f,
                                                  1e7f, 1e8f, 1e9f, 1e10f, 1e11f, 1e12f};

// Truncates toward zero into 32 bits; values beyond the range stop at its ends.
int32_t truncate_to_int32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483647.0f) return -INT32_MAX;
    return static_cast<int32_t>(v);
}

int32_t clamp_digits(int32_t digits, int32_t most) {
    return digits < 0 ? 0 : (digits > most ? most : digits);
}

}  // namespace

void format_fixed_point(float value, int32_t integer_digits, int32_t fraction_digits, char* dest) {
    if (dest == nullptr) return;
    int32_t a = clamp_digits(integer_digits, kMaxIntegerDigits);
    int32_t b = clamp_digits(fraction_digits, kMaxFractionDigits);
    // One digit more than asked, dropped again below.
    const float scaled = value * kScale[b];
    int32_t number = truncate_to_int32(scaled);
    char* out = dest;
    if (number < 0) {
        *out++ = '-';
        number = -number;
        if (a > 0) --a;
    }
    uint32_t digits = static_cast<uint32_t>(number) / 10u;
    // Digits from the right: b fraction digits, the point, a integer digits.
    char text[kFixedPointTextSize];
    int32_t length = a + b + 1;
    for (int32_t i = length - 1; i >= 0; --i) {
        if (i == a) {
            text[i] = '.';
            continue;
        }
        text[i] = static_cast<char>('0' + digits % 10u);
        digits /= 10u;
    }
    for (int32_t i = 0; i < length; ++i) *out++ = text[i];
    *out = '\0';
}

}  // namespace skytrawl
