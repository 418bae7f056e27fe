// The nmea kind's state over a run: the fix source, the sentences that wait behind its
// second, and the MID 67 satellite sets.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_gnss.h"
#include "codec/records_navigation.h"
#include "epoch/time_window.h"
#include "epoch/week_resolution.h"
#include "fix/fix_source.h"

namespace skytrawl {

// Sentences written while a MID 41 without a fix waits for its second's MID 2 (GSV and
// proprietary sentences of a second): held in order, written after the chosen fix.
inline constexpr uint32_t kDeferredSize = 4096;
// Up to 15 messages of 15 satellites in a MID 67 SID 16 set; more than any receiver sends.
inline constexpr uint32_t kSetSatellitesMax = 15 * kGnssSatellitesPerMessage;

struct NmeaSettings {
    int64_t recording_day = kNoDay;  // --date, days since 1970-01-01
    int64_t now = 0;                 // seconds since 1970-01-01
    TimeWindow window;               // --start, --end, --interval: by the fix's time
    bool quiet = false;              // no advice on standard error (a run for the count alone)
};

struct NmeaContext {
    uint64_t sentences_written;
    FixSource fixes;
    bool multi_gnss;  // other systems in view: NMEA 0183 4.10 from then on

    char deferred[kDeferredSize];
    uint32_t deferred_length;
    uint32_t deferred_sentences;

    // The MID 67 SID 16 set being gathered, and the last complete one.
    uint32_t set_total;  // messages in the set, 0 when none is being gathered
    uint32_t set_next;   // number of the message expected next
    uint32_t set_count;
    GnssSatellite set[kSetSatellitesMax];
    bool complete_seen;
    uint32_t complete_count;
    GnssSatellite complete[kSetSatellitesMax];

    bool windowed;     // --start, --end or --interval given
    bool window_open;  // the last fix written lay in the window: its second's sentences go out
    TimeWindow window;
    EpochsKept fix_times;  // what the window left of the fix times
};

NmeaContext* nmea_context_create(const NmeaSettings& settings);
void nmea_context_release(NmeaContext* context);

// At the end of input: writes what is still held for the last second.
void nmea_write_held(NmeaContext* context, FILE* output);

}  // namespace skytrawl
