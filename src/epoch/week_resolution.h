// Full GPS weeks for the 10-bit week counts of MID 2 and the broadcast subframes, and
// the leap seconds between GPS time and UTC.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr int32_t kNoWeek = -1;
inline constexpr int64_t kNoDay = INT64_MIN;

struct WeekResolution {
    int32_t full_week = kNoWeek;       // the last full week the receiver reported
    int32_t reference_week = kNoWeek;  // the week of --date, or of today
    bool reference_is_date = false;    // --date given: the nearest week, not the latest
    bool inferred = false;             // a week was inferred without a full one
};

// `recording_day`: days since 1970-01-01 of --date, or kNoDay; `today`: seconds since
// 1970-01-01 (the current time).
WeekResolution week_resolution_start(int64_t recording_day, int64_t today);

// A full week count the receiver reported (MID 41 from 1024 on, MID 67, MID 7 with 3 or
// more satellites in its solution).
void take_full_week(WeekResolution* r, uint32_t week);

// The full week of a 10-bit count (higher bits ignored): the one nearest to the last
// full week seen; before any, the nearest to --date, else the latest not after today
// (and `inferred` is set).
int32_t resolve_week(WeekResolution* r, uint32_t week_count);

// GPS - UTC in seconds at a GPS time (full week and seconds of week), by the table of
// leap seconds since 1980.
int32_t leap_seconds_at(int32_t week, double seconds_of_week);

// The GPS week (full count) that holds the UTC day `day` (days since 1970-01-01).
int32_t gps_week_of_day(int64_t day);

// Days since 1970-01-01 of a proleptic Gregorian date; false when it is not a date.
bool day_of_date(int32_t year, int32_t month, int32_t day, int64_t* days);

}  // namespace skytrawl
