#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "codec/records_navigation.h"
#include "codec/status.h"
#include "nmea/sentence.h"
#include "nmea_fixtures.h"

using namespace skytrawl;

namespace {

// All zero except nav_type, which makes it a valid fix at latitude and longitude 0. The bytes are
// copied in because MessageRecord is raw storage for the decoded record.
MessageRecord geodetic_record() {
    MessageRecord record{};
    GeodeticNavigationRecord r{};
    r.nav_type = 4;
    std::memcpy(record.bytes, &r, sizeof r);
    return record;
}

// The size of the decoded record, not of the 91-byte message it comes from.
constexpr int32_t kGeodeticLength = sizeof(GeodeticNavigationRecord);

}  // namespace

TEST(NmeaChecksum, SuffixBehindTheBody) {
    char text[16] = "GPXYZ";
    // The limit counts the terminator: 5 characters, 5 for the suffix and 1 make 11, the smallest
    // that fits. The limits 8 and 6 below are just as tight. The XOR of the five letters is 0x4C.
    EXPECT_EQ(append_nmea_checksum(text, 11), 0u);
    EXPECT_STREQ(text, "GPXYZ*4C\r\n");
    char zero[16] = "AA";  // a checksum byte of 0 prints as "00"
    EXPECT_EQ(append_nmea_checksum(zero, 8), 0u);
    EXPECT_STREQ(zero, "AA*00\r\n");
    char empty[8] = "";
    EXPECT_EQ(append_nmea_checksum(empty, 6), 0u);
    EXPECT_STREQ(empty, "*00\r\n");
}

TEST(NmeaChecksum, SuffixThatDoesNotFitIsNotWritten) {
    char text[16] = "GPXYZ";
    // Marks the bytes behind the terminator, so that a partly written suffix would show.
    std::memset(text + 6, '#', sizeof text - 6);
    EXPECT_EQ(append_nmea_checksum(text, 10), kNmeaChecksumDoesNotFit);
    // The explicit length keeps the embedded terminator and the two marks in the comparison; a
    // plain C string would stop at the terminator.
    EXPECT_EQ(std::string(text, 8), std::string("GPXYZ\0##", 8));
    // A body without a terminator within the limit.
    char full[4] = {'A', 'B', 'C', 'D'};
    // The search for the end of the body has to stop at the limit instead of reading past the
    // array.
    EXPECT_EQ(append_nmea_checksum(full, 4), kNmeaChecksumDoesNotFit);
}

TEST(FrameSentence, DollarBodyChecksumAndSize) {
    const MessageRecord record = geodetic_record();
    char buffer[kSentenceBufferSize];
    uint32_t size = sizeof buffer;
    // Asks for the third of the five sentences, GLL.
    SentenceSequence sequence = 3;
    ASSERT_EQ(frame_sentence(message_key(41), &record, kGeodeticLength, buffer, &size, &sequence), 0u);
    const std::string expected = framed("GPGLL,0000.0000,N,00000.0000,E,000000.000,A,A");
    EXPECT_EQ(std::string(buffer), expected);
    // The reported size includes the terminator.
    EXPECT_EQ(size, expected.size() + 1);
    EXPECT_EQ(sequence, make_sequence(5, 3));
}

TEST(FrameSentence, SmallBuffers) {
    const MessageRecord record = geodetic_record();
    char buffer[64];
    SentenceSequence sequence = 1;
    // One too few: the dollar sign, the five characters of the suffix and the terminator need 7
    // bytes even with an empty body.
    uint32_t size = 6;
    EXPECT_EQ(frame_sentence(message_key(41), &record, kGeodeticLength, buffer, &size, &sequence),
              kNmeaBufferTooSmall);
    // Nothing is written beyond the capacity, however little room the body has.
    for (uint32_t capacity = 7; capacity < 24; ++capacity) {
        std::memset(buffer, '#', sizeof buffer);
        size = capacity;
        sequence = 1;
        // A body that does not fit is cut short and the call still returns 0, so success does not
        // mean that the sentence is complete.
        EXPECT_EQ(frame_sentence(message_key(41), &record, kGeodeticLength, buffer, &size, &sequence), 0u);
        EXPECT_LE(size, capacity);
        EXPECT_EQ(buffer[size - 1], '\0');
        // The first byte past the stated capacity must keep its mark; buffer is larger than the
        // largest capacity tried, so this byte exists.
        EXPECT_EQ(buffer[capacity], '#') << capacity;
    }
}

