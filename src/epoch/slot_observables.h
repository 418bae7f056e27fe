// One channel slot's L1 observables as the observation outputs write them: the
// pseudorange and carrier phase with the receiver clock bias removed, the drift-free
// Doppler, the signal strength and the loss-of-lock state. The one definition behind
// the rinex kind's C1, L1, D1, S1 and the csv kind's columns.
#pragma once
#include <cstdint>

#include "epoch/observation_epoch.h"

namespace skytrawl {

struct SlotObservables {
    double pseudorange;    // m (C1)
    double carrier_phase;  // cycles (L1)
    double doppler;        // Hz (D1)
    double cn0;            // dB-Hz (S1): the weakest of the ten samples
    bool has_pseudorange;  // false: missing or damaged (outside what a RINEX field holds)
    bool has_phase;        // false: none tracked, marked unusable, or damaged
    bool has_doppler;      // false: damaged
    bool lost_lock;        // a phase that was not tracked continuously (RINEX LLI 1)
    bool phase_locked;     // the receiver tracks the phase continuously (sync flags bit 1)
};

// A phase error count the receiver uses to mark an unusable carrier phase.
inline constexpr uint32_t kPhaseUnusable = 50;

SlotObservables slot_observables(const ObservationEpoch& epoch, const ChannelSlot& slot);

}  // namespace skytrawl
