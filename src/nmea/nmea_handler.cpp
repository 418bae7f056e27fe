#include <cstdio>

#include "codec/decode.h"
#include "nmea/fix_source.h"
#include "nmea/nmea.h"
#include "nmea/sentence.h"

namespace {

void write_to_file(void* target, const char* sentence, uint32_t length) {
    std::fwrite(sentence, 1, length, static_cast<FILE*>(target));
}

// The MIDs whose messages the kind reads; a run skips every other one undecoded.
bool read_by_the_kind(uint8_t mid) {
    switch (mid) {
    case 2:
    case 4:
    case 7:
    case 41:
    case 67:
    case 166:
    case 232: return true;
    default: return false;
    }
}

}  // namespace

int32_t nmea_handle_packet(const Packet* packet, FILE* output, void* context) {
    if (packet == nullptr || packet->length == 0) return static_cast<int32_t>(kNmeaCannotBuild);
    if (context != nullptr && !read_by_the_kind(packet->payload[0])) return 0;
    // No message used here has fields that the alternate double order changes.
    const uint32_t options = 0;
    MessageKey key = 0;
    MessageRecord record;
    int32_t record_length = 0;
    const uint32_t status =
        decode_message(packet->payload, packet->length, &key, &record, &record_length, &options);
    if (status != kStatusOk) return static_cast<int32_t>(status);
    if (context == nullptr)
        write_message_sentences(key, record, record_length, write_to_file, output);
    else
        nmea_take_message(static_cast<NmeaContext*>(context), key, record, record_length, output);
    return 0;
}

KindOutcome nmea_finish(void* context) {
    return {static_cast<const NmeaContext*>(context)->sentences_written, false};
}
