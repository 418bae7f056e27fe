#include "epoch/epoch_alignment.h"

#include <cmath>

#include "epoch/drift_free_doppler.h"

namespace skytrawl {

namespace {

constexpr double kSecondsPerWeek = 604800.0;

double clock_bias_seconds(const ObservationEpoch& epoch) {
    return epoch.clock_bias / 1000000000.0;
}

// Moves the slot by `dt` seconds along its range: rate × dt plus acceleration × dt² / 2.
void move_slot(ChannelSlot* slot, double dt, double rate, double acceleration) {
    const double shift = (rate + 0.5 * acceleration * dt) * dt;
    slot->gps_software_time += dt;
    slot->pseudorange += shift;
    if (slot->carrier_phase != 0.0) slot->carrier_phase += shift;
}

// GPS time of the slot's measurement, seconds since the start of week 0.
double measured_at(const ObservationEpoch& epoch, const ChannelSlot& slot, double bias) {
    return epoch.gps_week * kSecondsPerWeek + (slot.gps_software_time - bias);
}

}  // namespace

double drift_free_range_rate(const ChannelSlot& slot, uint32_t clock_drift_hz) {
    return -kL1Wavelength * drift_free_doppler(slot, clock_drift_hz);
}

void move_epoch_to_tag(ObservationEpoch* epoch) {
    if (epoch->match_count == 0) return;
    const double tag = std::round(epoch->epoch_time * 1000.0) / 1000.0;
    const double bias = clock_bias_seconds(*epoch);
    for (ChannelSlot& slot : epoch->slots) {
        // A carrier frequency of exactly 0.0 is no Doppler: nothing to move it by.
        if (slot.in_use == 0 || slot.carrier_frequency == 0.0) continue;
        const double dt = tag - (slot.gps_software_time - bias);
        move_slot(&slot, dt, drift_free_range_rate(slot, epoch->clock_drift), 0.0);
    }
    epoch->epoch_time = tag;
}

uint32_t align_epoch(ObservationEpoch* epoch, EpochAlignment* alignment) {
    if (epoch->match_count == 0) return 0;
    const double target = std::round(epoch->epoch_time);
    const double bias = clock_bias_seconds(*epoch);
    for (ChannelSlot& slot : epoch->slots) {
        if (slot.in_use == 0) continue;
        const uint32_t sv = slot.sv_id % kAlignmentSatellites;
        const double at = measured_at(*epoch, slot, bias);
        // A carrier frequency of exactly 0.0 is no Doppler.
        const bool has_doppler = slot.carrier_frequency != 0.0;
        const double doppler_rate = has_doppler ? drift_free_range_rate(slot, epoch->clock_drift) : NAN;
        const double phase = slot.carrier_phase != 0.0 ? slot.carrier_phase - bias * kSpeedOfLight : 0.0;
        const double baseline = at - alignment->time[sv];
        const bool near =
            alignment->time[sv] != 0.0 && baseline > 0.0 && baseline <= kMaxAccelerationBaseline;
        // The phase ran on unbroken when both epochs have one and the channel kept tracking.
        const bool unbroken = near && phase != 0.0 && alignment->phase[sv] != 0.0 &&
                              slot.time_in_track >= alignment->in_track[sv];  // equal at the 16-bit cap
        const double phase_rate = unbroken ? (phase - alignment->phase[sv]) / baseline : 0.0;
        double acceleration = near ? (doppler_rate - alignment->rate[sv]) / baseline : 0.0;
        const bool phase_curvature = unbroken && alignment->phase_rate[sv] != 0.0;  // three phases
        if (phase_curvature) {
            acceleration =
                2.0 * (phase_rate - alignment->phase_rate[sv]) / (baseline + alignment->interval[sv]);
        }
        if (!std::isfinite(acceleration)) acceleration = 0.0;  // a Doppler missing at either epoch
        const double rate = unbroken ? phase_rate + 0.5 * acceleration * baseline : doppler_rate;
        alignment->phase_rate[sv] = phase_rate;
        alignment->interval[sv] = baseline;
        alignment->time[sv] = at;
        alignment->rate[sv] = doppler_rate;
        alignment->phase[sv] = phase;
        alignment->in_track[sv] = slot.time_in_track;
        const double dt = target - (slot.gps_software_time - bias);
        // Without the previous epoch, or without a Doppler and three unbroken phases (no
        // acceleration), only a tiny move is made (to first order, by the Doppler if any).
        const bool movable = near && (has_doppler || phase_curvature);
        if (!movable && !(std::fabs(dt) <= kFirstOrderLimit)) {
            slot.in_use = 0;
            --epoch->match_count;
            continue;
        }
        if (!movable) {
            if (has_doppler) move_slot(&slot, dt, doppler_rate, 0.0);
            continue;
        }
        move_slot(&slot, dt, rate, acceleration);
    }
    epoch->epoch_time = target;
    const double absolute_target = epoch->gps_week * kSecondsPerWeek + target;
    if (absolute_target == alignment->last_target) {
        for (ChannelSlot& slot : epoch->slots) slot.in_use = 0;
        epoch->match_count = 0;
    }
    if (epoch->match_count > 0) alignment->last_target = absolute_target;
    return epoch->match_count;
}

}  // namespace skytrawl
