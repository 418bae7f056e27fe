/*
 * Checks the two text messages, the error report MID 10 and the free text MID 255, from payload to
 * record to printed line. An error report stores up to six words, and its id selects the sentence
 * they are formatted into; free text is stored as a terminated string and printed on one line.
 * Some tests call decode_message, format_error_text or format_dump_line directly, where they need
 * to control a buffer's contents or size.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "codec/catalogue_cases.h"
#include "codec/records_text.h"
#include "dump/error_text.h"

using namespace skytrawl;

namespace {

std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

// A MID 10 with the announced count and the words given; `full` pads it to the 29-byte form.
Bytes error_report(uint16_t id, uint16_t count, std::initializer_list<uint32_t> words, bool full = false) {
    // The count is sent as given and is not taken from `words`, so the two can disagree on
    // purpose. With `full`, at most six words fit: 1 + 2 + 2 + 6 x 4 = 29, and more would leave no
    // valid padding size.
    PayloadBuilder p(10);
    p.u16(id).u16(count);
    for (uint32_t w : words) p.u32(w);
    if (full) p.zeros(29 - p.size());
    return p;
}

}  // namespace

TEST(ErrorMessage, LengthRules) {
    struct Case {
        const char* name;
        Bytes payload;
        uint32_t status;
    };
    // A payload of 29 bytes is accepted with a count of 2 or 9 alike. Otherwise the length must be
    // 5 + 4 x count, so 13 bytes for two words. A count above six is refused before the length is
    // compared: count 7 gives the same status with one word as with seven.
    const Case cases[] = {
        {"full form, count 2", error_report(2, 2, {5, 3}, true), kStatusOk},
        {"full form, count above six", error_report(2, 9, {5, 3}, true), kStatusOk},
        {"no words", error_report(0x1008, 0, {}), kStatusOk},
        {"two words", error_report(2, 2, {5, 3}), kStatusOk},
        {"six words, 29 bytes", error_report(2, 6, {1, 2, 3, 4, 5, 6}), kStatusOk},
        {"count field cut", PayloadBuilder(10).u16(2).u8(0), kStatusTooShort},
        {"MID alone", PayloadBuilder(10), kStatusTooShort},
        {"a word missing", error_report(2, 3, {5, 3}), kStatusTooShort},
        {"a word too many", error_report(2, 1, {5, 3}), kStatusBytesLeftOver},
        {"count 2 in 28 bytes", PayloadBuilder(10).u16(2).u16(2).zeros(23), kStatusBytesLeftOver},
        {"six words and one byte", PayloadBuilder(10).u16(2).u16(6).zeros(25), kStatusBytesLeftOver},
        {"count 7", error_report(2, 7, {1, 2, 3, 4, 5, 6, 7}), kStatusCountTooLarge},
        {"count 7, short", error_report(2, 7, {1}), kStatusCountTooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decode_payload(c.payload);
        EXPECT_EQ(d.status, c.status);
        if (c.status == kStatusOk) { EXPECT_EQ(d.record_length, static_cast<int32_t>(sizeof(ErrorRecord))); }
    }
}

TEST(ErrorMessage, WordsNotSentAreZero) {
    Bytes p = error_report(0x1005, 2, {5, 3});
    MessageKey key;
    MessageRecord record;
    // Filling with 0xFF makes sure that the zeros checked below were written by decode_message and
    // not there before.
    std::memset(record.bytes, 0xFF, sizeof record.bytes);
    int32_t length;
    uint32_t options = 0;
    ASSERT_EQ(decode_message(p.data(), static_cast<uint32_t>(p.size()), &key, &record, &length, &options),
              kStatusOk);
    ErrorRecord error = record_as<ErrorRecord>(record);
    EXPECT_EQ(error.error_id, 0x1005);
    EXPECT_EQ(error.error_count, 2);
    const uint32_t expected[6] = {5, 3, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(error.error_data[i], expected[i]) << i;
}

TEST(ErrorMessage, Texts) {
    struct Case {
        uint16_t id;
        // Refers to an array made for the braces, which lives as long as `cases` does, so a copied
        // Case must not outlive the table.
        std::initializer_list<uint32_t> words;
        const char* text;
    };
    // The id decides how a word is read: 0xFFFFFFF6 prints as -10 for 0x000C, but 0xFFFFFFFF as
    // 4294967295 for 0x1001. 0x1007 prints five of its six words; 0x1005 has no text of its own,
    // so its first four print in hex.
    const Case cases[] = {
        {0x0002, {5, 3}, "Bad parity from SV 05, subframe 3"},
        {0x000C, {17, 0xFFFFFFF6}, "RxM: Ephemeris for SV 17 exceeds valid time duration by -10 sec"},
        {0x000D, {0xFFFFFFFF, 2, 0x80000000}, "SRAM: Bad position during startup, x:-1 y:2 z:-2147483648"},
        {0x1001, {0xFFFFFFFF}, "VCO lock lost in 4294967295 msec"},
        {0x1004, {1000, 3, 0xFFFFFF9C}, "Kalman Filter @1000: Kill chan 03, range res=-100"},
        {0x1007, {1, 2, 3, 4, 5, 6}, "Krause solution poor:\n POS = 1 2 3\n PR = 4 5"},
        {0x1008, {7}, "SRAM control flags contain bad checksum"},
        {0x2002, {12, 0xFFFFFFFF}, "OSOR #12 (-1 ms)"},
        {0x2003, {0xDEADBEEF}, "Memory test failed at 0xdeadbeef"},
        {0x1005, {0xA, 0xB, 0xC, 0xD, 0xE, 0xF}, "Error in unknown format: err_id=1005 params: a b c d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The short form sends the words announced; the full form all six.
        EXPECT_EQ(dump(error_report(c.id, static_cast<uint16_t>(c.words.size()), c.words)),
                  std::string(c.text) + "\r\n");
        // The count of 0 shows that the full form takes its words from the fixed layout and not
        // from the count.
        EXPECT_EQ(dump(error_report(c.id, 0, c.words, true)), std::string(c.text) + "\r\n");
    }
    EXPECT_EQ(dump(error_report(0xFFFF, 0, {})), "Error in unknown format: err_id=ffff params: 0 0 0 0\r\n");
}

TEST(ErrorMessage, FormatErrorTextIsBounded) {
    ErrorRecord error{0x0002, 2, {5, 3, 0, 0, 0, 0}};
    // Room for 11 characters and the terminator; the x filling makes a missing terminator visible.
    char line[12];
    std::memset(line, 'x', sizeof line);
    format_error_text(line, sizeof line, error);
    EXPECT_STREQ(line, "Bad parity ");
}

TEST(DevelopmentText, Lines) {
    // CR and LF each become one space, so the pair at the end leaves two spaces before the line's
    // own ending.
    EXPECT_EQ(dump(PayloadBuilder(255).text("abc\r\n")), "abc  \r\n");
    EXPECT_EQ(dump(PayloadBuilder(255).text("a\rb\nc")), "a b c\r\n");
    EXPECT_EQ(dump(PayloadBuilder(255).text("ab").u8(0).text("cd")), "ab\r\n");
    // Fewer than two characters make no line.
    EXPECT_EQ(dump(PayloadBuilder(255).text("a")), "");
    EXPECT_EQ(dump(PayloadBuilder(255)), "");
    std::string longest(1021, 't');  // the longest payload a frame carries
    EXPECT_EQ(dump(PayloadBuilder(255).text(longest)), longest + "\r\n");
}

TEST(DevelopmentText, Records) {
    Decoded empty = decode_payload(PayloadBuilder(255));
    EXPECT_EQ(empty.status, kStatusOk);
    EXPECT_EQ(empty.record_length, 0);
    EXPECT_EQ(empty.record.bytes[0], 0);

    Decoded text = decode_payload(PayloadBuilder(255).text("GPS"));
    EXPECT_EQ(text.status, kStatusOk);
    EXPECT_EQ(text.record_length, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(text.record.bytes), "GPS");

    // The record holds 2047 text bytes and the terminator; a longer text is refused.
    EXPECT_EQ(decode_payload(PayloadBuilder(255).zeros(2047)).status, kStatusOk);
    EXPECT_EQ(decode_payload(PayloadBuilder(255).zeros(2048)).status, kStatusCountTooLarge);
}

TEST(DevelopmentText, LineReadsNoFurtherThanTheRecord) {
    // A record length beyond what the record can hold is refused, not read past its end.
    MessageRecord record;
    std::memset(record.bytes, 'a', sizeof record.bytes);
    char out[1024];
    for (int32_t length : {2048, 3000}) {
        SCOPED_TRACE(length);
        // Holds the room in `out` going in and the length of the line coming back, so it is set
        // again before each call.
        uint32_t capacity = sizeof out;
        EXPECT_EQ(format_dump_line(message_key(255), record.bytes, length, out, &capacity),
                  kStatusCountTooLarge);
    }
    // A NUL inside the record ends the text after three characters, although the length passed is
    // 2047.
    record.bytes[3] = '\0';
    uint32_t capacity = sizeof out;
    ASSERT_EQ(format_dump_line(message_key(255), record.bytes, 2047, out, &capacity), kStatusOk);
    EXPECT_EQ(std::string(out, capacity), "aaa\r\n");
}
