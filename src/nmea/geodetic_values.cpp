/*
 * Converts the raw integer fields of a navigation solution into the numbers, letters and minute
 * text that the sentence builders print. Latitude and longitude share one splitting routine and
 * differ only in their hemisphere letters, and both speeds start from the same metres per hour. No
 * function keeps state, so they can be called in any order.
 */
#include "nmea/geodetic_values.h"

#include <cmath>
#include <cstdlib>

namespace skytrawl {

namespace {

constexpr double kMetresPerNauticalMile = 1851.9648000000002;  // 6076 ft of 0.3048 m
constexpr double kSecondsPerHour = 3600.0;

// The sign survives only in the hemisphere letter. For example, -1234567890 as a longitude is
// -123.456789 degrees: whole -123, minutes 0.456789 * 60 = 27.40734, printed with 123 and W.
Coordinate coordinate_of(int32_t units, int32_t minute_fraction_digits, char positive, char negative) {
    const double degrees = units * 1e-7;
    // |units| * 1e-7 stays below 215, so the whole degrees fit 16 bits.
    const int16_t whole = static_cast<int16_t>(degrees);
    const float minutes = static_cast<float>(std::fabs((degrees - whole) * 60.0));
    Coordinate c;
    c.whole_degrees = std::abs(int32_t{whole});
    format_fixed_point(minutes, 2, minute_fraction_digits, c.minutes);
    // Tested on the full value, since -0.5 degrees has 0 whole degrees but is still south or west.
    c.hemisphere = degrees >= 0.0 ? positive : negative;
    return c;
}

double metres_per_hour(uint16_t speed_over_ground) {
    return speed_over_ground * 0.01 * kSecondsPerHour;
}

}  // namespace

FixIndicators fix_indicators(uint16_t nav_type) {
    const uint32_t fix_kind = nav_type & 0x7u;
    const bool differential = (nav_type & 0x80u) != 0;
    switch (fix_kind) {
    case 0: return {false, 0, 'V', 'N', 1};
    case 7: return {true, 6, 'A', 'E', 2};
    case 4:
    case 6: return {true, differential ? 2u : 1u, 'A', differential ? 'D' : 'A', 3};
    default: return {true, differential ? 2u : 1u, 'A', differential ? 'D' : 'A', 2};
    }
}

Coordinate latitude_of(int32_t units, int32_t minute_fraction_digits) {
    return coordinate_of(units, minute_fraction_digits, 'N', 'S');
}

Coordinate longitude_of(int32_t units, int32_t minute_fraction_digits) {
    return coordinate_of(units, minute_fraction_digits, 'E', 'W');
}

double speed_knots(uint16_t speed_over_ground) {
    return metres_per_hour(speed_over_ground) / kMetresPerNauticalMile;
}

double speed_kilometres_per_hour(uint16_t speed_over_ground) {
    return metres_per_hour(speed_over_ground) / 1000.0;
}

double course_degrees(uint16_t course_over_ground) {
    return course_over_ground * 0.01;
}

double hdop_value(uint8_t hdop) {
    return hdop * static_cast<double>(0.2f);
}

}  // namespace skytrawl
