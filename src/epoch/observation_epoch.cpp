#include "epoch/observation_epoch.h"

#include <cmath>
#include <cstdio>

#include "epoch/message_log.h"
namespace skytrawl {

namespace {

// Slots whose software time is this close to the clock time belong to the epoch.
constexpr double kSameEpochTolerance = 0.1;  // s

constexpr double kSecondsPerWeek = 604800.0;
constexpr const char* kWrongChannelText = "skipped msg 28 record: wrong channel";
constexpr const char* kDifferentEpochText = "Found mid28 from different epoch";

// Below this a nonzero time of week is the pattern of a double read in the wrong byte
// order (a low word of small integer bits taken as the exponent), not a receiver's time.
constexpr double kLeastPlausibleTime = 1e-6;  // s

// A software time of week a receiver can report (NaN fails the test).
bool plausible_time(double seconds) {
    return seconds == 0.0 || (seconds >= kLeastPlausibleTime && seconds < kSecondsPerWeek);
}

double clock_bias_seconds(const ObservationEpoch& epoch) {
    return epoch.clock_bias / 1000000000.0;
}

}  // namespace

void set_epoch_clock(ObservationEpoch* epoch, const ClockStatusRecord& clock) {
    epoch->gps_week = clock.gps_week;
    epoch->gps_tow = clock.gps_tow / 100.0;
    epoch->sv_count = clock.sv_count;
    epoch->clock_drift = clock.clock_drift;
    epoch->clock_bias = clock.clock_bias;
    if (clock_has_gps_time(clock)) epoch->observing = true;
}

int32_t store_measurement(ObservationEpoch* epoch, const NavLibMeasurementRecord& measurement) {
    if (measurement.channel >= kEpochChannelCount) {
        if (report_shown(&epoch->tally.wrong_channel)) {
            std::fprintf(stderr, "%s%s %u\n", message_log_prefix(), kWrongChannelText,
                         static_cast<unsigned>(measurement.channel));
        }
        return -1;
    }
    ++epoch->tally.measurements;
    if (!plausible_time(measurement.gps_software_time)) ++epoch->tally.implausible_times;
    uint8_t min_cno = measurement.cno[0];
    for (uint8_t cno : measurement.cno) {
        if (cno < min_cno) min_cno = cno;
    }
    ChannelSlot& slot = epoch->slots[measurement.channel];
    // A pseudorange of exactly 0.0 is the receiver's empty slot (sync flags 0x4C or
    // 0xCC on real logs): no observation, however the other fields read.
    slot.in_use = measurement.pseudorange == 0.0 ? 0 : measurement.sync_flags;
    slot.sv_id = measurement.sv_id;
    slot.gps_software_time = measurement.gps_software_time;
    slot.pseudorange = measurement.pseudorange;
    slot.carrier_frequency = measurement.carrier_frequency;
    slot.carrier_phase = measurement.carrier_phase;
    slot.sync_flags = measurement.sync_flags;
    slot.min_cno = min_cno;
    slot.time_in_track = measurement.time_in_track;
    slot.phase_error_count = measurement.phase_error_count;
    slot.low_power_count = measurement.low_power_count;
    return 1;
}

uint32_t check_epoch_consistency(ObservationEpoch* epoch, FILE* diagnostics) {
    epoch->match_count = 0;
    epoch->epoch_time = 0.0;
    double bias = clock_bias_seconds(*epoch);
    double current = epoch->gps_tow + bias;
    for (ChannelSlot& slot : epoch->slots) {
        if (slot.in_use == 0) continue;
        // Written so that a NaN software time fails the test.
        if (std::fabs(current - slot.gps_software_time) < kSameEpochTolerance) {
            ++epoch->match_count;
            ++epoch->tally.matched;
            if (epoch->epoch_time == 0.0) epoch->epoch_time = slot.gps_software_time - bias;
        } else {
            if (diagnostics != nullptr && report_shown(&epoch->tally.different_epoch)) {
                std::fprintf(diagnostics, "%s%s. Current: %.5lf mid28: %.5lf\n", message_log_prefix(),
                             kDifferentEpochText, current, slot.gps_software_time);
            }
            slot.in_use = 0;
        }
    }
    return epoch->match_count;
}

void reset_epoch(ObservationEpoch* epoch) {
    epoch->gps_week = kEpochInitialWeek;
    epoch->gps_tow = 0.0;
    epoch->sv_count = 0;
    for (ChannelSlot& slot : epoch->slots) slot.in_use = 0;
    epoch->match_count = 0;
    epoch->epoch_time = 0.0;
}

bool byte_order_suspect(const EpochTally& tally) {
    return tally.matched == 0 && tally.implausible_times * 2 > tally.measurements;
}

void report_epoch_diagnostics_left_out(const EpochTally& tally) {
    report_left_out(tally.wrong_channel, kWrongChannelText);
    report_left_out(tally.different_epoch, kDifferentEpochText);
}

}  // namespace skytrawl
