// Values of a MID 41 solution as the standard sentences print them.
#pragma once
#include <cstdint>

#include "codec/records_navigation.h"
#include "nmea/standard_sentences.h"

namespace skytrawl {

// The fix indicators of the sentences, from the kind of fix and the differential bit.
struct FixIndicators {
    bool has_fix;
    uint32_t gga_quality;
    char status_letter;  // RMC, GLL
    char mode_letter;    // RMC, GLL, VTG
    uint32_t gsa_mode;
};

FixIndicators fix_indicators(uint16_t nav_type);

// One coordinate: whole degrees (printed without sign), minutes as text, hemisphere.
struct Coordinate {
    int32_t whole_degrees;
    char minutes[kFixedPointTextSize];
    char hemisphere;
};

// `units` in 1e-7 degree; minutes with two integer and `minute_fraction_digits` digits.
Coordinate latitude_of(int32_t units, int32_t minute_fraction_digits);
Coordinate longitude_of(int32_t units, int32_t minute_fraction_digits);

double speed_knots(uint16_t speed_over_ground);
double speed_kilometres_per_hour(uint16_t speed_over_ground);
double course_degrees(uint16_t course_over_ground);
double hdop_value(uint8_t hdop);

}  // namespace skytrawl
