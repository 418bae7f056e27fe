#include "epoch/week_resolution.h"

#include "epoch/gps_time.h"

namespace skytrawl {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kSecondsPerWeek = 604800;
constexpr int32_t kWeekCounts = 1024;
constexpr int64_t kGpsEpochDay = kGpsEpochUnixSeconds / kSecondsPerDay;  // 1980-01-06

// The UTC days from which GPS - UTC took each value from 1 on (IERS bulletin C).
struct LeapSecond {
    int32_t year, month;  // from the first of the month, 00:00 UTC
};
constexpr LeapSecond kLeapSeconds[] = {
    {1981, 7}, {1982, 7}, {1983, 7}, {1985, 7}, {1988, 1}, {1990, 1}, {1991, 1}, {1992, 7}, {1993, 7},
    {1994, 7}, {1996, 1}, {1997, 7}, {1999, 1}, {2006, 1}, {2009, 1}, {2012, 7}, {2015, 7}, {2017, 1},
};

// Days from 1970-01-01 to a proleptic Gregorian date (month 1 to 12).
constexpr int64_t days_from_civil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr int32_t kLeapSteps = sizeof kLeapSeconds / sizeof kLeapSeconds[0];

// GPS seconds from which GPS - UTC is each step's count: that UTC midnight, which is GPS
// time + the new count.
struct LeapStepsGps {
    int64_t at[kLeapSteps];
    constexpr LeapStepsGps() : at() {
        for (int32_t i = 0; i < kLeapSteps; ++i)
            at[i] = (days_from_civil(kLeapSeconds[i].year, kLeapSeconds[i].month, 1) - kGpsEpochDay) *
                        kSecondsPerDay +
                    (i + 1);
    }
    constexpr int64_t operator[](int32_t i) const { return at[i]; }
};
constexpr LeapStepsGps kLeapStepsGps;

// The week of a count nearest to `near` (ties go to the later week).
int32_t nearest_week(uint32_t count, int32_t near) {
    const int32_t low = static_cast<int32_t>(count % kWeekCounts);
    int32_t offset = (low - near) % kWeekCounts;
    if (offset < -kWeekCounts / 2) offset += kWeekCounts;
    if (offset >= kWeekCounts / 2) offset -= kWeekCounts;
    const int32_t week = near + offset;
    return week < 0 ? week + kWeekCounts : week;
}

// The latest week of a count that is not after `latest`.
int32_t latest_week(uint32_t count, int32_t latest) {
    const int32_t low = static_cast<int32_t>(count % kWeekCounts);
    int32_t behind = (latest - low) % kWeekCounts;
    if (behind < 0) behind += kWeekCounts;
    const int32_t week = latest - behind;
    return week < 0 ? low : week;
}

}  // namespace

bool day_of_date(int32_t year, int32_t month, int32_t day, int64_t* days) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int32_t kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day > kMonthDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    *days = days_from_civil(year, month, day);
    return true;
}

int32_t gps_week_of_day(int64_t day) {
    const int64_t since = day - kGpsEpochDay;
    return static_cast<int32_t>(since >= 0 ? since / 7 : 0);
}

WeekResolution week_resolution_start(int64_t recording_day, int64_t today) {
    WeekResolution r;
    if (recording_day != kNoDay) {
        r.reference_week = gps_week_of_day(recording_day);
        r.reference_is_date = true;
    } else {
        const int64_t day =
            today >= 0 ? today / kSecondsPerDay : (today - kSecondsPerDay + 1) / kSecondsPerDay;
        r.reference_week = gps_week_of_day(day);
    }
    return r;
}

void take_full_week(WeekResolution* r, uint32_t week) {
    r->full_week = static_cast<int32_t>(week);
}

int32_t resolve_week(WeekResolution* r, uint32_t week_count) {
    if (r->full_week != kNoWeek) return nearest_week(week_count, r->full_week);
    r->inferred = true;
    return r->reference_is_date ? nearest_week(week_count, r->reference_week)
                                : latest_week(week_count, r->reference_week);
}

int32_t leap_seconds_at(int32_t week, double seconds_of_week) {
    const double gps_seconds = week * static_cast<double>(kSecondsPerWeek) + seconds_of_week;
    // Most logs are recent: look from the latest step back.
    for (int32_t n = kLeapSteps; n > 0; --n)
        if (gps_seconds >= static_cast<double>(kLeapStepsGps[n - 1])) return n;
    return 0;
}

}  // namespace skytrawl
