#include <cstdio>

#include "codec/decode.h"
#include "nmea/nmea.h"
#include "nmea/sentence.h"

namespace {

// The sentences of MID 232 SID 1 are numbered from 0, those of every other message from 1.
uint32_t first_sentence_number(MessageKey key) {
    return key == message_key(232, 1) ? 0u : 1u;
}

}  // namespace

int32_t nmea_handle_packet(const Packet* packet, FILE* output, void* opaque_context) {
    if (packet == nullptr || packet->length == 0) return static_cast<int32_t>(kNmeaCannotBuild);
    // No message used here has fields that the alternate double order changes.
    const uint32_t options = 0;
    MessageKey key = 0;
    MessageRecord record;
    int32_t record_length = 0;
    const uint32_t status =
        decode_message(packet->payload, packet->length, &key, &record, &record_length, &options);
    if (status != kStatusOk) return static_cast<int32_t>(status);

    char sentence[kSentenceBufferSize];
    uint32_t number = first_sentence_number(key);
    for (uint32_t written = 1;; ++written) {
        uint32_t size = sizeof sentence;
        SentenceSequence sequence = number;
        // A failure ends the message's sentences; those already written stay written.
        if (frame_sentence(key, &record, record_length, sentence, &size, &sequence) != 0) return 0;
        std::fwrite(sentence, 1, size - 1, output);
        if (opaque_context != nullptr) ++static_cast<NmeaContext*>(opaque_context)->sentences_written;
        if (written >= sentence_total(sequence)) return 0;
        number = sentence_number(sequence) + 1;
    }
}

KindOutcome nmea_finish(void* context) {
    return {static_cast<const NmeaContext*>(context)->sentences_written, false};
}
