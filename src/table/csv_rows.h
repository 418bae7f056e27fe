// The text of the csv kind's observation table: the header row and one epoch's rows.
#pragma once
#include <cstddef>
#include <cstdio>

#include "epoch/observation_epoch.h"
#include "table/satellite_directions.h"
#include "text/shortest_text.h"

namespace skytrawl {

inline constexpr const char kObservationColumns[] =
    "gps_week,tow,utc,prn,system,pseudorange_m,carrier_phase_cycles,doppler_hz,cn0_dbhz,lli,lock_time_s,"
    "phase_valid,elevation_deg,azimuth_deg,channel\n";

// Room for one epoch's rows: twelve rows of fifteen cells, each at most a shortest
// double and its comma.
inline constexpr size_t kEpochRowsCapacity = kEpochChannelCount * 15 * (kShortestTextMax + 1);

// Writes a row per occupied slot of `epoch` into `text`; returns the rows' length.
size_t format_epoch_rows(char* text, const ObservationEpoch& epoch, const SatelliteDirections& directions,
                         uint64_t* rows);

}  // namespace skytrawl
