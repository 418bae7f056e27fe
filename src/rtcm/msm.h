// GPS Multiple Signal Messages: 1074 (MSM4: full pseudorange and phaserange, CNR) and
// 1077 (MSM7: the same in higher resolution, with phaserange rate), L1 C/A only.
#pragma once
#include <cstdint>

#include "epoch/observation_epoch.h"

namespace skytrawl {

// 169 header bits, 12 cell bits, 12 × (36 satellite bits + 80 signal bits), to bytes.
inline constexpr uint32_t kMsmMaxBytes = 200;

// One satellite's L1 C/A signal at the message's epoch time.
struct MsmSignal {
    uint32_t prn;        // 1 to 32; others are left out
    double pseudorange;  // m; not above 0 or of 255 ms and more: the satellite is left out
    double phase;        // m (carrier phase × wavelength)
    double range_rate;   // m/s, MSM7 only
    uint32_t lock_ms;    // time since the phase was last reset
    double cno;          // dB-Hz
    bool phase_valid;
    bool rate_valid;
};

struct MsmEpoch {
    uint32_t station_id;
    uint32_t tow_ms;  // GPS epoch time, ms of week
    uint32_t count;
    MsmSignal signals[kEpochChannelCount];  // any order; sent in PRN order, a repeated PRN once
};

// Lay the message into `payload` (kMsmMaxBytes) and return its length in bytes, or 0
// when no signal qualifies (nothing to send).
uint32_t build_msg_1074(uint8_t* payload, const MsmEpoch& epoch);
uint32_t build_msg_1077(uint8_t* payload, const MsmEpoch& epoch);

}  // namespace skytrawl
