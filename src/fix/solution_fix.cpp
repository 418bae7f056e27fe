#include "fix/solution_fix.h"

#include <cmath>

#include "epoch/gps_time.h"
#include "fix/earth_position.h"
#include "fix/geoid_grid.h"

namespace skytrawl {

namespace {

constexpr int64_t kSecondsPerWeek = 604800;

int32_t rounded(double v) {
    return static_cast<int32_t>(std::lround(v));
}

}  // namespace

namespace {

constexpr int64_t kMillisecondsPerSecond = 1000;

int64_t gps_milliseconds(const GeodeticNavigationRecord& g) {
    return (kGpsEpochUnixSeconds + g.extended_week * kSecondsPerWeek) * kMillisecondsPerSecond + g.gps_tow;
}

}  // namespace

void set_utc_of_gps_time(GeodeticNavigationRecord* g) {
    const int32_t leap = leap_seconds_at(g->extended_week, g->gps_tow / 1000.0);
    const int64_t unix_ms = gps_milliseconds(*g) - leap * kMillisecondsPerSecond;
    CalendarTime utc;
    calendar_from_unix_seconds(unix_ms / kMillisecondsPerSecond, &utc);
    g->utc_year = static_cast<uint16_t>(utc.year);
    g->utc_month = static_cast<uint8_t>(utc.month);
    g->utc_day = static_cast<uint8_t>(utc.day);
    g->utc_hour = static_cast<uint8_t>(utc.hour);
    g->utc_minute = static_cast<uint8_t>(utc.minute);
    g->utc_second =
        static_cast<uint16_t>(static_cast<int32_t>(utc.seconds) * 1000 + unix_ms % kMillisecondsPerSecond);
}

bool correct_utc(GeodeticNavigationRecord* g) {
    int64_t day = 0;
    if (g->extended_week < 1024 || !day_of_date(g->utc_year, g->utc_month, g->utc_day, &day)) return false;
    const int64_t utc_ms =
        ((day * 24 + g->utc_hour) * 60 + g->utc_minute) * 60 * kMillisecondsPerSecond + g->utc_second;
    const int64_t offset = gps_milliseconds(*g) - utc_ms;  // the receiver's GPS - UTC
    const int64_t whole = (offset + kMillisecondsPerSecond / 2) / kMillisecondsPerSecond;
    const int32_t table = leap_seconds_at(g->extended_week, g->gps_tow / 1000.0);
    // Whole seconds fewer than the table's (within the milliseconds both fields are rounded
    // to): a default count. Within a second of the table's but off the whole second: a
    // slip of the UTC fields. Anything else is the receiver's own (a leap second the table
    // does not know yet, or a UTC that has nothing to do with the GPS time).
    const int64_t off_whole = offset - whole * kMillisecondsPerSecond;
    const bool on_whole_second = off_whole >= -2 && off_whole <= 2;
    const int64_t from_table = offset - int64_t{table} * kMillisecondsPerSecond;
    const bool stale_count = on_whole_second && whole < table && whole >= 0;
    const bool slipped =
        !on_whole_second && from_table > -kMillisecondsPerSecond && from_table < kMillisecondsPerSecond;
    if (!stale_count && !slipped) return false;
    set_utc_of_gps_time(g);
    return true;
}

uint16_t navigation_type_of_mode(uint8_t mode1) {
    return static_cast<uint16_t>((mode1 & 7u) | (mode1 & 0x80u));
}

bool mid2_has_fix(const MeasuredNavigationRecord& r) {
    return (r.mode1 & 7u) != 0;
}

SolutionFix fix_from_mid2(const MeasuredNavigationRecord& r, uint32_t slots, WeekResolution* weeks) {
    SolutionFix fix{};
    GeodeticNavigationRecord& g = fix.geodetic;
    g.nav_type = navigation_type_of_mode(r.mode1);
    g.extended_week = static_cast<uint16_t>(resolve_week(weeks, r.gps_week));
    g.gps_tow = r.gps_tow * 10u;

    set_utc_of_gps_time(&g);

    const GeodeticPosition at = geodetic_from_ecef(r.x_position, r.y_position, r.z_position);
    const GroundVelocity v = ground_velocity(at, r.x_velocity / 8.0, r.y_velocity / 8.0, r.z_velocity / 8.0);
    const double separation = geoid_separation(at.latitude, at.longitude);
    g.latitude = rounded(at.latitude * 1e7);
    g.longitude = rounded(at.longitude * 1e7);
    g.altitude_ellipsoid = rounded(at.height * 100);
    g.altitude_msl = g.altitude_ellipsoid - rounded(separation * 100);
    g.speed_over_ground = static_cast<uint16_t>(std::lround(std::fmin(v.speed * 100, 65535)));
    g.course_over_ground = static_cast<uint16_t>(std::lround(v.course * 100) % 36000);
    g.climb_rate = static_cast<int16_t>(std::lround(std::fmax(std::fmin(v.climb * 100, 32767), -32768)));
    g.svs_in_fix = r.svs_in_fix;
    g.hdop = r.hdop;
    for (uint32_t i = 0; i < slots && i < kChannelsWide; ++i) {
        const uint8_t prn = r.channel_prn[i];
        if (prn == 0) continue;
        fix.used[fix.used_count++] = prn;
        if (prn <= 32) g.satellite_id_list |= 1u << (prn - 1);
    }
    return fix;
}

bool mid67_has_fix(const GnssNavigationSolutionRecord& r) {
    return r.solution_validity == 0 && gnss_fix_kind(r) != GnssFixKind::None;
}

SolutionFix fix_from_mid67(const GnssNavigationSolutionRecord& r) {
    SolutionFix fix{};
    GeodeticNavigationRecord& g = fix.geodetic;
    g.nav_type = mid67_has_fix(r) ? static_cast<uint16_t>(r.solution_info & 7u) : 0;
    g.extended_week = r.gps_week;
    g.gps_tow = r.gps_tow;
    g.utc_year = r.utc_year;
    g.utc_month = r.utc_month;
    g.utc_day = r.utc_day;
    g.utc_hour = r.utc_hour;
    g.utc_minute = r.utc_minute;
    g.utc_second = r.utc_second;
    g.latitude = r.latitude;
    g.longitude = r.longitude;
    g.altitude_ellipsoid = r.altitude_ellipsoid;
    g.altitude_msl = r.altitude_msl;
    g.speed_over_ground = r.speed_over_ground;
    g.course_over_ground = r.course_over_ground;
    g.climb_rate = r.climb_rate;
    g.svs_in_fix = r.satellites_in_solution;
    g.hdop = r.hdop;
    fix.pdop = r.pdop;
    fix.vdop = r.vdop;
    return fix;
}

}  // namespace skytrawl
