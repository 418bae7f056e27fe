/*
 * Does arithmetic on week and seconds pairs and converts them to and from calendar dates by way of
 * day counts from 1970. Results that may leave the week pass through normalise. The leap second
 * lookup builds on the calendar conversion and compares times with seconds_between.
 */
#include "simulate/gps_time.h"

#include <cmath>

#include "simulate/constants.h"

namespace sim {

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's algorithm).
int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so a leap day is the last day of its year and shifts no later
    // month.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 April gives 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(int64_t z, int32_t* year, int32_t* month, int32_t* day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing: day 1460, a 29 February, gives 1459 /
    // 365 = 3 and so stays in year 3.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp + (mp < 10 ? 3 : -9);
    *year = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
    *month = static_cast<int32_t>(m);
    *day = static_cast<int32_t>(d);
}

const int64_t kGpsEpochDays = days_from_civil(1980, 1, 6);

// UTC dates from which GPS - UTC took the value given (all leap seconds since 1980).
struct LeapStep {
    int32_t year, month, day, gps_minus_utc;
};
constexpr LeapStep kLeapSteps[] = {
    {1981, 7, 1, 1},  {1982, 7, 1, 2},  {1983, 7, 1, 3},  {1985, 7, 1, 4},  {1988, 1, 1, 5},
    {1990, 1, 1, 6},  {1991, 1, 1, 7},  {1992, 7, 1, 8},  {1993, 7, 1, 9},  {1994, 7, 1, 10},
    {1996, 1, 1, 11}, {1997, 7, 1, 12}, {1999, 1, 1, 13}, {2006, 1, 1, 14}, {2009, 1, 1, 15},
    {2012, 7, 1, 16}, {2015, 7, 1, 17}, {2017, 1, 1, 18},
};

}  // namespace

GpsTime normalise(GpsTime t) {
    // Floor also handles negative seconds: -1 moves to the previous week at 604799.
    const double weeks = std::floor(t.sow / kSecondsPerWeek);
    t.week += static_cast<int32_t>(weeks);
    t.sow -= weeks * kSecondsPerWeek;
    return t;
}

GpsTime add_seconds(GpsTime t, double seconds) {
    t.sow += seconds;
    return normalise(t);
}

double seconds_between(GpsTime a, GpsTime b) {
    // Subtracting the weeks as integers first keeps the full precision of sow for times close
    // together.
    return static_cast<double>(a.week - b.week) * kSecondsPerWeek + (a.sow - b.sow);
}

int64_t whole_seconds(GpsTime t) {
    return static_cast<int64_t>(t.week) * kSecondsPerWeek + std::llround(t.sow);
}

GpsTime from_whole_seconds(int64_t seconds) {
    GpsTime t;
    // Expects a count of zero or more, since division and remainder here round towards zero.
    t.week = static_cast<int32_t>(seconds / kSecondsPerWeek);
    t.sow = static_cast<double>(seconds % kSecondsPerWeek);
    return t;
}

Calendar calendar_from_gps(GpsTime t) {
    t = normalise(t);
    const double whole = std::floor(t.sow);
    const int64_t secs = static_cast<int64_t>(whole);
    // Week 1 with 90061 s is 7 + 1 days after the epoch: 14 January 1980, 01:01:01.
    const int64_t days = kGpsEpochDays + static_cast<int64_t>(t.week) * 7 + secs / 86400;
    Calendar c{};
    civil_from_days(days, &c.year, &c.month, &c.day);
    const int64_t of_day = secs % 86400;
    c.hour = static_cast<int32_t>(of_day / 3600);
    c.minute = static_cast<int32_t>(of_day % 3600 / 60);
    c.second = static_cast<double>(of_day % 60) + (t.sow - whole);
    return c;
}

GpsTime gps_from_calendar(const Calendar& c) {
    const int64_t days = days_from_civil(c.year, c.month, c.day) - kGpsEpochDays;
    GpsTime t;
    // For a date before the epoch the remainder is negative and normalise repairs it: one day
    // before gives week -1, second 518400.
    t.week = static_cast<int32_t>(days / 7);
    t.sow = static_cast<double>((days % 7) * 86400 + c.hour * 3600 + c.minute * 60) + c.second;
    return normalise(t);
}

int32_t leap_seconds_at(GpsTime t) {
    int32_t leap = 0;
    for (const LeapStep& step : kLeapSteps) {
        // The step takes effect at 00:00 UTC, which is gps_minus_utc - 1 s later in GPS time.
        const GpsTime from = add_seconds(gps_from_calendar({step.year, step.month, step.day, 0, 0, 0.0}),
                                         step.gps_minus_utc - 1);
        // The table ascends, so the last step reached wins; before the first one the result stays
        // 0.
        if (seconds_between(t, from) >= 0) leap = step.gps_minus_utc;
    }
    return leap;
}

}  // namespace sim
