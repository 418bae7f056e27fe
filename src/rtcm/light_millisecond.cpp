#include "rtcm/light_millisecond.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace skytrawl {

namespace {

struct Binary {
    uint64_t mantissa;  // with the implicit leading bit
    int32_t exponent;   // value = mantissa × 2^exponent
};

constexpr Binary binary_of_normal(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    return Binary{(bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52),
                  static_cast<int32_t>((bits >> 52) & 0x7FFu) - 1075};
}

constexpr Binary kModulus = binary_of_normal(kLightMillisecond);
// 2^exponent of the modulus: a remainder is a whole multiple of it.
constexpr double kModulusUnit = kLightMillisecond / static_cast<double>(kModulus.mantissa);
static_assert(kModulusUnit * static_cast<double>(kModulus.mantissa) == kLightMillisecond);

// The integer path keeps the range's mantissa shifted onto the modulus's scale below 2^64.
constexpr int32_t kMaxScaleDifference = 10;

}  // namespace

double light_millisecond_remainder(double range) {
    const double magnitude = std::fabs(range);
    if (magnitude < kLightMillisecond) return range;  // zeros of either sign included
    if (!std::isfinite(magnitude)) return std::fmod(range, kLightMillisecond);
    const Binary x = binary_of_normal(magnitude);  // at least the modulus: a normal number
    const int32_t difference = x.exponent - kModulus.exponent;
    if (difference < 0 || difference > kMaxScaleDifference) return std::fmod(range, kLightMillisecond);
    // Both are whole multiples of 2^modulus exponent: the remainder of the multiples is
    // exact, below 2^53 and so exactly a double.
    const uint64_t rest = (x.mantissa << difference) % kModulus.mantissa;
    const double remainder = static_cast<double>(rest) * kModulusUnit;
    return std::signbit(range) ? -remainder : remainder;
}

}  // namespace skytrawl
