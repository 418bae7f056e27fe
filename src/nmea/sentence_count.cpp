#include "nmea/sentence_count.h"

#include "nmea/sentence.h"
#include "nmea/standard_sentences.h"

uint32_t nmea_sentence_count(MessageKey key, const MessageRecord* record, int32_t record_length) {
    switch (key) {
    // GGA, RMC, GLL, GSA and VTG: their builders fail only for an absent record.
    case message_key(41): return 5;
    case message_key(4): {
        const TrackerDataRecord tracker = record_as<TrackerDataRecord>(*record);
        return gsv_sentence_count(&tracker, tracker_data_channels(record_length));
    }
    case message_key(166):
    case message_key(232, 1): break;
    default: return 0;
    }
    // The rare proprietary sentences are counted by building them as the kind does.
    char sentence[kSentenceBufferSize];
    uint32_t number = key == message_key(232, 1) ? 0u : 1u;
    for (uint32_t written = 1;; ++written) {
        uint32_t size = sizeof sentence;
        SentenceSequence sequence = number;
        if (frame_sentence(key, record, record_length, sentence, &size, &sequence) != 0) return written - 1;
        if (written >= sentence_total(sequence)) return written;
        number = sentence_number(sequence) + 1;
    }
}
