// The csv kind's observation table: the values of one epoch's rows, and their text.
#pragma once
#include <cstddef>
#include <cstdint>

#include "epoch/observation_epoch.h"
#include "epoch/slot_observables.h"
#include "table/satellite_directions.h"
#include "text/shortest_text.h"

namespace skytrawl {

inline constexpr const char kObservationColumns[] =
    "gps_week,tow,utc,prn,system,pseudorange_m,carrier_phase_cycles,doppler_hz,cn0_dbhz,lli,lock_time_s,"
    "phase_valid,elevation_deg,azimuth_deg,channel\n";

// One row: a satellite in an epoch. Its cells are written from these values, a missing
// one (has_... false) as an empty cell; the lli cell only beside a phase.
struct ObservationRow {
    uint32_t channel;
    uint32_t prn;
    char system;  // 'G' for GPS, 'S' for SBAS (PRN 100 and above)
    SlotObservables observables;
    uint32_t lock_time_ms;
    SatelliteDirection direction;  // tenths of a degree when known
};

// An epoch's time and its rows in channel order.
struct EpochRows {
    int32_t gps_week;
    double tow;
    char utc[64];  // "2024-02-08T00:00:05.0000000Z", UTC to the 100 ns; "" when out of range
    uint32_t count;
    ObservationRow rows[kEpochChannelCount];
};

// The rows an epoch with observations makes: one per occupied slot.
uint32_t epoch_row_count(const ObservationEpoch& epoch);

// The rows of every occupied slot of `epoch`.
void take_epoch_rows(const ObservationEpoch& epoch, const SatelliteDirections& directions, EpochRows* rows);

// Room for one epoch's rows: twelve rows of fifteen cells, each at most a shortest
// double and its comma.
inline constexpr size_t kEpochRowsCapacity = kEpochChannelCount * 15 * (kShortestTextMax + 1);

// Writes the rows into `text`; returns their length.
size_t format_epoch_rows(char* text, const EpochRows& rows);

}  // namespace skytrawl