TEST(BuildSentenceBody, ChoiceByKeyAndNumber) {
    const MessageRecord record = geodetic_record();
    char body[1017];
    uint32_t capacity = sizeof body;
    SentenceSequence sequence = 1;
    EXPECT_EQ(build_sentence_body(message_key(41), nullptr, kGeodeticLength, body, &capacity, &sequence),
              kNmeaArgumentMissing);
    EXPECT_EQ(build_sentence_body(message_key(41), &record, kGeodeticLength, nullptr, &capacity, &sequence),
              kNmeaArgumentMissing);
    EXPECT_EQ(build_sentence_body(message_key(41), &record, kGeodeticLength, body, nullptr, &sequence),
              kNmeaArgumentMissing);
    EXPECT_EQ(build_sentence_body(message_key(41), &record, kGeodeticLength, body, &capacity, nullptr),
              kNmeaArgumentMissing);
    // 0 and 6 lie just outside 1 to 5. 0x101 has a low byte of 1, so it would pass if the upper
    // bits were ignored. A refused number is left unchanged.
    for (uint32_t asked : {0u, 6u, 0x101u}) {
        sequence = asked;
        EXPECT_EQ(build_sentence_body(message_key(41), &record, kGeodeticLength, body, &capacity, &sequence),
                  kNmeaCannotBuild);
        EXPECT_EQ(sequence, asked);
    }
    // The last key is 41 again but with a sub id, so the key has to match as a whole.
    for (MessageKey other : {message_key(2), message_key(232, 2), message_key(0x29, 1)}) {
        sequence = 1;
        EXPECT_EQ(build_sentence_body(other, &record, kGeodeticLength, body, &capacity, &sequence),
                  kNmeaNoSentence);
        EXPECT_EQ(sequence, 1u);
    }
    const char* words[] = {"GPGGA,", "GPRMC,", "GPGLL,", "GPGSA,", "GPVTG,"};
    for (uint32_t number = 1; number <= 5; ++number) {
        capacity = sizeof body;
        sequence = number;
        EXPECT_EQ(build_sentence_body(message_key(41), &record, kGeodeticLength, body, &capacity, &sequence),
                  0u);
        EXPECT_EQ(std::string(body, 6), words[number - 1]);
        // Unlike the size from frame_sentence, this length leaves out the terminator.
        EXPECT_EQ(capacity, std::strlen(body));
        EXPECT_EQ(sequence, make_sequence(5, number));
    }
}

TEST(NmeaHandler, PacketsThatYieldNothing) {
    CapturedOutput out;
    // A wrong length and a message outside the catalogue return the decoder's status.
    EXPECT_EQ(feed(nmea_handle_message, nullptr, out.stream(), PayloadBuilder(41).zeros(91)),
              kStatusBytesLeftOver);
    // The builder has already written the id byte, so 89 zeros make 90 bytes, one short of the 91
    // of MID 41.
    EXPECT_EQ(feed(nmea_handle_message, nullptr, out.stream(), PayloadBuilder(41).zeros(89)),
              kStatusTooShort);
    EXPECT_EQ(feed(nmea_handle_message, nullptr, out.stream(), Bytes{3}), kStatusNoLayout);
    // Decoded messages without sentences, and a MID 4 that cannot be paged.
    EXPECT_EQ(feed(nmea_handle_message, nullptr, out.stream(), PayloadBuilder(7).zeros(19)), 0u);
    EXPECT_EQ(feed(nmea_handle_message, nullptr, out.stream(), PayloadBuilder(2).zeros(40)), 0u);
    // Thirteen channels are one more than the message has room for. The handler returns 0 and
    // writes nothing, so 0 alone does not tell that there was output.
    EXPECT_EQ(feed(nmea_handle_message, nullptr, out.stream(), mid4_payload(13, {})), 0u);
    EXPECT_EQ(out.text(), "");
}

TEST(NmeaHandler, MessagesFollowOneAnother) {
    // GSV puts the elevation before the azimuth, the reverse of the order in which tracked() takes
    // them.
    const std::string gsv = framed("GPGSV,1,1,01,05,01,001,40");
    const std::string mid41 = nmea_output({mid41_payload(Geodetic{})});
    ASSERT_EQ(std::count(mid41.begin(), mid41.end(), '$'), 5);
    EXPECT_EQ(nmea_output({mid4_payload(1, {tracked(5, 1, 2, 40)}), PayloadBuilder(7).zeros(19),
                           mid41_payload(Geodetic{}), mid4_payload(1, {tracked(5, 1, 2, 40)})}),
              gsv + mid41 + gsv);
}

TEST(NmeaHandler, AnyContentGivesWholeSentences) {
    // Random field contents of the four messages, at their lengths and one byte off them.
    struct Message {
        uint8_t mid;
        int sid;  // -1: none
        size_t length;
    };
    const Message messages[] = {{41, -1, 91}, {4, -1, 188}, {166, -1, 8}, {232, 1, 504}};
    uint32_t state = 12345;
    auto next_byte = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<uint8_t>(state >> 16);
    };
    CapturedOutput out;
    for (int round = 0; round < 300; ++round) {
        for (const Message& m : messages) {
            for (size_t length : {m.length - 1, m.length, m.length + 1}) {
                Bytes payload{m.mid};
                if (m.sid >= 0) payload.push_back(static_cast<uint8_t>(m.sid));
                while (payload.size() < length) payload.push_back(next_byte());
                if (m.mid == 4 && round % 2) payload[7] = next_byte() % 13;  // mostly a usable channel count
                feed(nmea_handle_message, nullptr, out.stream(), payload);
            }
        }
    }
    const std::string text = out.text();
    size_t start = 0, sentences = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = text.substr(start, end - start);
        ASSERT_GE(line.size(), 4u);
        ASSERT_EQ(line[0], '$');
        ASSERT_EQ(line[line.size() - 3], '*');
        EXPECT_EQ(framed(line.substr(1, line.size() - 4)), line + "\r\n");
        if (line[1] != 'P') { EXPECT_LE(line.size() + 2, 82u) << line; }
        start = end + 2;
        ++sentences;
    }
    // Random MID 41 times and positions mostly lie out of range (hours up to 255,
    // latitudes up to 214 degrees): the sentences that carry them are left out.
    EXPECT_GT(sentences, 300u * 6);
}
