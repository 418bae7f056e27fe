// The numbers and times of track points as text, exact from the receiver's integers.
#pragma once
#include <cstdint>

#include "track/track_steps.h"

namespace skytrawl {

// Room enough for a point's longest line in any track format.
inline constexpr uint32_t kPointTextSize = 512;

// Degrees x 1e7 as decimal degrees with seven decimals ("-7.5674117").
char* put_degrees(char* out, int32_t units);
// Centimetres as metres with two decimals ("1345.80", "-0.05").
char* put_metres(char* out, int32_t centimetres);
// A dilution x 5 with one decimal ("2.4").
char* put_dilution(char* out, uint8_t fifths);
// ISO 8601 UTC: "2005-06-09T14:34:50.280Z", the milliseconds left out when they are 0.
char* put_utc(char* out, const PointTime& time);
// A dilution the receiver gave (not 0, not kNoDop).
bool dilution_known(uint8_t fifths);

char* put_literal(char* out, const char* text);

}  // namespace skytrawl
