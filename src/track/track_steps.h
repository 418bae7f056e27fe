// The points of a track: one per second the fix source gives a sound fix, within the
// time window (--start, --end, --interval as the nmea kind keeps its sentences), cut
// into segments at every gap without a fix longer than the larger of 10 s and twice
// the usual spacing of the points so far, and at every step back in time.
#pragma once
#include <cstdint>

#include "codec/decode_packet.h"
#include "epoch/time_window.h"
#include "fix/fix_kind.h"
#include "fix/fix_source.h"
#include "kind/kind_setup.h"

namespace skytrawl {

// The messages a track is made of: those of the fix source.
inline constexpr KeySet kTrackKeys{false, kFixSourceKeys};

// UTC as the receiver gave it (a leap second's 60 kept), when its fields hold a time.
struct PointTime {
    bool known;
    int64_t milliseconds;  // since 1970-01-01, for the spacing
    uint16_t year;
    uint8_t month, day, hour, minute;
    uint16_t millisecond_of_minute;
};

using PointFix = FixKind;

struct TrackPoint {
    int32_t latitude;          // degrees x 1e7
    int32_t longitude;         // degrees x 1e7
    int32_t height;            // cm above mean sea level
    int32_t height_ellipsoid;  // cm above the WGS-84 ellipsoid
    PointTime time;
    PointFix fix;
    uint8_t satellites;
    uint8_t hdop, pdop, vdop;  // x 5; kNoDop or 0 when not given
};

struct PointSink {
    // `starts_segment`: the first point of a segment (of the track, for the first).
    void (*take)(void* target, const TrackPoint& point, bool starts_segment);
    void* target;
};

// Spacings of whole seconds up to this are counted for the usual one.
inline constexpr uint32_t kSpacingBins = 256;

struct TrackSteps {
    FixSource fixes;
    TimeWindow window;
    bool windowed;
    PointSink sink;
    uint64_t points;
    uint64_t segments;
    bool has_last_time;
    int64_t last_milliseconds;
    uint32_t usual_spacing;  // s, the most frequent so far; 0 before any
    uint32_t spacing_counts[kSpacingBins];
};

void track_steps_start(TrackSteps* steps, const KindSetup& setup, PointSink sink);
void track_steps_take(TrackSteps* steps, const DecodedMessage& message);
// At the end of input: the fix still held.
void track_steps_finish(TrackSteps* steps);

}  // namespace skytrawl
