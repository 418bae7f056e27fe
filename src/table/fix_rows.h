// The text of the csv kind's fix table (--fixes): the header row and one fix second's row.
#pragma once
#include <cstddef>

#include "fix/fix_source.h"

namespace skytrawl {

inline constexpr const char kFixColumns[] =
    "gps_week,tow,utc,latitude_deg,longitude_deg,height_ellipsoid_m,height_msl_m,speed_mps,course_deg,"
    "climb_mps,fix,satellites,hdop,pdop,vdop,source\n";

// Room for one row: sixteen cells of at most 24 characters and their commas.
inline constexpr size_t kFixRowCapacity = 16 * 25;

// Writes the row of a second with a fix into `text`; returns its length.
size_t format_fix_row(char* text, const SecondFix& fix);

}  // namespace skytrawl
