// Message 1019: one satellite's broadcast ephemeris, in the integers it was sent as.
#include <cstring>

#include "rtcm/bit_writer.h"
#include "rtcm/rtcm_context.h"
#include "rtcm/rtcm_frame.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMessageNumber = 1019;
constexpr uint32_t kPayloadBytes = kMsg1019Bytes;  // 488 bits of fields and a zero byte

// Signed values go in as their two's-complement pattern, so each field receives
// exactly the bits the satellite broadcast.
uint32_t bits_of(int32_t value) {
    return static_cast<uint32_t>(value);
}

// With an interval, a satellite's ephemeris goes out at once when it is new or has
// changed, and again only once the interval has passed since it last went out.
bool due(RtcmContext* context, uint32_t prn, const uint8_t* payload) {
    const uint32_t interval = choice(context->settings, RtcmMessage::Msg1019).interval;
    if (interval == 0) return true;
    SentEphemeris& sent = context->sent_1019[prn - 1];
    const bool changed = !sent.sent || std::memcmp(sent.payload, payload, kPayloadBytes) != 0;
    const double now = context->now;
    // Sent before the stream had a time (no MID 7 yet): its interval runs from the first.
    if (!changed && sent.time < 0.0) {
        sent.time = now;
        return false;
    }
    if (!changed && now >= sent.time && now - sent.time < static_cast<double>(interval) - 0.001) return false;
    sent.sent = true;
    sent.time = now;
    std::memcpy(sent.payload, payload, kPayloadBytes);
    return true;
}

}  // namespace

int32_t send_msg_1019(RtcmContext* context, uint32_t prn, const SatelliteEphemeris* entry, FILE* output) {
    const Subframe1Fields& sf1 = entry->subframe1.sf1;
    const Subframe2Fields& sf2 = entry->subframe2.sf2;
    const Subframe3Fields& sf3 = entry->subframe3.sf3;
    const BitField fields[] = {
        {12, kMessageNumber},
        {6, prn},
        {10, sf1.week},
        {4, bits_of(sf1.ura_index)},
        {2, sf1.l2_code},
        {14, bits_of(sf3.idot_raw)},
        {8, sf3.iode},
        {16, sf1.toc_raw},
        {8, bits_of(sf1.af2_raw)},
        {16, bits_of(sf1.af1_raw)},
        {22, bits_of(sf1.af0_raw)},
        {10, sf1.iodc},
        {16, bits_of(sf2.crs_raw)},
        {16, bits_of(sf2.delta_n_raw)},
        {32, bits_of(sf2.m0_raw)},
        {16, bits_of(sf2.cuc_raw)},
        {32, sf2.e_raw},
        {16, bits_of(sf2.cus_raw)},
        {32, sf2.sqrt_a_raw},
        {16, sf2.toe_raw},
        {16, bits_of(sf3.cic_raw)},
        {32, bits_of(sf3.omega0_raw)},
        {16, bits_of(sf3.cis_raw)},
        {32, bits_of(sf3.i0_raw)},
        {16, bits_of(sf3.crc_raw)},
        {32, bits_of(sf3.omega_raw)},
        {24, bits_of(sf3.omega_dot_raw)},
        {8, bits_of(sf1.tgd_raw)},
        {6, bits_of(sf1.health)},
        {1, sf1.l2p_flag},
        {1, sf2.fit_interval_flag},
        {8, 0},  // trailing zero byte
    };
    uint8_t payload[kPayloadBytes];
    put_fields(payload, 0, fields, sizeof fields / sizeof fields[0]);
    if (!due(context, prn, payload)) return 0;
    return write_rtcm_frame(output, payload, kPayloadBytes) == 0 ? 1 : -1;
}

int32_t write_msg_1019(RtcmContext* context, const SubframeDataRecord* record, FILE* output) {
    const int32_t added = ephemeris_store_add(record, &context->store);
    if (added < 0) return added;
    const SatelliteEphemeris* entry = ephemeris_store_lookup(&context->store, record->sv_id);
    if (entry == nullptr) return -1;
    if (!ephemeris_broadcast_due(added, entry)) return 0;
    return send_msg_1019(context, record->sv_id, entry, output);
}

}  // namespace skytrawl
