// The L1 Doppler free of the receiver clock drift: the one definition behind the rinex
// kind's D1 and the range rate that moves observations to a time tag.
#pragma once
#include <cstdint>

#include "epoch/observation_epoch.h"

namespace skytrawl {

inline constexpr double kSpeedOfLight = 299792458.0;                   // m/s
inline constexpr double kL1Frequency = 1575420000.0;                   // Hz
inline constexpr double kL1Wavelength = kSpeedOfLight / kL1Frequency;  // m

// The slot's L1 Doppler in Hz, as D1 is written: the MID 7 clock drift less the carrier
// frequency (m/s, the drift included) turned into Hz. The raw carrier frequency holds
// the drift (about 93 kHz on a SiRFstarIII) and is never a Doppler by itself.
inline double drift_free_doppler(const ChannelSlot& slot, uint32_t clock_drift_hz) {
    const double drift = clock_drift_hz;
    return -(slot.carrier_frequency * kL1Frequency / kSpeedOfLight - drift);
}

}  // namespace skytrawl
