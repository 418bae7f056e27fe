// Messages 1074 and 1077 from a checked observation epoch.
#include <cmath>

#include "epoch/epoch_alignment.h"
#include "rtcm/msm.h"
#include "rtcm/rtcm_context.h"
#include "rtcm/rtcm_frame.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMaxPhaseErrorCount = 49;  // a higher count makes the phase unusable
constexpr uint32_t kPhaseLockFlag = 0x02;     // sync flag: carrier phase valid
constexpr double kMillisecondsPerWeek = 604800000.0;

// A count of 49 still passes and 50 does not; a phase of exactly 0.0 counts as absent.
bool phase_usable(const ChannelSlot& slot) {
    return slot.carrier_phase != 0.0 && slot.phase_error_count <= kMaxPhaseErrorCount &&
           (slot.sync_flags & kPhaseLockFlag) != 0;
}

}  // namespace

int32_t write_msm(FILE* output, const ObservationEpoch& epoch, RtcmMessage message, uint32_t station_id) {
    if (epoch.match_count == 0) return -1;
    MsmEpoch msm{};
    msm.station_id = station_id;
    // Rounding comes before the wrap, so 604799.9996 s becomes 604800000 ms and then 0, not a time
    // past the end of the week.
    const double ms = std::fmod(std::round(epoch.epoch_time * 1000.0), kMillisecondsPerWeek);
    // A negative time is clamped because converting it to unsigned would be undefined.
    msm.tow_ms = static_cast<uint32_t>(ms < 0 ? 0 : ms);
    // From nanoseconds to seconds. Range and phase both lose the same distance, about 299.8 m for
    // 1000 ns, so their difference is kept.
    const double bias = epoch.clock_bias / 1000000000.0;
    for (const ChannelSlot& slot : epoch.slots) {
        if (slot.in_use == 0 || slot.pseudorange == 0.0) continue;
        // The count advances only for a slot that is taken, so skipped slots leave no gaps.
        MsmSignal& s = msm.signals[msm.count++];
        s.prn = slot.sv_id;
        s.pseudorange = slot.pseudorange - bias * kSpeedOfLight;
        s.phase_valid = phase_usable(slot);
        s.phase = slot.carrier_phase - bias * kSpeedOfLight;
        s.range_rate = drift_free_range_rate(slot, epoch.clock_drift);
        s.rate_valid = slot.carrier_frequency != 0.0 && std::isfinite(s.range_rate);  // 0.0: no Doppler
        s.lock_ms = slot.time_in_track;
        s.cno = slot.min_cno;
    }
    uint8_t payload[kMsmMaxBytes];
    // Anything other than 1077 is built as 1074.
    const uint32_t length =
        message == RtcmMessage::Msg1077 ? build_msg_1077(payload, msm) : build_msg_1074(payload, msm);
    if (length == 0) return -1;
    return write_rtcm_frame(output, payload, length);
}

}  // namespace skytrawl
