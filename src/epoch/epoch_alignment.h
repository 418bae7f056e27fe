// Observation epochs moved in time: to the millisecond time tag of the RTCM
// observation messages, or with --align to the nearest whole second. Each channel's
// pseudorange and carrier phase follow the range rate free of the receiver clock
// drift; the alignment adds the change of that rate since the previous epoch.
#pragma once
#include <cstdint>

#include "epoch/drift_free_doppler.h"
#include "epoch/observation_epoch.h"

namespace skytrawl {

inline constexpr uint32_t kAlignmentSatellites = 256;  // indexed by sv_id
// The previous measurement of a satellite must be this close for --align to estimate
// its range acceleration.
inline constexpr double kMaxAccelerationBaseline = 10.0;  // s
// A move this short needs no acceleration (under 0.1 micrometre at 0.2 m/s²).
inline constexpr double kFirstOrderLimit = 0.001;  // s

// Each satellite's latest measurement, for the next epoch's alignment.
struct EpochAlignment {
    double time[kAlignmentSatellites];        // GPS seconds since the start of week 0; 0: none yet
    double rate[kAlignmentSatellites];        // m/s, drift-free
    double phase[kAlignmentSatellites];       // m, less the receiver clock bias; 0: none
    uint32_t in_track[kAlignmentSatellites];  // ms
    double phase_rate[kAlignmentSatellites];  // m/s over the interval before the latest epoch; 0: none
    double interval[kAlignmentSatellites];    // s, the length of that interval
    double last_target;                       // GPS seconds of the last epoch aligned; 0: none
};

// The slot's range rate free of the receiver clock drift (m/s): the carrier rate less
// the drift the epoch's MID 7 reports, -wavelength x the D1 of the rinex kind.
double drift_free_range_rate(const ChannelSlot& slot, uint32_t clock_drift_hz);

// Moves a checked epoch to its time tag, `epoch_time` rounded to the millisecond:
// every matching slot's software time, pseudorange and carrier phase follow it along
// the drift-free range rate (-wavelength x D1). A slot without a Doppler (carrier
// frequency exactly 0.0) is not moved.
void move_epoch_to_tag(ObservationEpoch* epoch);

// Moves a checked epoch to the nearest whole second, to second order. Where the
// carrier phase ran on unbroken, the rate is the phase's change since the satellite's
// previous epoch and the acceleration the change of that over the two intervals before
// (a quadratic through three phases: the Doppler's noise times the move would outweigh
// the phase's); with one interval known the acceleration is the change of the
// drift-free Doppler, and without an unbroken phase the rate is the Doppler; a slot
// without a Doppler (carrier frequency 0.0) needs three unbroken phases. A
// satellite without a measurement in the previous kMaxAccelerationBaseline seconds (the
// first epoch of its pass) is moved to first order when the move is at most
// kFirstOrderLimit, and else left out of this epoch. Of epochs closer together than a
// second (some receivers add one now and then) that meet at the same second, the first
// is kept and the others left out whole. Records this epoch in `alignment` for the
// next one. Returns the epoch's match count after it.
uint32_t align_epoch(ObservationEpoch* epoch, EpochAlignment* alignment);

}  // namespace skytrawl
