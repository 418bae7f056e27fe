// The rtcm output kind: MID 28 fills the epoch, MID 7 sends it as message 1002,
// MID 8 feeds the ephemeris store and sends message 1019.
#include <new>

#include "codec/decode.h"
#include "codec/message_key.h"
#include "rtcm/rtcm.h"
#include "rtcm/rtcm_context.h"

RtcmContext* rtcm_context_create(int, char**, uint32_t gsw230) {
    auto* context = new (std::nothrow) RtcmContext;
    if (context == nullptr) return nullptr;
    context->epoch = ObservationEpoch{};
    context->frames_written = 0;
    ephemeris_store_init(&context->store);
    context->options = gsw230 ? kAlternateDoubleOrder : 0;
    return context;
}

void rtcm_context_release(RtcmContext* context) {
    delete context;
}

KindOutcome rtcm_finish(void* opaque) {
    const auto* context = static_cast<const RtcmContext*>(opaque);
    report_epoch_diagnostics_left_out(context->epoch.tally);
    return {context->frames_written, byte_order_suspect(context->epoch.tally)};
}

int32_t rtcm_close_epoch(RtcmContext* context, const ClockStatusRecord& clock, FILE* output) {
    set_epoch_clock(&context->epoch, clock);
    check_epoch_consistency(&context->epoch);
    // A short write loses this epoch only.
    if (write_msg_1002(output, &context->epoch) == 0) ++context->frames_written;
    reset_epoch(&context->epoch);
    return 1;
}

int32_t rtcm_handle_packet(const Packet* packet, FILE* output, void* opaque) {
    if (packet == nullptr || packet->length == 0) return 1;
    auto* context = static_cast<RtcmContext*>(opaque);
    MessageRecord record;
    MessageKey key = 0;
    int32_t record_length = 0;
    uint32_t options = context->options;  // the decoder may change its copy
    const uint32_t status =
        decode_message(packet->payload, packet->length, &key, &record, &record_length, &options);
    if (status != kStatusOk) return static_cast<int32_t>(status);

    switch (key) {
    case message_key(7): rtcm_close_epoch(context, record_as<ClockStatusRecord>(record), output); break;
    case message_key(8):
    case message_key(56, 5): {  // verified subframes of SiRFstarIV receivers, the same record
        const SubframeDataRecord subframe = record_as<SubframeDataRecord>(record);
        if (write_msg_1019(context, &subframe, output) > 0) ++context->frames_written;
        break;
    }
    case message_key(28):
        store_measurement(&context->epoch, record_as<NavLibMeasurementRecord>(record));
        break;
    default: break;
    }
    return 0;
}
