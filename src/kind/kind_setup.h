// The one record every output kind is given when the run starts: the decode options
// and the command-line settings, one part per concern. Each part has its own header so
// that settings of one concern are added without touching another's; a kind copies
// what it needs in its create function and keeps no pointer into the record.
#pragma once
#include <cstdint>

#include "codec/packet.h"

#include "epoch/time_window.h"
#include "kind/counted_kinds.h"
#include "kind/qc_settings.h"
#include "kind/rinex_settings.h"
#include "kind/rtcm_settings.h"
#include "kind/table_settings.h"
#include "kind/track_settings.h"
#include "station/station_settings.h"

namespace skytrawl {

struct KindSetup {
    uint32_t decode_options;           // -2: kAlternateDoubleOrder, else 0
    const char* input_path;            // -f; nullptr: the standard input
    int64_t now;                       // when the run started, seconds since 1970 (SKYTRAWL_NOW or the clock)
    bool date_given;                   // --date: the day of the recording, for 10-bit GPS weeks
    int64_t recording_day;             // days since 1970-01-01
    const uint64_t* frames_delivered;  // the frames the reader accepted, complete at finish
    bool quiet;                        // a kind run only for its count: no advice on standard error
    StationSettings station;           // --position, --antenna-delta, --antenna, --receiver
    RinexSettings rinex;               // --marker, --observer, --agency, --comment, ...
    TimeWindow window;                 // --start, --end, --interval, --tolerance
    RtcmSettings rtcm;                 // --rtcm, --station-id
    bool align;                        // --align, for rinex and rtcm
    TableSettings table;               // --fixes, for csv
    TrackSettings track;               // --points
    QcSettings qc;                     // --mask
};

}  // namespace skytrawl
