/*
 * Formats observation values and epoch times by hand for the common case and leaves unusual epoch
 * values to snprintf, so the text is the same either way.
 */
#include "rinex/rinex_obs_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "text/number_text.h"

namespace skytrawl {

size_t format_obs_field(char* text, double value) {
    return static_cast<size_t>(put_fixed<3>(text, value, 14) - text);
}

size_t format_epoch_time(char* text, const CalendarTime& time, uint32_t flag, uint32_t count) {
    const uint32_t fields[5] = {
        static_cast<uint32_t>(time.year % 100), static_cast<uint32_t>(time.month),
        static_cast<uint32_t>(time.day),        static_cast<uint32_t>(time.hour),
        static_cast<uint32_t>(time.minute),
    };
    // NaN seconds fail these comparisons and take the slow path. Seconds just below 100 may round
    // up to 100.0000000, which still fits 11 columns.
    bool usual = flag < 10 && count < 1000 && time.seconds >= 0.0 && time.seconds < 100.0;
    // A negative field became a huge unsigned number and is caught here too.
    for (uint32_t v : fields) usual = usual && v < 100;
    if (!usual) {
        int length = std::snprintf(text, kEpochTimeCapacity, " %2u %2u %2u %2u %2u%11.7f  %1u%3u", fields[0],
                                   fields[1], fields[2], fields[3], fields[4], time.seconds, flag, count);
        if (length < 0) return 0;
        // snprintf returns the length the whole text would have, so a cut text is counted as the
        // 81 characters kept.
        return std::min(static_cast<size_t>(length), kEpochTimeCapacity - 1);
    }
    // With the usual values each field has its width: 32 characters.
    char* p = text;
    for (uint32_t v : fields) {
        *p++ = ' ';
        p = put_space_padded(p, v, 2);
    }
    p = put_fixed<7>(p, time.seconds, 11);
    *p++ = ' ';
    *p++ = ' ';
    p = put_space_padded(p, flag, 1);
    p = put_space_padded(p, count, 3);
    return static_cast<size_t>(p - text);
}

}  // namespace skytrawl
