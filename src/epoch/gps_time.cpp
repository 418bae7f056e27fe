#include "epoch/gps_time.h"

#include <cmath>

namespace skytrawl {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr uint32_t kSecondsPerWeek = 604800;

// A whole number of seconds as a 32-bit count, modulo 2^32 like the sum it enters.
// Converting an out-of-range double to an integer is undefined, so values beyond
// 64 bits, infinities and NaN count as 0.
uint32_t whole_seconds_mod_2_32(double whole) {
    if (!(std::fabs(whole) < 9.2e18)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(whole));
}

int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool is_leap_year(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

void calendar_from_unix_seconds(int64_t unix_seconds, CalendarTime* calendar) {
    int64_t days = floor_div(unix_seconds, kSecondsPerDay);
    // The remainder, not seconds - days * 86400: that product overflows near INT64_MIN.
    int64_t second_of_day = unix_seconds % kSecondsPerDay;
    if (second_of_day < 0) second_of_day += kSecondsPerDay;

    // Civil date from a day count, in 400-year eras of a March-based year.
    int64_t z = days + 719468;
    int64_t era = floor_div(z, 146097);
    int64_t day_of_era = z - era * 146097;
    int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    int64_t day_of_march_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    int64_t march_month = (5 * day_of_march_year + 2) / 153;  // 0 = March
    int64_t day = day_of_march_year - (153 * march_month + 2) / 5 + 1;
    int64_t month = march_month < 10 ? march_month + 3 : march_month - 9;
    int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);

    static constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    int32_t day_of_year = kDaysBeforeMonth[month - 1] + static_cast<int32_t>(day);
    if (month > 2 && is_leap_year(year)) ++day_of_year;

    calendar->year = static_cast<int32_t>(year);
    calendar->month = static_cast<int32_t>(month);
    calendar->day = static_cast<int32_t>(day);
    calendar->hour = static_cast<int32_t>(second_of_day / 3600);
    calendar->minute = static_cast<int32_t>(second_of_day / 60 % 60);
    calendar->day_of_year = day_of_year;
    calendar->seconds = static_cast<double>(second_of_day % 60);
}

int32_t gps_time_to_calendar(int32_t week, double seconds_of_week, CalendarTime* calendar) {
    double rounded = std::floor(seconds_of_week * 10000000.0 + 0.5) / 10000000.0;
    double whole = 0.0;
    double fraction = std::modf(rounded, &whole);

    // The sum wraps modulo 2^32 and is read as an unsigned count: it covers 1970 to 2106.
    uint32_t unix_seconds = whole_seconds_mod_2_32(whole) + static_cast<uint32_t>(week) * kSecondsPerWeek +
                            static_cast<uint32_t>(kGpsEpochUnixSeconds);
    calendar_from_unix_seconds(static_cast<int64_t>(unix_seconds), calendar);
    calendar->seconds += fraction;
    return 1;
}

}  // namespace skytrawl
