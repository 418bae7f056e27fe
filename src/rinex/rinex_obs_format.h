// Fast formatting of the observation fields, byte for byte what printf's "%14.3f" gives.
#pragma once
#include <cstddef>

// Longest text of one field: the width, or a wider value (at most 309 digits before the
// decimal point, a sign, the point and three decimals) and a terminator.
inline constexpr size_t kObsFieldCapacity = 320;

// Writes `value` as "%14.3f" would into `text` (at least kObsFieldCapacity bytes, not
// terminated) and returns the number of characters written.
size_t format_obs_field(char* text, double value);
