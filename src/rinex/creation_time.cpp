/*
 * Supplies the time stamped into file headers and formats it in two layouts. A valid value in the
 * environment variable takes precedence over the system clock, which makes output repeatable. Both
 * formatters split the seconds with calendar_from_unix_seconds and leave the bounds check to
 * snprintf, which cuts text that is too long.
 */
#include "rinex/creation_time.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "epoch/gps_time.h"

namespace skytrawl {

namespace {

bool parse_fixed_now(const char* text, int64_t* seconds) {
    if (text == nullptr) return false;
    const char* digits = (*text == '-') ? text + 1 : text;
    // strtoll would also accept leading blanks or a plus sign, so the first digit is checked here.
    if (*digits < '0' || *digits > '9') return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text, &end, 10);
    // errno reports a value out of range, and `end` any text left after the digits.
    if (errno != 0 || *end != '\0') return false;
    *seconds = static_cast<int64_t>(value);
    return true;
}

}  // namespace

int64_t creation_time_now() {
    int64_t fixed = 0;
    if (parse_fixed_now(std::getenv(kCreationTimeVariable), &fixed)) return fixed;
    return static_cast<int64_t>(std::time(nullptr));
}

void format_creation_date(int64_t unix_seconds, char* text, size_t size) {
    static constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    CalendarTime now{};
    calendar_from_unix_seconds(unix_seconds, &now);
    // The second modulo keeps negative years within 0 to 99: -1 becomes 99.
    uint32_t year_of_century = static_cast<uint32_t>(((now.year % 100) + 100) % 100);
    std::snprintf(text, size, "%i-%3s-%02u %02i:%02i", now.day, kMonthNames[now.month - 1], year_of_century,
                  now.hour, now.minute);
}

void format_creation_date_3(int64_t unix_seconds, char* text, size_t size) {
    CalendarTime now{};
    calendar_from_unix_seconds(unix_seconds, &now);
    std::snprintf(text, size, "%04d%02d%02d %02d%02d%02d UTC", now.year, now.month, now.day, now.hour,
                  now.minute, static_cast<int>(now.seconds));
}

}  // namespace skytrawl
