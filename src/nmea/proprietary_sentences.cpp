/*
 * Builds the bodies of the PSRF sentences in the caller's buffer. Both public builders check the
 * pointers and then the exact record length before they write anything. The capacity goes in as
 * the size of the buffer, and PSRF107 hands it back as the length of the body. An ephemeris record
 * gives three bodies, one per call, and the caller's sequence value selects which.
 */
#include "nmea/proprietary_sentences.h"

#include <cinttypes>
#include <cstdio>

#include "nmea/sentence_body.h"

namespace skytrawl {

namespace {

constexpr int32_t kSetMessageRateLength = static_cast<int32_t>(sizeof(SetMessageRateRecord));
constexpr int32_t kMid232Sid1Length = static_cast<int32_t>(sizeof(Mid232Sid1Record));
constexpr uint32_t kEphemerisSentences = 3;

// The 26 fields of a second block that PSRF107 with one block leaves at zero.
constexpr char kEmptyBlock[] = ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// u32 and i32 give the variadic snprintf exactly the 32-bit type each conversion expects, whatever
// the width of the field.
uint32_t u32(uint32_t v) {
    return v;
}
int32_t i32(int32_t v) {
    return v;
}

// The block's 26 fields in sentence order, each behind a comma; returns what snprintf does.
int print_block(char* out, size_t room, const Mid232Sid1Block& b) {
    // Conversions and arguments pair up by position, so a change to one list needs the same change
    // in the other. value26 stands fifth, between value4 and value5.
    return std::snprintf(out, room,
                         ",%" PRId32 ",%" PRId32 ",%" PRIu32 ",%" PRIu32 ",%" PRId32 ",%" PRId32 ",%" PRId32
                         ",%" PRId32 ",%" PRId32 ",%" PRIu32 ",%" PRId32 ",%" PRIu32 ",%" PRIu32 ",%" PRId32
                         ",%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32 ",%" PRId32
                         ",%" PRIu32 ",%" PRId32 ",%" PRIu32 ",%" PRId32 ",%" PRId32,
                         i32(b.value1), i32(b.value2), u32(b.value3), u32(b.value4), i32(b.value26),
                         i32(b.value5), i32(b.value6), i32(b.value7), i32(b.value8), u32(b.value9),
                         i32(b.value10), u32(b.value11), u32(b.value12), i32(b.value13), i32(b.value14),
                         i32(b.value15), i32(b.value16), i32(b.value17), i32(b.value18), i32(b.value19),
                         i32(b.value20), u32(b.value21), i32(b.value22),
                         // a signed byte printed unsigned: -1 reads 4294967295
                         static_cast<uint32_t>(i32(b.value23)), i32(b.value24), i32(b.value25));
}

void build_psrf108(const Mid232Sid1Record& r, char* body, uint32_t* capacity) {
    print_body(body, capacity, "PSRF108,%d,%d,%d,%d,%d,%d,%d,%d", r.value3, r.value4, r.value5, r.value6,
               r.value7, r.value8, r.value9, r.value10);
}

// PSRF107 with `blocks` (1 or 2) of the record; with one, the second is written as zeros.
void build_psrf107(const Mid232Sid1Record& r, uint32_t blocks, char* body, uint32_t* capacity) {
    const uint32_t room = *capacity;
    // Needed before `room - 1` below, which would wrap to a huge number for an empty buffer.
    if (room == 0) return;
    size_t used = 0;
    // snprintf returns the length it wanted, not what fitted, so `used` is capped at the
    // terminating zero. With a room of 10 and 15 characters wanted, `used` becomes 9, and later
    // pieces get a room of 1 and add no text. A negative result adds nothing.
    auto advance = [&](int printed) {
        if (printed > 0) used += static_cast<size_t>(printed);
        if (used > room - 1) used = room - 1;
    };
    advance(std::snprintf(body, room, "PSRF107,%" PRId32, i32(r.value1)));
    advance(print_block(body + used, room - used, r.blocks[0]));
    // With one block, blocks[1] is not read; the zeros keep the number of fields the same in both
    // forms.
    if (blocks == 2)
        advance(print_block(body + used, room - used, r.blocks[1]));
    else
        advance(std::snprintf(body + used, room - used, "%s", kEmptyBlock));
    *capacity = body_length(body, room);
}

}  // namespace

uint32_t build_psrf112(const SetMessageRateRecord* record, int32_t record_length, char* body,
                       uint32_t* capacity) {
    if (record == nullptr || body == nullptr || capacity == nullptr) return kNmeaArgumentMissing;
    if (record_length != kSetMessageRateLength) return kNmeaWrongRecordLength;
    // The text is constant: the record is checked for its length, but none of its fields is
    // printed.
    print_body(body, capacity, "%s", "PSRF112,140,6,0");
    return 0;
}

uint32_t build_psrf_ephemeris(const Mid232Sid1Record* record, int32_t record_length, char* body,
                              uint32_t* capacity, SentenceSequence* sequence) {
    if (record == nullptr || body == nullptr || capacity == nullptr || sequence == nullptr)
        return kNmeaArgumentMissing;
    if (record_length != kMid232Sid1Length) return kNmeaWrongRecordLength;
    const uint32_t number = *sequence;
    // Number 0 gives PSRF108; 1 and 2 also serve as the block count of PSRF107. Any other number
    // returns before the sequence is updated, so the caller's value stays as it was.
    switch (number) {
    case 0: build_psrf108(*record, body, capacity); break;
    case 1:
    case 2: build_psrf107(*record, number, body, capacity); break;
    default: return kNmeaNoSentence;
    }
    *sequence = make_sequence(kEphemerisSentences, number);
    return 0;
}

}  // namespace skytrawl
