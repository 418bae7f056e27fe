// The time window and decimation of the observation outputs (--start, --end,
// --interval, --tolerance), on the data's own GPS time.
#pragma once
#include <cstddef>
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

// What the settings left of a run's epochs (or of nmea's fixes), so that a run that
// had some and kept none can say which setting removed them.
struct EpochsKept {
    uint64_t seen = 0;       // epochs the settings looked at
    int32_t first_week = 0;  // the first and the last of them, as they came
    double first_tow = 0.0;  // s of week
    int32_t last_week = 0;
    double last_tow = 0.0;
    double least_spacing = 0.0;  // s between two that came one after the other; 0: fewer than two
    uint64_t aligned = 0;        // of them, with a satellite left after --align (all without it)
    uint64_t in_span = 0;        // of those, between --start and --end
    uint64_t kept = 0;           // of those, on the --interval
};

// Seconds since 1980-01-06 00:00:00 of a GPS week and seconds of week.
double gps_seconds(int32_t week, double seconds_of_week);

// Reads "YYYY-MM-DD HH:MM:SS[.s]" (or with 'T' between date and time; the time may be
// left out for midnight) as seconds since the GPS epoch, in the GPS time scale (no
// leap seconds). False for any other text or a date before 1980-01-06.
bool parse_gps_date_time(const char* text, double* seconds);

// Writes a GPS week and seconds of week as parse_gps_date_time reads them, "YYYY-MM-DD
// HH:MM:SS" and the fraction of the second to 100 ns without its trailing zeros
// ("2014-06-20 22:05:31.013").
void format_gps_date_time(int32_t week, double seconds_of_week, char* text, size_t size);

// Whether the window keeps an epoch at `week` and `seconds_of_week`: not before the
// start, before the end, and within the tolerance (inclusive) of a multiple of the
// interval (counted from the start of the GPS week), all on the time rounded to the
// 100 ns it is written with.
bool window_keeps(const TimeWindow& window, int32_t week, double seconds_of_week);

// Counts an epoch before the settings look at it (its time as it came).
void count_epoch_seen(EpochsKept* epochs, int32_t week, double seconds_of_week);

// window_keeps, counting the epoch in `epochs` (seen before, and past --align).
bool window_keeps_counted(EpochsKept* epochs, const TimeWindow& window, int32_t week, double seconds_of_week);

}  // namespace skytrawl
