#include "epoch/slot_observables.h"

#include "epoch/drift_free_doppler.h"

namespace skytrawl {

namespace {

// The largest and smallest values a 14-character field with three decimals holds; a
// value outside them (NaN too) is a damaged double, no observation.
constexpr double kUpperPrintable = 9999999999.999;
constexpr double kLowerPrintable = -999999999.999;
// Sync flag bit 1 set: the carrier phase is tracked continuously (no loss of lock).
constexpr uint32_t kPhaseLockSyncBit = 0x2;

bool within_field(double value) {
    return value >= kLowerPrintable && value <= kUpperPrintable;
}

}  // namespace

SlotObservables slot_observables(const ObservationEpoch& epoch, const ChannelSlot& slot) {
    const double bias = epoch.clock_bias / 1000000000.0;
    SlotObservables o;
    o.pseudorange = slot.pseudorange - bias * kSpeedOfLight;
    o.carrier_phase =
        slot.carrier_phase == 0.0 ? 0.0 : (slot.carrier_phase / kSpeedOfLight - bias) * kL1Frequency;
    o.doppler = drift_free_doppler(slot, epoch.clock_drift);
    o.cn0 = slot.min_cno;
    o.phase_locked = (slot.sync_flags & kPhaseLockSyncBit) != 0;

    if (!within_field(o.carrier_phase) || slot.phase_error_count == kPhaseUnusable) o.carrier_phase = 0.0;
    o.has_doppler = within_field(o.doppler);
    if (!o.has_doppler) o.doppler = 0.0;
    o.has_pseudorange = within_field(o.pseudorange);
    if (!o.has_pseudorange) o.pseudorange = 0.0;
    o.has_phase = o.carrier_phase != 0.0;
    o.lost_lock = o.has_phase && !o.phase_locked;
    return o;
}

}  // namespace skytrawl
