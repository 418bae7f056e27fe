#include "table/fix_rows.h"

#include <cstring>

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

// "2024-02-08T00:00:05.000Z" from the record's UTC fields (a leap second's 60 kept);
// nothing when they hold no time (a damaged record).
char* put_utc(char* out, const GeodeticNavigationRecord& g) {
    int64_t milliseconds = 0;
    if (!fix_utc_milliseconds(g, &milliseconds) || g.utc_hour > 23 || g.utc_minute > 59 ||
        g.utc_second >= 61000)
        return out;
    out = put_zero_padded(out, g.utc_year, 4);
    *out++ = '-';
    out = put_zero_padded(out, g.utc_month, 2);
    *out++ = '-';
    out = put_zero_padded(out, g.utc_day, 2);
    *out++ = 'T';
    out = put_zero_padded(out, g.utc_hour, 2);
    *out++ = ':';
    out = put_zero_padded(out, g.utc_minute, 2);
    *out++ = ':';
    out = put_zero_padded(out, g.utc_second / 1000u, 2);
    *out++ = '.';
    out = put_zero_padded(out, g.utc_second % 1000u, 3);
    *out++ = 'Z';
    return out;
}

// The kind of fix of the navigation type: the low three bits (4 and 6: 3-D; 7: dead
// reckoning; the others 2-D) and bit 7, the differential correction.
const char* fix_kind_text(uint16_t nav_type) {
    const uint32_t kind = nav_type & 7u;
    if (kind == 7) return "dr";
    if ((nav_type & 0x80u) != 0) return "dgps";
    return kind == 4 || kind == 6 ? "3d" : "2d";
}

// A dilution in fifths; 0 and kNoDop are none.
char* put_dop(char* out, uint8_t fifths) {
    if (fifths != 0 && fifths != kNoDop) out = put_scaled(out, fifths * 2, 1);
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

size_t format_fix_row(char* text, const SecondFix& fix) {
    const GeodeticNavigationRecord& g = fix.solution.geodetic;
    char* out = text;
    out = comma(put_decimal(out, static_cast<uint32_t>(g.extended_week)));
    out = comma(put_scaled(out, g.gps_tow, 3));
    out = comma(put_utc(out, g));
    out = comma(put_scaled(out, g.latitude, 7));
    out = comma(put_scaled(out, g.longitude, 7));
    out = comma(put_scaled(out, g.altitude_ellipsoid, 2));
    out = comma(put_scaled(out, g.altitude_msl, 2));
    out = comma(put_scaled(out, g.speed_over_ground, 2));
    out = comma(put_scaled(out, g.course_over_ground, 2));
    out = comma(put_scaled(out, g.climb_rate, 2));
    out = comma(put_text(out, fix_kind_text(g.nav_type)));
    out = comma(put_decimal(out, static_cast<uint32_t>(g.svs_in_fix)));
    out = put_dop(out, g.hdop);
    out = put_dop(out, fix.solution.pdop);
    out = put_dop(out, fix.solution.vdop);
    out = put_text(out, source_text(fix.origin));
    *out++ = '\n';
    return static_cast<size_t>(out - text);
}

}  // namespace skytrawl
