// The rinex-nav kind's run state and the action taken on each subframe.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_navigation.h"
#include "navmsg/ephemeris_store.h"

namespace skytrawl {

inline constexpr size_t kNavHeaderTextSize = 21;  // 20 characters and the terminator
inline constexpr int32_t kNoMid7Week = 1024;      // full week assumed before any MID 7

struct SatelliteEphemeris;
struct RinexNavContext;

// Where a context hands each complete ephemeris instead of writing the file (the
// Python module's table): the same records in the same order.
struct NavRecordSink {
    void (*take)(void* target, const RinexNavContext& context, const SatelliteEphemeris& entry);
    void* target;
};

struct RinexNavContext {
    uint32_t version;  // 2 (RINEX 2.10) or 3 (RINEX 3.04)
    char program_name[kNavHeaderTextSize];
    char run_by[kNavHeaderTextSize];
    char creation_date[kNavHeaderTextSize];
    fpos_t header_pos;  // where the four ionosphere/UTC placeholder lines begin
    int32_t header_pos_valid;
    int32_t header_written;
    int32_t iono_written;
    int32_t current_week;  // full GPS week the receiver reported last
    bool full_week_seen;   // from MID 41, MID 67 or a MID 7 with 3 or more satellites
    int32_t date_week;     // the full week of --date, or -1: before a full week, the
                           // 10-bit broadcast weeks are completed to the one nearest it
    EphemerisStore store;
    uint64_t records_written;   // ephemeris records
    NavRecordSink record_sink;  // take nullptr: the records are written as text
};

// The full week of a 10-bit broadcast week: in the 1024-week era of the receiver's week,
// or, before a full week is known and with --date, the one nearest the day's week.
uint32_t full_broadcast_week(const RinexNavContext& context, uint32_t broadcast_week);

// MID 8: hands the subframe to the store and writes the header, the ionosphere/UTC
// lines and the ephemeris record that it makes due. Returns the store's result when
// that is 0 or below (nothing written), else 0.
int32_t process_subframe(RinexNavContext* context, const SubframeDataRecord& record, FILE* output);

}  // namespace skytrawl
