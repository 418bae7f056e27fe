// One channel slot's L1 observables as the observation outputs write them: the
// pseudorange and carrier phase with the receiver clock bias removed, the drift-free
// Doppler, the signal strength and the loss-of-lock state. The one definition behind
// the rinex kind's C1, L1, D1, S1 and the csv kind's columns.
#pragma once
#include <cstdint>

#include "epoch/drift_free_doppler.h"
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

namespace observables_detail {

// The largest and smallest values a 14-character field with three decimals holds; a
// value outside them (NaN too) is a damaged double, no observation.
inline constexpr double kUpperPrintable = 9999999999.999;
inline constexpr double kLowerPrintable = -999999999.999;
// Sync flag bit 1 set: the carrier phase is tracked continuously (no loss of lock).
inline constexpr uint32_t kPhaseLockSyncBit = 0x2;

inline bool within_field(double value) {
    return value >= kLowerPrintable && value <= kUpperPrintable;
}

}  // namespace observables_detail

// Inline: it is taken for every slot of every epoch written.
inline SlotObservables slot_observables(const ObservationEpoch& epoch, const ChannelSlot& slot) {
    const double bias = epoch.clock_bias / 1000000000.0;
    SlotObservables o;
    o.pseudorange = slot.pseudorange - bias * kSpeedOfLight;
    o.carrier_phase =
        slot.carrier_phase == 0.0 ? 0.0 : (slot.carrier_phase / kSpeedOfLight - bias) * kL1Frequency;
    o.doppler = drift_free_doppler(slot, epoch.clock_drift);
    o.cn0 = slot.min_cno;
    o.phase_locked = (slot.sync_flags & observables_detail::kPhaseLockSyncBit) != 0;

    if (!observables_detail::within_field(o.carrier_phase) || slot.phase_error_count == kPhaseUnusable)
        o.carrier_phase = 0.0;
    o.has_doppler = observables_detail::within_field(o.doppler);
    if (!o.has_doppler) o.doppler = 0.0;
    o.has_pseudorange = observables_detail::within_field(o.pseudorange);
    if (!o.has_pseudorange) o.pseudorange = 0.0;
    o.has_phase = o.carrier_phase != 0.0;
    o.lost_lock = o.has_phase && !o.phase_locked;
    return o;
}

}  // namespace skytrawl
