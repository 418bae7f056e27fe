// The observation file's fields and epoch time, byte for byte what printf gives.
#pragma once
#include <cstddef>
#include <cstdint>

#include "epoch/gps_time.h"
#include "text/number_text.h"

namespace skytrawl {

// Room for one field: the width, or a wider value (at most 309 digits before the decimal
// point, a sign, the point and three decimals), as the number text asks for.
inline constexpr size_t kObsFieldCapacity = kNumberTextMax;

// Writes `value` as "%14.3f" would into `text` (at least kObsFieldCapacity bytes, not
// terminated) and returns the number of characters written.
size_t format_obs_field(char* text, double value);

// Room an epoch line's time part needs: the line buffer of 82 bytes.
inline constexpr size_t kEpochTimeCapacity = 82;

// Writes the time part of an epoch line as
// " %2u %2u %2u %2u %2u%11.7f  %1u%3u" would, with the year modulo 100, month, day, hour,
// minute, seconds, `flag` and `count` (both as given), into `text` (kEpochTimeCapacity
// bytes). Returns the number of characters written, at most kEpochTimeCapacity - 1 (the
// text is cut there, as snprintf cuts it); no terminator.
size_t format_epoch_time(char* text, const CalendarTime& time, uint32_t flag, uint32_t count);

}  // namespace skytrawl
