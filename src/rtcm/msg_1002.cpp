// Message 1002: extended L1-only GPS RTK observables, one block per matching channel.
#include <cmath>
#include <cstring>

#include "epoch/drift_free_doppler.h"
#include "rtcm/bit_writer.h"
#include "rtcm/light_millisecond.h"
#include "rtcm/rtcm_context.h"
#include "rtcm/rtcm_frame.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMessageNumber = 1002;
constexpr uint32_t kHeaderBits = 64;
constexpr uint32_t kSatelliteBits = 74;
constexpr uint32_t kPaddingUnit = 24;  // the payload is padded to whole 24-bit units
constexpr uint32_t kMaxPayload =
    (kHeaderBits + kEpochChannelCount * kSatelliteBits + kPaddingUnit - 1) / kPaddingUnit * kPaddingUnit / 8;

constexpr double kPseudorangeUnit = 0.02;  // m
constexpr double kPhaseUnit = 0.0005;      // m
// DF011 has no invalid value: a range no ambiguity can express goes out as 0 with
// ambiguity 0, which decoders read as a range of 0.0 m, i.e. none. (0x80000 would reach
// them as a real range of 10485.76 m.) An empty slot (pseudorange 0.0) is never sent.
constexpr uint32_t kMissingPseudorange = 0;
constexpr int32_t kInvalidPhaseDifference = -524288;  // 0x80000 in the signed 20-bit field
constexpr double kMaxPhaseDifference = 524287;
constexpr double kMaxAmbiguity = 2147483647.0;  // keeps the conversion to int32 defined
constexpr uint32_t kMaxPhaseErrorCount = 49;    // a higher count makes the phase unusable
constexpr uint32_t kPhaseLockFlag = 0x02;       // sync flag: carrier phase valid

struct L1Observables {
    uint32_t pseudorange;      // DF011, units of 0.02 m modulo one light-millisecond
    int32_t phase_difference;  // DF012, units of 0.0005 m
    int32_t ambiguity;         // DF014, whole light-milliseconds
};

// Pseudorange, its ambiguity and the phase difference of one slot. The phase is taken
// against the pseudorange as sent (ambiguity and field), so a decoder gets the phase
// back to the field's 0.5 mm.
L1Observables l1_observables(const ChannelSlot& slot, double bias) {
    L1Observables out{kMissingPseudorange, kInvalidPhaseDifference, 0};
    const double range = slot.pseudorange - bias * kSpeedOfLight;
    const double ambiguity = std::trunc(range / kLightMillisecond);
    // A range that is not a number or beyond any ambiguity is as unusable as none.
    if (!(std::fabs(ambiguity) <= kMaxAmbiguity)) return out;
    const double field = std::trunc(light_millisecond_remainder(range) / kPseudorangeUnit);
    out.ambiguity = static_cast<int32_t>(ambiguity);
    out.pseudorange = static_cast<uint32_t>(static_cast<int32_t>(field));

    const bool phase_usable = slot.carrier_phase != 0.0 && slot.phase_error_count <= kMaxPhaseErrorCount &&
                              (slot.sync_flags & kPhaseLockFlag) != 0;
    if (!phase_usable) return out;
    const double range_sent = ambiguity * kLightMillisecond + field * kPseudorangeUnit;
    const double difference =
        std::trunc((slot.carrier_phase - bias * kSpeedOfLight - range_sent) / kPhaseUnit);
    // A difference beyond the 20-bit field would reach the peer as a wrong phase.
    if (std::fabs(difference) <= kMaxPhaseDifference) out.phase_difference = static_cast<int32_t>(difference);
    return out;
}

// DF013: time in track in ms mapped to the lock time indicator.
uint32_t lock_time_indicator(uint32_t t) {
    if (t < 24000) return t / 1000;
    if (t < 72000) return (t + 24000) / 2000;
    if (t < 168000) return (t + 120000) / 4000;
    if (t < 360000) return (t + 408000) / 8000;
    if (t < 744000) return (t + 1176000) / 16000;
    if (t < 937000) return (t + 3096000) / 32000;
    return 127;
}

constexpr uint32_t kHeaderFields = 7;
constexpr uint32_t kSatelliteFields = 7;

// DF004: the epoch time rounded to the nearest millisecond (a clock-corrected time a few
// nanoseconds under the second belongs to that second, not 1 ms before it); a time that
// rounds to the end of the week is 0 ms of the next.
int64_t epoch_milliseconds(double epoch_time) {
    constexpr int64_t kMsPerWeek = 604800000;
    const int64_t ms = std::llround(epoch_time * 1000.0);
    return ms == kMsPerWeek ? 0 : ms;
}

// Appends the satellite block's fields at `fields`; returns the end of the list.
BitField* add_satellite(BitField* fields, const ChannelSlot& slot, double bias) {
    const L1Observables l1 = l1_observables(slot, bias);
    const BitField block[kSatelliteFields] = {
        {6, slot.sv_id},
        {1, 0},  // L1 code indicator: C/A
        {24, l1.pseudorange},
        {20, static_cast<uint32_t>(l1.phase_difference)},
        {7, lock_time_indicator(slot.time_in_track)},
        {8, static_cast<uint32_t>(l1.ambiguity)},
        {8, static_cast<uint32_t>(slot.min_cno * 4.0)},  // 0.25 dB-Hz
    };
    std::memcpy(fields, block, sizeof block);
    return fields + kSatelliteFields;
}

}  // namespace

int32_t write_msg_1002(FILE* output, const ObservationEpoch* epoch, uint32_t station_id) {
    if (epoch->match_count == 0) return -1;
    uint8_t payload[kMaxPayload];
    std::memset(payload, 0, sizeof payload);  // also the padding bits

    // The whole message as one field list, laid into the payload in one pass.
    BitField fields[kHeaderFields + kEpochChannelCount * kSatelliteFields];
    const int64_t epoch_ms = epoch_milliseconds(epoch->epoch_time);
    const BitField header[kHeaderFields] = {
        {12, kMessageNumber},
        {12, station_id},
        {30, static_cast<uint32_t>(epoch_ms)},
        {1, 0},  // synchronous GNSS flag
        {5, epoch->match_count},
        {1, 0},  // divergence-free smoothing
        {3, 0},  // smoothing interval
    };
    std::memcpy(fields, header, sizeof header);
    BitField* end = fields + kHeaderFields;

    const double bias = epoch->clock_bias / 1000000000.0;
    for (const ChannelSlot& slot : epoch->slots) {
        if (slot.in_use != 0) end = add_satellite(end, slot, bias);
    }
    const uint32_t bits = put_fields(payload, 0, fields, static_cast<uint32_t>(end - fields));
    const uint32_t padded = (bits + kPaddingUnit - 1) / kPaddingUnit * kPaddingUnit;
    return write_rtcm_frame(output, payload, padded / 8);
}

}  // namespace skytrawl
