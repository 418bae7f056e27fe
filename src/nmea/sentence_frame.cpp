#include <cstring>

#include "nmea/proprietary_sentences.h"
#include "nmea/sentence.h"
#include "nmea/sentence_range.h"
#include "nmea/standard_sentences.h"

namespace skytrawl {

namespace {

constexpr MessageKey kGeodeticNavigationKey = message_key(41);
constexpr MessageKey kTrackerDataKey = message_key(4);
constexpr MessageKey kSetMessageRateKey = message_key(166);
constexpr MessageKey kMid232Sid1Key = message_key(232, 1);

constexpr uint32_t kGeodeticSentences = 5;

uint32_t build_geodetic_sentence(const MessageRecord& record, char* body, uint32_t* capacity,
                                 SentenceSequence* sequence) {
    using Builder = uint32_t (*)(const GeodeticNavigationRecord*, char*, uint32_t*);
    static constexpr Builder kBuilders[kGeodeticSentences] = {build_gga, build_rmc, build_gll, build_gsa,
                                                              build_vtg};
    uint32_t number = *sequence;
    if (number < 1 || number > kGeodeticSentences) return kNmeaCannotBuild;
    const GeodeticNavigationRecord geodetic = record_as<GeodeticNavigationRecord>(record);
    // A sentence whose fields are out of range is left out; the next one follows.
    const GeodeticSentence sentence = static_cast<GeodeticSentence>(number - 1);
    const bool carries_checked_fields = sentence <= GeodeticSentence::Gll;
    const uint32_t status = !carries_checked_fields || geodetic_sentence_in_range(sentence, geodetic)
                                ? kBuilders[number - 1](&geodetic, body, capacity)
                                : kNmeaOutOfRange;
    if (status == 0 || status == kNmeaOutOfRange) *sequence = make_sequence(kGeodeticSentences, number);
    return status;
}

}  // namespace

uint32_t build_sentence_body(MessageKey key, const MessageRecord* record, int32_t record_length, char* body,
                             uint32_t* capacity, SentenceSequence* sequence) {
    if (record == nullptr || body == nullptr || capacity == nullptr || sequence == nullptr)
        return kNmeaArgumentMissing;
    switch (key) {
    case kGeodeticNavigationKey: return build_geodetic_sentence(*record, body, capacity, sequence);
    case kTrackerDataKey: {
        const TrackerDataRecord tracker = record_as<TrackerDataRecord>(*record);
        // The record length decides how many channel blocks count as present; build_gsv refuses a
        // record that claims more.
        return build_gsv(&tracker, body, capacity, sequence, tracker_data_channels(record_length));
    }
    case kSetMessageRateKey: {
        const SetMessageRateRecord rate = record_as<SetMessageRateRecord>(*record);
        // This builder gets no sequence, so the word stays as the caller set it; a 1 then reads as
        // a total of 1.
        return build_psrf112(&rate, record_length, body, capacity);
    }
    case kMid232Sid1Key: {
        const Mid232Sid1Record ephemeris = record_as<Mid232Sid1Record>(*record);
        return build_psrf_ephemeris(&ephemeris, record_length, body, capacity, sequence);
    }
    default: return kNmeaNoSentence;
    }
}

uint32_t append_nmea_checksum(char* body, uint32_t limit) {
    if (body == nullptr) return kNmeaArgumentMissing;
    const char* end = static_cast<const char*>(std::memchr(body, '\0', limit));
    // Without a terminator inside the limit the length equals the limit, so no room is left and
    // the check below fails. The length never exceeds the limit, so that subtraction cannot wrap.
    uint32_t length = end ? static_cast<uint32_t>(end - body) : limit;
    uint8_t checksum = 0;
    for (uint32_t i = 0; i < length; ++i) checksum ^= static_cast<uint8_t>(body[i]);
    if (limit - length < kChecksumSuffixBytes) return kNmeaChecksumDoesNotFit;
    // "*%02lX\r\n" and the terminator
    static constexpr char kHex[] = "0123456789ABCDEF";
    char* suffix = body + length;
    suffix[0] = '*';
    suffix[1] = kHex[checksum >> 4];
    suffix[2] = kHex[checksum & 0xF];
    suffix[3] = '\r';
    suffix[4] = '\n';
    suffix[5] = '\0';
    return 0;
}

uint32_t frame_sentence(MessageKey key, const MessageRecord* record, int32_t record_length, char* buffer,
                        uint32_t* size, SentenceSequence* sequence) {
    if (buffer == nullptr || size == nullptr) return kNmeaArgumentMissing;
    if (*size < kFramingBytes) return kNmeaBufferTooSmall;
    buffer[0] = '$';
    char* body = buffer + 1;
    body[0] = '\0';  // a builder given no room leaves an empty body
    // Holds back the "$" and the six suffix bytes: a 1024-byte buffer leaves 1017 for the body.
    uint32_t body_capacity = *size - kFramingBytes;
    uint32_t status = build_sentence_body(key, record, record_length, body, &body_capacity, sequence);
    if (status != 0) return status;
    // body_capacity is now the body's length. The 15 characters of PSRF112 give a limit of 21 and
    // a final size of 22.
    status = append_nmea_checksum(body, body_capacity + kChecksumSuffixBytes);
    *size = body_capacity + kFramingBytes;
    return status;
}

}  // namespace skytrawl
