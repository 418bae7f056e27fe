// GPS week and seconds of week to calendar fields in the GPS time scale.
#pragma once
#include <cstdint>

namespace skytrawl {

struct CalendarTime {
    int32_t year;         // full year, e.g. 2013
    int32_t month;        // 1 to 12
    int32_t day;          // 1 to 31
    int32_t hour;         // 0 to 23
    int32_t minute;       // 0 to 59
    int32_t day_of_year;  // 1 to 366
    double seconds;       // whole seconds of the minute plus the fraction of the second
};

// Seconds from 1970-01-01 00:00:00 to the GPS epoch, 1980-01-06 00:00:00.
inline constexpr int64_t kGpsEpochUnixSeconds = 315964800;

// Fills `calendar` from a full GPS week count and seconds of that week (not range
// checked: values outside the week move into the neighbouring weeks). The seconds are
// rounded to 100 ns first, so 12.99999996 s becomes 13 s rather than 12 s plus a
// fraction that prints as 60.0000000. No leap seconds are applied. Always returns 1.
int32_t gps_time_to_calendar(int32_t week, double seconds_of_week, CalendarTime* calendar);

// Breaks seconds since 1970-01-01 00:00:00 down into proleptic Gregorian calendar
// fields without leap seconds, as gmtime does; `seconds` receives the whole seconds.
void calendar_from_unix_seconds(int64_t unix_seconds, CalendarTime* calendar);

}  // namespace skytrawl
