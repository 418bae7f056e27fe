#include "table/fix_rows.h"

#include <cstring>

#include "fix/fix_kind.h"
#include "fix/solution_fix.h"
#include "table/decimal_cells.h"

namespace skytrawl {

namespace {

char* comma(char* out) {
    *out++ = ',';
    return out;
}

char* put_text(char* out, const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

// A record's UTC fields hold a time unless damaged.
bool holds_utc(const GeodeticNavigationRecord& g) {
    int64_t milliseconds = 0;
    return fix_utc_milliseconds(g, &milliseconds) && g.utc_hour <= 23 && g.utc_minute <= 59 &&
           g.utc_second < 61000;
}

// "2024-02-08T00:00:05.000Z" (a leap second's 60 kept); nothing without a time.
char* put_utc(char* out, const FixRow& row) {
    if (!row.has_utc) return out;
    out = put_zero_padded(out, row.utc_year, 4);
    *out++ = '-';
    out = put_zero_padded(out, row.utc_month, 2);
    *out++ = '-';
    out = put_zero_padded(out, row.utc_day, 2);
    *out++ = 'T';
    out = put_zero_padded(out, row.utc_hour, 2);
    *out++ = ':';
    out = put_zero_padded(out, row.utc_minute, 2);
    *out++ = ':';
    out = put_zero_padded(out, row.utc_ms_of_minute / 1000u, 2);
    *out++ = '.';
    out = put_zero_padded(out, row.utc_ms_of_minute % 1000u, 3);
    *out++ = 'Z';
    return out;
}

// The fix column: the fix room's kind of fix as GPX names it, "dr" for dead reckoning.
const char* fix_kind_text(uint16_t nav_type) {
    switch (fix_kind_of(nav_type)) {
    case FixKind::TwoD: return "2d";
    case FixKind::ThreeD: return "3d";
    case FixKind::Differential: return "dgps";
    case FixKind::DeadReckoning: return "dr";
    }
    return "";
}

// A dilution in fifths as tenths; 0 and kNoDop are none (-1).
int32_t dop_tenths(uint8_t fifths) {
    return fifths != 0 && fifths != kNoDop ? fifths * 2 : -1;
}

char* put_dop(char* out, int32_t tenths) {
    if (tenths >= 0) out = put_scaled(out, tenths, 1);
    return comma(out);
}

const char* source_text(FixOrigin origin) {
    switch (origin) {
    case FixOrigin::Mid67: return "MID 67 SID 1";
    case FixOrigin::Mid41: return "MID 41";
    case FixOrigin::Mid2: return "MID 2";
    }
    return "";
}

}  // namespace

FixRow fix_row(const SecondFix& fix) {
    const GeodeticNavigationRecord& g = fix.solution.geodetic;
    FixRow row{};
    row.gps_week = g.extended_week;
    row.tow_ms = g.gps_tow;
    row.has_utc = holds_utc(g);
    row.utc_year = g.utc_year;
    row.utc_month = g.utc_month;
    row.utc_day = g.utc_day;
    row.utc_hour = g.utc_hour;
    row.utc_minute = g.utc_minute;
    row.utc_ms_of_minute = g.utc_second;
    row.latitude_e7 = g.latitude;
    row.longitude_e7 = g.longitude;
    row.height_ellipsoid_cm = g.altitude_ellipsoid;
    row.height_msl_cm = g.altitude_msl;
    row.speed_cmps = g.speed_over_ground;
    row.course_e2 = g.course_over_ground;
    row.climb_cmps = g.climb_rate;
    row.fix = fix_kind_text(g.nav_type);
    row.satellites = g.svs_in_fix;
    row.hdop_e1 = dop_tenths(g.hdop);
    row.pdop_e1 = dop_tenths(fix.solution.pdop);
    row.vdop_e1 = dop_tenths(fix.solution.vdop);
    row.source = source_text(fix.origin);
    return row;
}

size_t format_fix_row(char* text, const FixRow& row) {
    char* out = text;
    out = comma(put_decimal(out, row.gps_week));
    out = comma(put_scaled(out, row.tow_ms, 3));
    out = comma(put_utc(out, row));
    out = comma(put_scaled(out, row.latitude_e7, 7));
    out = comma(put_scaled(out, row.longitude_e7, 7));
    out = comma(put_scaled(out, row.height_ellipsoid_cm, 2));
    out = comma(put_scaled(out, row.height_msl_cm, 2));
    out = comma(put_scaled(out, row.speed_cmps, 2));
    out = comma(put_scaled(out, row.course_e2, 2));
    out = comma(put_scaled(out, row.climb_cmps, 2));
    out = comma(put_text(out, row.fix));
    out = comma(put_decimal(out, row.satellites));
    out = put_dop(out, row.hdop_e1);
    out = put_dop(out, row.pdop_e1);
    out = put_dop(out, row.vdop_e1);
    out = put_text(out, row.source);
    *out++ = '\n';
    return static_cast<size_t>(out - text);
}

}  // namespace skytrawl
