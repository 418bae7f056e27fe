#include "rinex/creation_time.h"

#include <cstdio>

#include "epoch/gps_time.h"

namespace skytrawl {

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

void format_creation_date_of(uint32_t version, int64_t unix_seconds, char* text, size_t size) {
    if (version == 3) {
        format_creation_date_3(unix_seconds, text, size);
    } else {
        format_creation_date(unix_seconds, text, size);
    }
}

}  // namespace skytrawl
