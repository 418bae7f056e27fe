// What the header's INTERVAL and TIME OF LAST OBS need of the epochs written: the last
// epoch's time and the most common spacing, counted in a small bounded table.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kSpacingSlots = 8;

struct SpacingCount {
    int64_t milliseconds;
    uint64_t count;
};

struct ObservationSpan {
    uint64_t epochs = 0;
    int32_t last_week = 0;
    double last_seconds = 0.0;  // of week
    SpacingCount spacings[kSpacingSlots] = {};
    uint32_t spacings_used = 0;
};

// Counts an epoch written at `week` and `seconds_of_week`; its spacing to the one before,
// rounded to the millisecond, enters the table when positive. A spacing not in a full
// table takes the place of the least counted one (the latest of equals).
void span_add_epoch(ObservationSpan* span, int32_t week, double seconds_of_week);

// The most common spacing in milliseconds (the shortest of equally common ones), or 0
// while fewer than two epochs are counted.
int64_t span_most_common_spacing(const ObservationSpan& span);

}  // namespace skytrawl
