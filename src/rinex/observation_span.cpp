/*
 * Tallies the gaps between successive epochs in a fixed table, so memory stays bounded however
 * long the run, and picks the most common gap on request. A rare spacing may lose its count once
 * the table is full.
 */
#include "rinex/observation_span.h"

#include <cmath>

namespace skytrawl {

void span_add_epoch(ObservationSpan* span, int32_t week, double seconds_of_week) {
    if (span->epochs != 0) {
        // The week difference carries the gap over a week's end: from 604799 s to 0 s of the next
        // week is 604800 - 604799 = 1 s.
        const double seconds =
            static_cast<double>(week - span->last_week) * 604800.0 + (seconds_of_week - span->last_seconds);
        const double rounded = std::floor(seconds * 1000.0 + 0.5);
        // The upper bound keeps the cast within int64_t; NaN fails the comparisons too.
        if (rounded > 0.0 && rounded < 9.0e18) {
            const int64_t ms = static_cast<int64_t>(rounded);
            SpacingCount* slot = nullptr;
            for (uint32_t i = 0; i < span->spacings_used && slot == nullptr; ++i) {
                if (span->spacings[i].milliseconds == ms) slot = &span->spacings[i];
            }
            if (slot == nullptr && span->spacings_used < kSpacingSlots) {
                slot = &span->spacings[span->spacings_used++];
                *slot = {ms, 0};
            }
            if (slot == nullptr) {
                slot = &span->spacings[0];
                for (SpacingCount& s : span->spacings) {
                    if (s.count <= slot->count) slot = &s;
                }
                *slot = {ms, 0};
            }
            ++slot->count;
        }
    }
    // The last time moves on even after a gap that was not counted, so the next gap starts from
    // this epoch.
    ++span->epochs;
    span->last_week = week;
    span->last_seconds = seconds_of_week;
}

int64_t span_most_common_spacing(const ObservationSpan& span) {
    const SpacingCount* best = nullptr;
    for (uint32_t i = 0; i < span.spacings_used; ++i) {
        const SpacingCount& s = span.spacings[i];
        if (best == nullptr || s.count > best->count ||
            (s.count == best->count && s.milliseconds < best->milliseconds)) {
            best = &s;
        }
    }
    return best != nullptr ? best->milliseconds : 0;
}

}  // namespace skytrawl
