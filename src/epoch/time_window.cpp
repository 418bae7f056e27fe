#include "epoch/time_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "epoch/gps_time.h"

namespace skytrawl {

namespace {

constexpr double kSecondsPerWeek = 604800.0;
constexpr double kSecondsPerDay = 86400.0;

// Days from 1980-01-06 to a proleptic Gregorian date.
int64_t days_since_gps_epoch(int64_t year, int64_t month, int64_t day) {
    // The year is taken to begin in March, so that the leap day comes last and one formula gives
    // the month starts; January and February belong to the year before. For 1980-01-06, y is 1979,
    // day_of_year is 311 and the result is 0.
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t year_of_era = y - era * 400;
    const int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    constexpr int64_t kUnixToGpsDays = 3657;  // 1970-01-01 to 1980-01-06
    return era * 146097 + day_of_era - 719468 - kUnixToGpsDays;
}

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Seconds rounded to the 100 ns of the observation files' epoch times.
double to_written_resolution(double seconds) {
    return std::floor(seconds * 1e7 + 0.5) / 1e7;
}

}  // namespace

double gps_seconds(int32_t week, double seconds_of_week) {
    return static_cast<double>(week) * kSecondsPerWeek + seconds_of_week;
}

// Reads exactly `count` digits at `*p` into `value` and moves past them.
bool read_digits(const char** p, int count, int* value) {
    *value = 0;
    for (int i = 0; i < count; ++i, ++*p) {
        if (**p < '0' || **p > '9') return false;
        *value = *value * 10 + (**p - '0');
    }
    return true;
}

bool read_literal(const char** p, char c) {
    if (**p != c) return false;
    ++*p;
    return true;
}

bool parse_gps_date_time(const char* text, double* seconds) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, whole_second = 0;
    const char* p = text;
    if (!read_digits(&p, 4, &year) || !read_literal(&p, '-') || !read_digits(&p, 2, &month) ||
        !read_literal(&p, '-') || !read_digits(&p, 2, &day)) {
        return false;
    }
    double fraction = 0.0;
    if (*p != '\0') {
        if (*p != ' ' && *p != 'T') return false;
        ++p;
        if (!read_digits(&p, 2, &hour) || !read_literal(&p, ':') || !read_digits(&p, 2, &minute) ||
            !read_literal(&p, ':') || !read_digits(&p, 2, &whole_second)) {
            return false;
        }
        // A point with no digit after it is not consumed here, so the end-of-text test below
        // refuses it.
        if (*p == '.' && p[1] >= '0' && p[1] <= '9') {
            const char* digits = p + 1;
            while (*digits >= '0' && *digits <= '9') ++digits;
            char* end = nullptr;
            fraction = std::strtod(p, &end);  // ".25": the fraction of the second
            // strtod would also take an exponent, as in ".5e3"; a stop anywhere but after the last
            // digit refuses the text.
            if (end != digits) return false;
            p = digits;
        }
        if (*p != '\0') return false;
    }
    // The month is checked first because days_in_month uses it as an index.
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month)) return false;
    if (hour > 23 || minute > 59 || whole_second > 59) return false;
    const int64_t days = days_since_gps_epoch(year, month, day);
    if (days < 0) return false;
    *seconds =
        static_cast<double>(days) * kSecondsPerDay + hour * 3600.0 + minute * 60.0 + whole_second + fraction;
    return true;
}

void format_gps_date_time(int32_t week, double seconds_of_week, char* text, size_t size) {
    CalendarTime c;
    gps_time_to_calendar(week, seconds_of_week, &c);
    char second[16];
    std::snprintf(second, sizeof second, "%010.7f", c.seconds);
    size_t n = std::strlen(second);
    while (n > 2 && second[n - 1] == '0') second[--n] = '\0';
    if (second[n - 1] == '.') second[--n] = '\0';
    std::snprintf(text, size, "%04d-%02d-%02d %02d:%02d:%s", static_cast<int>(c.year),
                  static_cast<int>(c.month), static_cast<int>(c.day), static_cast<int>(c.hour),
                  static_cast<int>(c.minute), second);
}

namespace {

// Whether the epoch lies between --start and --end. To the 100 ns the epoch's time is
// written with, so that the window sees the time the file shows; compared as offsets
// within the week, since the seconds since 1980 (about 10^9) hold no more than a
// quarter of a microsecond.
bool within_span(const TimeWindow& window, int32_t week, double seconds_of_week) {
    const double t = to_written_resolution(seconds_of_week);
    const double week_start = static_cast<double>(week) * kSecondsPerWeek;
    if (window.has_start && (week_start - window.start) + t < 0.0) return false;
    if (window.has_end && !((week_start - window.end) + t < 0.0)) return false;
    return true;
}

bool on_interval(const TimeWindow& window, double seconds_of_week) {
    const double t = to_written_resolution(seconds_of_week);
    if (window.interval > 0.0) {
        // The distance to the nearest multiple, to the same 100 ns: 345600.005 is 5 ms off
        // a multiple of 30 s, not the 5.0000000047 ms its binary value lies off.
        double r = std::fmod(t, window.interval);
        if (r < 0.0) r += window.interval;  // a damaged time before the week
        const double off = to_written_resolution(std::min(r, window.interval - r));
        if (!(off <= window.tolerance)) return false;
    }
    return true;
}

}  // namespace

bool window_keeps(const TimeWindow& window, int32_t week, double seconds_of_week) {
    return within_span(window, week, seconds_of_week) && on_interval(window, seconds_of_week);
}

void count_epoch_seen(EpochsKept* epochs, int32_t week, double seconds_of_week) {
    if (epochs->seen == 0) {
        epochs->first_week = week;
        epochs->first_tow = seconds_of_week;
    } else {
        const double spacing =
            (week - epochs->last_week) * kSecondsPerWeek + (seconds_of_week - epochs->last_tow);
        if (spacing > 0.0 && (epochs->least_spacing == 0.0 || spacing < epochs->least_spacing))
            epochs->least_spacing = spacing;
    }
    ++epochs->seen;
    epochs->last_week = week;
    epochs->last_tow = seconds_of_week;
}

bool window_keeps_counted(EpochsKept* epochs, const TimeWindow& window, int32_t week,
                          double seconds_of_week) {
    ++epochs->aligned;
    if (!within_span(window, week, seconds_of_week)) return false;
    ++epochs->in_span;
    if (!on_interval(window, seconds_of_week)) return false;
    ++epochs->kept;
    return true;
}

}  // namespace skytrawl
