// GGA, RMC, GLL, GSA and VTG from one MID 41 solution.
#include <cinttypes>
#include <cstdio>

#include "codec/append_text.h"
#include "nmea/geodetic_values.h"
#include "nmea/sentence_body.h"
#include "nmea/standard_sentences.h"

namespace {

constexpr int32_t kLongMinuteDigits = 6;   // GGA, RMC
constexpr int32_t kShortMinuteDigits = 4;  // GLL
constexpr uint32_t kSatelliteListSize = 128;
constexpr uint32_t kSatelliteFields = 12;

bool arguments_present(const GeodeticNavigationRecord* record, const char* body, const uint32_t* capacity) {
    return record != nullptr && body != nullptr && capacity != nullptr;
}

// Satellites used, "nn," each, then empty fields up to twelve when fewer are in the fix.
void satellite_list(const GeodeticNavigationRecord& record, char (&list)[kSatelliteListSize]) {
    list[0] = '\0';
    char piece[8];
    for (uint32_t prn = 1; prn <= 32; ++prn) {
        if ((record.satellite_id_list >> (prn - 1)) & 1u) {
            std::snprintf(piece, sizeof piece, "%02" PRIu32 ",", prn);
            append_text(list, piece, sizeof list);
        }
    }
    for (uint32_t i = record.svs_in_fix; i < kSatelliteFields; ++i) append_text(list, ",", sizeof list);
}

}  // namespace

uint32_t build_gga(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    if (!fix.has_fix) {
        print_body(body, capacity, "GPGGA,%02d%02d%06.3f,,,,,0,,,,,,,,", r.utc_hour, r.utc_minute,
                   utc_seconds(r));
        return 0;
    }
    const Coordinate lat = latitude_of(r.latitude, kLongMinuteDigits);
    const Coordinate lon = longitude_of(r.longitude, kLongMinuteDigits);
    // The difference wraps in 32 bits as the receiver's values would.
    const int32_t separation =
        static_cast<int32_t>(static_cast<uint32_t>(r.altitude_ellipsoid) - static_cast<uint32_t>(r.altitude_msl));
    print_body(body, capacity,
               "GPGGA,%02d%02d%06.3f,%02" PRId32 "%s,%c,%03" PRId32 "%s,%c,%" PRIu32 ",%02" PRId32
               ",%.1f,%.1f,M,%.1f,M,,",
               r.utc_hour, r.utc_minute, utc_seconds(r), lat.whole_degrees, lat.minutes, lat.hemisphere,
               lon.whole_degrees, lon.minutes, lon.hemisphere, fix.gga_quality, int32_t{r.svs_in_fix},
               hdop_value(r.hdop), r.altitude_msl * 0.01, separation * 0.01);
    return 0;
}

uint32_t build_rmc(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    const int year = r.utc_year % 100;
    if (!fix.has_fix) {
        print_body(body, capacity, "GPRMC,%02d%02d%06.3f,V,,,,,,,%02d%02d%02d,,,N", r.utc_hour, r.utc_minute,
                   utc_seconds(r), r.utc_day, r.utc_month, year);
        return 0;
    }
    const Coordinate lat = latitude_of(r.latitude, kLongMinuteDigits);
    const Coordinate lon = longitude_of(r.longitude, kLongMinuteDigits);
    print_body(body, capacity,
               "GPRMC,%02d%02d%06.3f,%c,%02" PRId32 "%s,%c,%03" PRId32 "%s,%c,%.1f,%.1f,%02d%02d%02d,,,%c",
               r.utc_hour, r.utc_minute, utc_seconds(r), fix.status_letter, lat.whole_degrees, lat.minutes,
               lat.hemisphere, lon.whole_degrees, lon.minutes, lon.hemisphere, speed_knots(r.speed_over_ground),
               course_degrees(r.course_over_ground), r.utc_day, r.utc_month, year, fix.mode_letter);
    return 0;
}

uint32_t build_gll(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    const Coordinate lat = latitude_of(r.latitude, kShortMinuteDigits);
    const Coordinate lon = longitude_of(r.longitude, kShortMinuteDigits);
    print_body(body, capacity, "GPGLL,%02" PRId32 "%s,%c,%03" PRId32 "%s,%c,%02d%02d%06.3f,%c,%c",
               lat.whole_degrees, lat.minutes, lat.hemisphere, lon.whole_degrees, lon.minutes, lon.hemisphere,
               r.utc_hour, r.utc_minute, utc_seconds(r), fix.status_letter, fix.mode_letter);
    return 0;
}

uint32_t build_gsa(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    char list[kSatelliteListSize];
    satellite_list(r, list);
    if (!fix.has_fix) {
        print_body(body, capacity, "GPGSA,A,%1" PRIu32 ",%s,,", fix.gsa_mode, list);
        return 0;
    }
    // The receiver gives no PDOP or VDOP; they are written as 0.0.
    print_body(body, capacity, "GPGSA,A,%1" PRIu32 ",%s%.1f,%.1f,%.1f", fix.gsa_mode, list, 0.0,
               hdop_value(r.hdop), 0.0);
    return 0;
}

uint32_t build_vtg(const GeodeticNavigationRecord* record, char* body, uint32_t* capacity) {
    if (!arguments_present(record, body, capacity)) return kNmeaCannotBuild;
    const GeodeticNavigationRecord& r = *record;
    const FixIndicators fix = fix_indicators(r.nav_type);
    print_body(body, capacity, "GPVTG,%.1f,T,,M,%.1f,N,%.1f,K,%c", course_degrees(r.course_over_ground),
               speed_knots(r.speed_over_ground), speed_kilometres_per_hour(r.speed_over_ground), fix.mode_letter);
    return 0;
}
