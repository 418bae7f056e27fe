// GGA, RMC, GLL, GSA and VTG from one MID 41 solution.
#include "nmea/body_text.h"
#include "nmea/geodetic_values.h"
#include "nmea/standard_sentences.h"

namespace skytrawl {

namespace {

constexpr int32_t kLongMinuteDigits = 6;   // GGA, RMC
constexpr int32_t kShortMinuteDigits = 4;  // GLL
constexpr uint32_t kSatelliteListSize = 128;
constexpr uint32_t kSatelliteFields = 12;
constexpr uint32_t kSatellitePrns = 32;
// Every PRN as "nn," and twelve empty fields fit the list's 127 characters, so no
// piece is ever cut short.
static_assert(kSatellitePrns * 3 + kSatelliteFields < kSatelliteListSize);

bool arguments_present(const GeodeticNavigationRecord* record, const char* body, const uint32_t* capacity) {
    return record != nullptr && body != nullptr && capacity != nullptr;
}

// "%02d%02d%06.3f" of hour, minute and the milliseconds multiplied by 0.001. The product
// lies within a few units of 1e-17 of ms / 1000, so it rounds to the digits of the count
// of milliseconds itself: two for the seconds (at most 65), three behind the point.
void put_time_of_day(BodyText& b, const GeodeticNavigationRecord& r) {
    put_zero_padded(b, r.utc_hour, 2);
    put_zero_padded(b, r.utc_minute, 2);
    put_zero_padded(b, r.utc_second / 1000u, 2);
    put_char(b, '.');
    put_zero_padded(b, r.utc_second % 1000u, 3);
}

// "%02d%02d%02d": day, month, two-digit year.
void put_date(BodyText& b, const GeodeticNavigationRecord& r) {
    put_zero_padded(b, r.utc_day, 2);
    put_zero_padded(b, r.utc_month, 2);
    put_zero_padded(b, r.utc_year % 100u, 2);
}

// Whole degrees with `degree_digits` digits, the minutes, ",", the hemisphere.
void put_coordinate(BodyText& b, const Coordinate& c, uint32_t degree_digits) {
    put_zero_padded(b, static_cast<uint32_t>(c.whole_degrees), degree_digits);
    put_text(b, c.minutes);
    put_char(b, ',');
    put_char(b, c.hemisphere);
}

// Latitude and longitude as "ddmm.mmmm,N,dddmm.mmmm,E".
void put_position(BodyText& b, const GeodeticNavigationRecord& r, int32_t minute_digits) {
    put_coordinate(b, latitude_of(r.latitude, minute_digits), 2);
    put_char(b, ',');
    put_coordinate(b, longitude_of(r.longitude, minute_digits), 3);
}

// Exactly twelve satellite fields, whatever svs_in_fix says: the satellites of the
// bit list in increasing order ("nn," each, at most twelve), then empty fields.
void put_satellite_list(BodyText& b, const GeodeticNavigationRecord& r) {
    uint32_t listed = 0;
    for (uint32_t prn = 1; prn <= kSatellitePrns && listed < kSatelliteFields; ++prn) {
        if ((r.satellite_id_list >> (prn - 1)) & 1u) {
            put_zero_padded(b, prn, 2);
            put_char(b, ',');
            ++listed;
        }
    }
    for (; listed < kSatelliteFields; ++listed) put_char(b, ',');
}

}  // namespace

uint32_t build_gga(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    BodyText b;
    put_text(b, "GPGGA,");
    put_time_of_day(b, r);
    if (!fix.has_fix) {
        put_text(b, ",,,,,0,,,,,,,,");
        finish_body(b, body, capacity);
        return 0;
    }
    // The difference wraps in 32 bits as the receiver's values would.
    const int32_t separation = static_cast<int32_t>(static_cast<uint32_t>(r.altitude_ellipsoid) -
                                                    static_cast<uint32_t>(r.altitude_msl));
    put_char(b, ',');
    put_position(b, r, kLongMinuteDigits);
    put_char(b, ',');
    put_zero_padded(b, fix.gga_quality, 1);
    put_char(b, ',');
    put_zero_padded(b, r.svs_in_fix, 2);
    put_char(b, ',');
    put_one_decimal(b, hdop_value(r.hdop));
    put_char(b, ',');
    put_one_decimal(b, r.altitude_msl * 0.01);
    put_text(b, ",M,");
    put_one_decimal(b, separation * 0.01);
    put_text(b, ",M,,");
    finish_body(b, body, capacity);
    return 0;
}

uint32_t build_rmc(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    BodyText b;
    put_text(b, "GPRMC,");
    put_time_of_day(b, r);
    if (!fix.has_fix) {
        put_text(b, ",V,,,,,,,");
        put_date(b, r);
        put_text(b, ",,,N");
        finish_body(b, body, capacity);
        return 0;
    }
    put_char(b, ',');
    put_char(b, fix.status_letter);
    put_char(b, ',');
    put_position(b, r, kLongMinuteDigits);
    put_char(b, ',');
    put_one_decimal(b, speed_knots(r.speed_over_ground));
    put_char(b, ',');
    put_one_decimal(b, course_degrees(r.course_over_ground));
    put_char(b, ',');
    put_date(b, r);
    put_text(b, ",,,");
    put_char(b, fix.mode_letter);
    finish_body(b, body, capacity);
    return 0;
}

uint32_t build_gll(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    BodyText b;
    put_text(b, "GPGLL,");
    put_position(b, r, kShortMinuteDigits);
    put_char(b, ',');
    put_time_of_day(b, r);
    put_char(b, ',');
    put_char(b, fix.status_letter);
    put_char(b, ',');
    put_char(b, fix.mode_letter);
    finish_body(b, body, capacity);
    return 0;
}

uint32_t build_gsa(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    BodyText b;
    put_text(b, "GPGSA,A,");
    put_zero_padded(b, fix.gsa_mode, 1);
    put_char(b, ',');
    put_satellite_list(b, r);
    if (!fix.has_fix) {
        put_text(b, ",,");
        finish_body(b, body, capacity);
        return 0;
    }
    // The receiver gives no PDOP or VDOP; they are written as 0.0.
    put_text(b, "0.0,");
    put_one_decimal(b, hdop_value(r.hdop));
    put_text(b, ",0.0");
    finish_body(b, body, capacity);
    return 0;
}

uint32_t build_vtg(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    BodyText b;
    put_text(b, "GPVTG,");
    put_one_decimal(b, course_degrees(r.course_over_ground));
    put_text(b, ",T,,M,");
    put_one_decimal(b, speed_knots(r.speed_over_ground));
    put_text(b, ",N,");
    put_one_decimal(b, speed_kilometres_per_hour(r.speed_over_ground));
    put_text(b, ",K,");
    put_char(b, fix.mode_letter);
    finish_body(b, body, capacity);
    return 0;
}

}  // namespace skytrawl
