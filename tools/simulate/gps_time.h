// GPS time as week and seconds of week, with conversions to calendar fields and UTC.
#pragma once
#include <cstdint>

namespace sim {

struct GpsTime {
    int32_t week = 0;  // full GPS week count
    double sow = 0.0;  // seconds of week, 0 <= sow < 604800 after normalise()
};

// Moves whole weeks between sow and week so that sow lies within the week.
GpsTime normalise(GpsTime t);
GpsTime add_seconds(GpsTime t, double seconds);
// a - b in seconds.
double seconds_between(GpsTime a, GpsTime b);
// Whole seconds since the GPS epoch of a time that falls on a whole second.
int64_t whole_seconds(GpsTime t);
GpsTime from_whole_seconds(int64_t seconds);

struct Calendar {
    int32_t year, month, day, hour, minute;
    double second;
};

// GPS week/seconds to calendar fields in the same time scale (no leap seconds).
Calendar calendar_from_gps(GpsTime t);
// Calendar fields (GPS time scale) to GPS week/seconds.
GpsTime gps_from_calendar(const Calendar& c);
// GPS minus UTC in seconds at a GPS time, from the table of leap seconds since 1980.
int32_t leap_seconds_at(GpsTime t);

}  // namespace sim
