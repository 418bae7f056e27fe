// The time window and decimation of the observation outputs (--start, --end,
// --interval, --tolerance), on the data's own GPS time.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr double kDefaultTolerance = 0.005;  // s

struct TimeWindow {
    bool has_start = false;
    double start = 0.0;  // s since the GPS epoch (1980-01-06), kept from here on
    bool has_end = false;
    double end = 0.0;       // s since the GPS epoch, kept until before this
    double interval = 0.0;  // s; 0 keeps every epoch
    double tolerance = kDefaultTolerance;
};

// Seconds since 1980-01-06 00:00:00 of a GPS week and seconds of week.
double gps_seconds(int32_t week, double seconds_of_week);

// Reads "YYYY-MM-DD HH:MM:SS[.s]" (or with 'T' between date and time; the time may be
// left out for midnight) as seconds since the GPS epoch, in the GPS time scale (no
// leap seconds). False for any other text or a date before 1980-01-06.
bool parse_gps_date_time(const char* text, double* seconds);

// Whether the window keeps an epoch at `week` and `seconds_of_week`: not before the
// start, before the end, and within the tolerance (inclusive) of a multiple of the
// interval (counted from the start of the GPS week), all on the time rounded to the
// 100 ns it is written with.
bool window_keeps(const TimeWindow& window, int32_t week, double seconds_of_week);

}  // namespace skytrawl
