// The modulus of the RTCM pseudorange fields: the distance light travels in 1 ms.
#pragma once

namespace skytrawl {

inline constexpr double kLightMillisecond = 299792.458;  // m

// std::fmod(range, kLightMillisecond), the exact remainder with the sign of `range`, in
// integers for the ranges a receiver reports.
double light_millisecond_remainder(double range);

}  // namespace skytrawl
