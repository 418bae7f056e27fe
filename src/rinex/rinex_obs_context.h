// The rinex kind's run state and the steps its packet handler takes.
#pragma once
#include <cstdint>
#include <cstdio>

#include "codec/records_navigation.h"
#include "codec/records_status.h"
#include "epoch/epoch_alignment.h"
#include "epoch/gps_time.h"
#include "epoch/observation_epoch.h"
#include "epoch/time_window.h"
#include "kind/rinex_settings.h"
#include "rinex/observation_span.h"
#include "rinex/rinex_obs.h"
#include "station/station_settings.h"

namespace skytrawl {

inline constexpr size_t kHeaderTextSize = 21;  // 20 characters and the terminator

struct RinexObsContext {
    char program_name[kHeaderTextSize];
    char run_by[kHeaderTextSize];
    char creation_date[kHeaderTextSize];
    uint32_t version;                        // 2 (2.11) or 3 (3.04)
    StationSettings station;                 // copied from the command line
    RinexSettings header;                    // copied from the command line
    TimeWindow window;                       // copied from the command line
    EpochsKept epochs;                       // what the window and --align left of the epochs
    char receiver_version[kHeaderTextSize];  // from MID 6 while no --receiver and no header
    float approx_position[3];                // X, Y, Z, m, Earth-centred Earth-fixed, from MID 2
    CalendarTime first_obs;                  // the time of the first epoch written
    uint32_t first_obs_set;
    uint32_t header_written;
    ObservationSpan span;    // the epochs written
    fpos_t tail_pos;         // where the lines filled at the end are reserved
    uint32_t tail_reserved;  // 1 when the header reserved them (the output is a file)
    ObservationEpoch epoch;
    uint64_t epochs_written;  // epoch blocks written whole
    ReportCount phase_error_reports;
    bool align;                // --align: epochs moved to the nearest whole second
    EpochAlignment alignment;  // the previous epochs' measurements, for --align
};

// MID 2: a 3D or better fix (kinds 3 to 6) moves the approximate position. Returns 1.
int32_t update_approx_position(RinexObsContext* context, const MeasuredNavigationRecord& fix);

// MID 6: before the header and without --receiver, the printable characters of the
// receiver's version text, cut to 20, become the VERS field. Returns 1.
int32_t take_receiver_version(RinexObsContext* context, const SoftwareVersionRecord& version);

// MID 7: takes the clock state; once the observations have started (the epoch room's rule),
// checks, writes (when the window keeps it and a slot matched) and empties the
// collected epoch, the header going out just before the first epoch written. Returns 1.
int32_t close_observation_epoch(RinexObsContext* context, const ClockStatusRecord& clock, FILE* output);

}  // namespace skytrawl
