// Framing of NMEA sentences and the choice of sentence by message.
#pragma once
#include <cstdint>

#include "codec/message_key.h"
#include "codec/message_record.h"

namespace skytrawl {

// Every sentence is framed in one buffer of this size, reused from its start.
inline constexpr uint32_t kSentenceBufferSize = 1024;
// "$" in front, "*hh\r\n" and the terminator behind the body.
inline constexpr uint32_t kFramingBytes = 7;
inline constexpr uint32_t kChecksumSuffixBytes = 6;

// Status codes of the nmea kind (the decoder's own codes pass through unchanged).
inline constexpr uint32_t kNmeaCannotBuild = 1;      // empty packet, or a builder gave up
inline constexpr uint32_t kNmeaNoSentence = 0x4100;  // key or sentence number yields none
inline constexpr uint32_t kNmeaWrongRecordLength = 0x4101;
inline constexpr uint32_t kNmeaArgumentMissing = 0x4102;
// A field of the record lies out of its range or width: this sentence is left out, the
// message's others are built.
inline constexpr uint32_t kNmeaOutOfRange = 0x4103;
inline constexpr uint32_t kNmeaBufferTooSmall = 0x4800;
inline constexpr uint32_t kNmeaChecksumDoesNotFit = 0x4803;

// In: the number of the sentence asked for. Out: bits 0-7 the message's sentence total,
// bits 8-15 the number of the sentence just built. A builder of a single sentence may
// leave the word at 1, which reads as a total of 1.
using SentenceSequence = uint32_t;

constexpr uint32_t sentence_total(SentenceSequence s) {
    return s & 0xFFu;
}
constexpr uint32_t sentence_number(SentenceSequence s) {
    return (s >> 8) & 0xFFu;
}
constexpr SentenceSequence make_sequence(uint32_t total, uint32_t number) {
    return (total & 0xFFu) | ((number & 0xFFu) << 8);
}

// Writes "$", the body and the checksum suffix into `buffer`. `size`: in, the buffer's
// capacity; out, the body length plus 7 (framed sentence and terminator).
uint32_t frame_sentence(MessageKey key, const MessageRecord* record, int32_t record_length, char* buffer,
                        uint32_t* size, SentenceSequence* sequence);

// Builds the body of the sentence asked for in `sequence`. `capacity`: in, bytes available
// for the body; out, the body's length in characters.
uint32_t build_sentence_body(MessageKey key, const MessageRecord* record, int32_t record_length, char* body,
                             uint32_t* capacity, SentenceSequence* sequence);

// Writes "*hh\r\n" and a terminator behind the body; the body and the suffix together
// use at most `limit` bytes from the body's start.
uint32_t append_nmea_checksum(char* body, uint32_t limit);

}  // namespace skytrawl
