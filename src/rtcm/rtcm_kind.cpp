// The rtcm output kind: MID 28 fills the epoch, MID 7 sends the observation and
// station messages due, MID 8 feeds the ephemeris store and sends message 1019, MID 2
// and MID 6 describe the station.
#include <algorithm>
#include <new>

#include "codec/message_key.h"
#include "codec/records_status.h"
#include "navmsg/ephemeris_validity.h"
#include "rtcm/rtcm.h"
#include "rtcm/rtcm_context.h"

namespace skytrawl {

namespace {

constexpr double kSecondsPerWeek = 604800.0;

}  // namespace

void* rtcm_context_create(const KindSetup& setup) {
    auto* context = new (std::nothrow) RtcmContext{};
    if (context == nullptr) return nullptr;
    context->epoch = ObservationEpoch{};
    context->frames_written = 0;
    ephemeris_store_init(&context->store);
    context->settings = setup.rtcm;
    context->align = setup.align;
    context->window = setup.window;
    context->station = setup.station;
    context->now = -1.0;
    for (double& t : context->last_sent) t = -1.0;
    prepare_station(context);
    const RtcmSettings& s = context->settings;
    context->plain_1002 = choice(s, RtcmMessage::Msg1002).selected &&
                          choice(s, RtcmMessage::Msg1002).interval == 0 &&
                          !choice(s, RtcmMessage::Msg1074).selected &&
                          !choice(s, RtcmMessage::Msg1077).selected && !context->align && s.station_id == 0;
    return context;
}

void rtcm_context_release(void* context) {
    delete static_cast<RtcmContext*>(context);
}

void rtcm_carry(void* previous, void* next, double piece_start, FILE* output) {
    auto& before = *static_cast<RtcmContext*>(previous);
    auto* context = static_cast<RtcmContext*>(next);
    context->epoch.tally = before.epoch.tally;
    before.epoch.tally = EpochTally{};
    context->arp_known = before.arp_known;
    std::copy(before.arp, before.arp + 3, context->arp);
    context->fix_count = before.fix_count;
    std::copy(before.fix_sum, before.fix_sum + 3, context->fix_sum);
    context->averaging_fixes = before.averaging_fixes;
    std::copy(before.firmware, before.firmware + sizeof before.firmware, context->firmware);
    context->now = before.now;
    context->alignment = before.alignment;
    context->store = before.store;
    keep_current_ephemerides(&context->store, piece_start);
    if (!choice(context->settings, RtcmMessage::Msg1019).selected) return;
    for (uint32_t prn = 1; prn <= kMaxPrn; ++prn) {
        const SatelliteEphemeris* entry = ephemeris_store_lookup(&context->store, prn);
        if (ephemeris_is_complete(entry) && send_msg_1019(context, prn, entry, output) > 0)
            ++context->frames_written;
    }
}

KindOutcome rtcm_outcome(void* opaque) {
    const auto* context = static_cast<const RtcmContext*>(opaque);
    report_epoch_diagnostics_left_out(context->epoch.tally);
    return {context->frames_written, byte_order_suspect(context->epoch.tally), context->epochs};
}

namespace {

// Whether the window keeps the epoch at the time its messages carry; an epoch with
// observations to send is counted.
bool in_window(RtcmContext* context) {
    const ObservationEpoch& epoch = context->epoch;
    if (epoch.match_count == 0) return window_keeps(context->window, epoch.gps_week, epoch.epoch_time);
    return window_keeps_counted(&context->epochs, context->window, epoch.gps_week, epoch.epoch_time);
}

void send_observations(RtcmContext* context, FILE* output) {
    ObservationEpoch& epoch = context->epoch;
    const RtcmSettings& s = context->settings;
    // Every epoch is aligned, sent or not, so that the next one has its rates; without
    // --align every observation message gets the ranges of its millisecond tag.
    if (context->align) {
        align_epoch(&epoch, &context->alignment);
    } else {
        move_epoch_to_tag(&epoch);
    }
    // Observation messages wait, as the rinex kinds do, for a receiver that has its GPS time.
    const bool kept = epoch.observing && in_window(context);
    const bool m1002 =
        kept && choice(s, RtcmMessage::Msg1002).selected && take_if_due(context, RtcmMessage::Msg1002);
    const bool msm4 =
        kept && choice(s, RtcmMessage::Msg1074).selected && take_if_due(context, RtcmMessage::Msg1074);
    const bool msm7 =
        kept && choice(s, RtcmMessage::Msg1077).selected && take_if_due(context, RtcmMessage::Msg1077);
    // A short write loses this epoch's message only.
    if (m1002 && write_msg_1002(output, &epoch, s.station_id) == 0) ++context->frames_written;
    if (msm4 && write_msm(output, epoch, RtcmMessage::Msg1074, s.station_id) == 0) ++context->frames_written;
    if (msm7 && write_msm(output, epoch, RtcmMessage::Msg1077, s.station_id) == 0) ++context->frames_written;
}

}  // namespace

int32_t rtcm_close_epoch(RtcmContext* context, const ClockStatusRecord& clock, FILE* output) {
    ObservationEpoch& epoch = context->epoch;
    set_epoch_clock(&epoch, clock);
    context->now = epoch.gps_week * kSecondsPerWeek + epoch.gps_tow;
    check_epoch_consistency(&epoch);
    if (epoch_has_observations(epoch)) count_epoch_seen(&context->epochs, epoch.gps_week, epoch.epoch_time);
    if (context->station_messages) send_station_messages(context, output);
    if (context->plain_1002) {
        // Today's stream: 1002 on every epoch, at its millisecond tag.
        move_epoch_to_tag(&epoch);
        if (epoch_has_observations(epoch) && in_window(context) && write_msg_1002(output, &epoch, 0) == 0)
            ++context->frames_written;
    } else {
        send_observations(context, output);
    }
    reset_epoch(&epoch);
    return 1;
}

void rtcm_handle_message(void* opaque, const DecodedMessage& message, FILE* output) {
    auto* context = static_cast<RtcmContext*>(opaque);
    switch (message.key) {
    case message_key(2):
        if (context->averaging_fixes)
            take_station_fix(context, record_as<MeasuredNavigationRecord>(message.record));
        break;
    case message_key(6):
        if (context->station_messages)
            take_firmware_text(context, record_as<SoftwareVersionRecord>(message.record));
        break;
    case message_key(7):
        rtcm_close_epoch(context, record_as<ClockStatusRecord>(message.record), output);
        break;
    case message_key(8):
    case message_key(56, 5): {  // verified subframes of SiRFstarIV receivers, the same record
        // A list without 1019 sends none (the store serves 1019 alone).
        if (!choice(context->settings, RtcmMessage::Msg1019).selected) break;
        const SubframeDataRecord subframe = record_as<SubframeDataRecord>(message.record);
        if (write_msg_1019(context, &subframe, output) > 0) ++context->frames_written;
        break;
    }
    case message_key(28):
        store_measurement(&context->epoch, record_as<NavLibMeasurementRecord>(message.record));
        break;
    default: break;
    }
}

}  // namespace skytrawl
