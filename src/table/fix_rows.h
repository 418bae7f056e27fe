// The text of the csv kind's fix table (--fixes): the header row and one fix second's row.
#pragma once
#include <cstddef>
#include <cstdint>

#include "fix/fix_source.h"

namespace skytrawl {

inline constexpr const char kFixColumns[] =
    "gps_week,tow,utc,latitude_deg,longitude_deg,height_ellipsoid_m,height_msl_m,speed_mps,course_deg,"
    "climb_mps,fix,satellites,hdop,pdop,vdop,source\n";

// Room for one row: sixteen cells of at most 24 characters and their commas.
inline constexpr size_t kFixRowCapacity = 16 * 25;

// The values of a fix second's row, in the receiver's scaled integers (the columns'
// unit times the power of ten in the name): what the text and the Python tables show.
struct FixRow {
    uint32_t gps_week;
    uint32_t tow_ms;
    bool has_utc;  // the record holds a UTC time (a damaged one does not)
    uint16_t utc_year;
    uint8_t utc_month, utc_day, utc_hour, utc_minute;
    uint16_t utc_ms_of_minute;  // a leap second's 60 kept
    int32_t latitude_e7;        // degrees
    int32_t longitude_e7;
    int32_t height_ellipsoid_cm;
    int32_t height_msl_cm;
    uint16_t speed_cmps;
    uint16_t course_e2;  // degrees
    int16_t climb_cmps;
    const char* fix;  // "2d", "3d", "dgps", "dr"
    uint32_t satellites;
    // Dilutions in tenths; -1: none given.
    int32_t hdop_e1, pdop_e1, vdop_e1;
    const char* source;  // "MID 67 SID 1", "MID 41", "MID 2"
};

// The row of a second with a fix.
FixRow fix_row(const SecondFix& fix);

// Writes a row into `text`; returns its length.
size_t format_fix_row(char* text, const FixRow& row);

}  // namespace skytrawl
