/*
 * Checks CRC-24Q, the bit-field writer and the frame writer at byte level. Fixed cases pin down
 * known results. The random cases compare the fast routines with slow bit-by-bit versions kept
 * here, which act as the definition, so a change to the slow versions changes what counts as
 * correct. Every generator has a fixed seed, which makes a failing round repeatable. The frame
 * tests write to real or logged streams and look at the bytes that arrive, the return value and
 * how the C library hands the data down.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "rtcm/bit_writer.h"
#include "rtcm/crc24q.h"
#include "rtcm/rtcm_frame.h"
#include "rtcm_bits.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

uint32_t crc_of(const std::vector<uint8_t>& bytes) {
    const ByteRange range{bytes.data(), static_cast<uint32_t>(bytes.size())};
    return crc24q(&range, 1);
}

// The step of 37 is odd, so values repeat only after 256 bytes: 11, 48, 85 and so on. Neighbouring
// bytes differ, which lets a lost, doubled or shifted byte show up in a comparison.
std::vector<uint8_t> counting_payload(size_t n) {
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(i * 37 + 11);
    return p;
}

TEST(Crc24q, CheckValueOfTheNineDigits) {
    const char* digits = "123456789";
    // The length of 9 leaves out the string's terminating zero, which would change the CRC.
    const ByteRange range{reinterpret_cast<const uint8_t*>(digits), 9};
    EXPECT_EQ(crc24q(&range, 1), 0xCDE703u);
}

TEST(Crc24q, SplittingIntoRangesDoesNotChangeTheResult) {
    const std::vector<uint8_t> bytes = counting_payload(300);
    const uint32_t whole = crc_of(bytes);
    // The middle range is empty for every cut, and the cuts at 0 and 300 empty the first or the
    // last range too. An empty range must leave the running CRC as it is.
    for (uint32_t cut : {0u, 1u, 3u, 150u, 299u, 300u}) {
        const ByteRange ranges[3] = {
            {bytes.data(), cut}, {bytes.data() + cut, 0}, {bytes.data() + cut, 300 - cut}};
        EXPECT_EQ(crc24q(ranges, 3), whole) << "cut at " << cut;
    }
    // With no ranges the result is the starting value 0, and the null pointer must not be read.
    EXPECT_EQ(crc24q(nullptr, 0), 0u);
}

TEST(PutBits, MessageNumberAtPositionZeroKeepsTheBitsAfterIt) {
    // 1002 is 0x3EA, so its twelve bits fill the first byte with 0x3E and the upper half of the
    // second with 0xA. The 5 already in the lower half has to survive.
    uint8_t buffer[2] = {0x00, 0x05};
    EXPECT_EQ(put_bits(buffer, 0, 12, 1002), 12);
    EXPECT_EQ(buffer[0], 0x3E);
    EXPECT_EQ(buffer[1], 0xA5);  // high nibble 0xA, low nibble untouched

    // Starting from ones shows that zero bits of the value are cleared in the buffer, not merely
    // left alone.
    uint8_t ones[2] = {0xFF, 0xFF};
    put_bits(ones, 0, 12, 1002);
    EXPECT_EQ(ones[0], 0x3E);
    EXPECT_EQ(ones[1], 0xAF);
}

TEST(PutBits, NegativeValueGivesItsLowBitsAndTheFieldIsOverwritten) {
    uint8_t buffer[4];
    std::memset(buffer, 0xFF, sizeof buffer);
    // -524288 is -2^19, or 0xFFF80000 as 32 bits, and its low 20 bits are 0x80000. The field
    // covers bits 6 to 25, so it starts and ends inside a byte.
    EXPECT_EQ(put_bits(buffer, 6, 20, static_cast<uint32_t>(-524288)), 20);
    EXPECT_EQ(get_bits(buffer, 6, 20), 0x80000u);
    EXPECT_EQ(get_bits(buffer, 0, 6), 0x3Fu);   // before the field
    EXPECT_EQ(get_bits(buffer, 26, 6), 0x3Fu);  // after it

    put_bits(buffer, 6, 22, static_cast<uint32_t>(-1));
    EXPECT_EQ(get_bits(buffer, 6, 22), 0x3FFFFFu);
    put_bits(buffer, 3, 4, 0x1234);  // too wide: only the low four bits go in
    EXPECT_EQ(get_bits(buffer, 3, 4), 0x4u);
}

TEST(PutBits, CountOfZeroOrLessWritesNothing) {
    uint8_t buffer[2] = {0x5A, 0xA5};
    // The count comes back unchanged even when it is negative, although no bit is written.
    EXPECT_EQ(put_bits(buffer, 3, 0, 0xFFFFFFFF), 0);
    EXPECT_EQ(put_bits(buffer, 3, -4, 0xFFFFFFFF), -4);
    EXPECT_EQ(buffer[0], 0x5A);
    EXPECT_EQ(buffer[1], 0xA5);
}

TEST(PutBits, FullWidthThirtyTwoBitField) {
    uint8_t buffer[5] = {};
    // Starting at bit 4, 32 bits touch five bytes: the leading 8 lands in the low half of the
    // first and the final F in the high half of the fifth.
    put_bits(buffer, 4, 32, 0x89ABCDEFu);
    EXPECT_EQ(get_bits(buffer, 4, 32), 0x89ABCDEFu);
    EXPECT_EQ(buffer[0], 0x08);
    EXPECT_EQ(buffer[4], 0xF0);
}

// The bit writer's definition, one target bit at a time.
void put_bits_one_by_one(uint8_t* buffer, uint32_t position, int32_t count, uint32_t value) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t shift = count - 1 - i;
        // Shifting a 32-bit value by 32 or more is undefined, so the extra leading bits of a wider
        // field are set to 0 explicitly. A count of 41 begins with nine such zeros.
        const uint32_t bit = shift < 32 ? (value >> shift) & 1u : 0u;
        const uint32_t target = position + static_cast<uint32_t>(i);
        // Bit 0 is the top bit of byte 0. Target 10, for example, is byte 1 with mask 0x20.
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (target % 8));
        buffer[target / 8] =
            static_cast<uint8_t>(bit ? buffer[target / 8] | mask : buffer[target / 8] & ~mask);
    }
}

TEST(PutBits, AgreesWithTheBitByBitDefinitionOverRandomFields) {
    std::mt19937 random(1002);
    for (int round = 0; round < 200000; ++round) {
        // The furthest field starts at bit 39 and is 41 wide, so it ends within the first 80 of
        // these 96 bits.
        uint8_t fast[12], slow[12];
        for (uint8_t& b : fast) b = static_cast<uint8_t>(random());
        std::memcpy(slow, fast, sizeof fast);
        const uint32_t position = random() % 40;
        const int32_t count = static_cast<int32_t>(random() % 44) - 2;  // -2 to 41
        const uint32_t value = static_cast<uint32_t>(random());
        ASSERT_EQ(put_bits(fast, position, count, value), count);
        put_bits_one_by_one(slow, position, count, value);
        // Comparing the whole buffer also catches changes to bits outside the field.
        ASSERT_EQ(std::memcmp(fast, slow, sizeof fast), 0)
            << "position " << position << ", count " << count << ", value " << value;
    }
}

TEST(RtcmFrame, HeaderPayloadAndCrcOnTheStream) {
    struct Case {
        uint32_t length;
        uint8_t b1, b2;
    };
    // The lengths exercise both length bytes: 256 is the first to need the upper one, 1023 fills
    // all ten bits, and 0 gives a frame of just header and CRC.
    for (const Case& c :
         {Case{20, 0x00, 0x14}, Case{256, 0x01, 0x00}, Case{1023, 0x03, 0xFF}, Case{0, 0x00, 0x00}}) {
        const std::vector<uint8_t> payload = counting_payload(c.length);
        CapturedOutput out;
        ASSERT_EQ(write_rtcm_frame(out.stream(), payload.data(), c.length), 0);
        const std::string s = out.text();
        ASSERT_EQ(s.size(), c.length + 6u);
        std::vector<uint8_t> expected = {0xD3, c.b1, c.b2};
        expected.insert(expected.end(), payload.begin(), payload.end());
        // The CRC covers the three header bytes as well as the payload, and has to be taken before
        // its own bytes are appended, highest byte first.
        const uint32_t crc = crc_of(expected);
        expected.push_back(static_cast<uint8_t>(crc >> 16));
        expected.push_back(static_cast<uint8_t>(crc >> 8));
        expected.push_back(static_cast<uint8_t>(crc));
        EXPECT_EQ(std::vector<uint8_t>(s.begin(), s.end()), expected) << "length " << c.length;
        // The CRC over the whole frame including its CRC is zero, as decoders check it.
        EXPECT_EQ(crc_of(expected), 0u);
    }
}

TEST(RtcmFrame, PayloadTooLongForTheLengthFieldIsRefused) {
    const std::vector<uint8_t> payload = counting_payload(1024);
    CapturedOutput out;
    // 1024 needs an eleventh length bit. The refusal must come before any output, or a partial
    // frame would be left on the stream.
    EXPECT_EQ(write_rtcm_frame(out.stream(), payload.data(), 1024), -1);
    EXPECT_TRUE(out.text().empty());
}

// A stream that records each write the C library passes down to it.
struct WriteLog {
    std::vector<size_t> sizes;
    bool fail = false;
};

ssize_t log_write(void* cookie, const char*, size_t size) {
    auto* log = static_cast<WriteLog*>(cookie);
    // The size is recorded before the failure is reported, so a test can tell that a write was
    // attempted.
    log->sizes.push_back(size);
    if (log->fail) return -1;
    return static_cast<ssize_t>(size);
}

// The stream keeps the pointer to the log, so the log must outlive it. The caller closes the
// stream.
FILE* open_logged_stream(WriteLog* log) {
    cookie_io_functions_t io{};
    io.write = log_write;
    FILE* f = fopencookie(log, "w", io);
    if (f) setvbuf(f, nullptr, _IONBF, 0);  // as the driver sets it up for this kind
    return f;
}

TEST(RtcmFrame, OneWholeWritePerFrameOnAnUnbufferedStream) {
    WriteLog log;
    FILE* f = open_logged_stream(&log);
    ASSERT_NE(f, nullptr);
    const std::vector<uint8_t> payload = counting_payload(62);
    EXPECT_EQ(write_rtcm_frame(f, payload.data(), 62), 0);
    // The braces make a list with one element, 68: 3 header bytes, 62 of payload and 3 of CRC in a
    // single write.
    EXPECT_EQ(log.sizes, std::vector<size_t>{68});
    std::fclose(f);
}

TEST(RtcmFrame, ShortWriteReturnsMinusOneWithoutRetry) {
    WriteLog log;
    log.fail = true;
    FILE* f = open_logged_stream(&log);
    ASSERT_NE(f, nullptr);
    const std::vector<uint8_t> payload = counting_payload(20);
    EXPECT_EQ(write_rtcm_frame(f, payload.data(), 20), -1);
    EXPECT_FALSE(log.sizes.empty());
    std::fclose(f);

    // Writes to this device fail for lack of space. Without a buffer the error appears during the
    // frame write rather than at the close.
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(write_rtcm_frame(full, payload.data(), 20), -1);
    std::fclose(full);
}

// A field list written one field at a time by the bit-by-bit definition.
uint32_t put_fields_one_by_one(uint8_t* buffer, uint32_t position, const std::vector<BitField>& fields) {
    for (const BitField& field : fields) {
        put_bits_one_by_one(buffer, position, field.width, field.value);
        // A negative width wraps in unsigned arithmetic and so moves the position back: a width of
        // -3 writes nothing, and the next field overwrites the last three bits.
        position += static_cast<uint32_t>(field.width);
    }
    return position;
}

TEST(PutFields, AgreesWithTheBitByBitDefinitionOverRandomLayouts) {
    std::mt19937 random(1019);
    for (int round = 0; round < 20000; ++round) {
        uint8_t fast[160], slow[160];
        for (uint8_t& b : fast) b = static_cast<uint8_t>(random());
        std::memcpy(slow, fast, sizeof fast);
        // Mostly the widths the messages use, now and then zero, a negative count or a
        // field wider than 32 bits; the position never runs below 0 or past the buffer.
        std::vector<BitField> fields(random() % 24);
        int32_t reach = 0;
        for (BitField& field : fields) {
            const uint32_t pick = random() % 64;
            // Of 64 picks, 56 give widths 1 to 32, three give zero, two give 0 down to -8 and
            // three give 33 to 41.
            field.width = pick < 56   ? static_cast<int32_t>(1 + random() % 32)
                          : pick < 59 ? 0
                          : pick < 61 ? -static_cast<int32_t>(random() % 9)
                                      : static_cast<int32_t>(33 + random() % 9);
            field.value = static_cast<uint32_t>(random());
            reach += field.width;
        }
        const uint32_t position = 64 + random() % 64;
        // At most 23 fields of 41 bits from position 127 reach bit 1070, and with the 64 spare
        // bits 1134, below the buffer's 1280.
        ASSERT_LT(position + std::max(reach, 0) + 64, sizeof fast * 8);
        const uint32_t end = put_fields(fast, position, fields.data(), static_cast<uint32_t>(fields.size()));
        ASSERT_EQ(end, put_fields_one_by_one(slow, position, fields));
        ASSERT_EQ(std::memcmp(fast, slow, sizeof fast), 0) << "round " << round;
    }
}

// CRC-24Q by its definition: the message as a polynomial, one bit at a time.
uint32_t crc24q_bit_by_bit(const uint8_t* bytes, size_t length) {
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            // The bit leaving the register is combined with the incoming message bit, and a 1
            // subtracts the polynomial, whose x^24 term is implied. The single byte 0x01 therefore
            // gives 0x864CFB.
            const uint32_t top = ((crc >> 23) ^ (bytes[i] >> bit)) & 1u;
            crc = (crc << 1) & 0xFFFFFFu;
            if (top) crc ^= 0x864CFBu;
        }
    }
    return crc;
}

TEST(Crc24q, AgreesWithTheBitByBitDefinitionOverRandomMessagesAndSplits) {
    std::mt19937 random(24);
    std::vector<uint8_t> bytes(1100);
    // Every length up to 16 is tried, then the steps grow with the length, which keeps the slow
    // reference affordable.
    for (uint32_t length = 0; length <= bytes.size(); length += 1 + length / 16) {
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        const uint32_t expected = crc24q_bit_by_bit(bytes.data(), length);
        const ByteRange whole{bytes.data(), length};
        ASSERT_EQ(crc24q(&whole, 1), expected) << "length " << length;
        // A remainder by zero is undefined, hence the separate case. For length 100 and a cut at
        // 40, the second cut is 60 and the pieces hold 40, 20 and 40 bytes.
        const uint32_t cut = length == 0 ? 0 : static_cast<uint32_t>(random() % length);
        const uint32_t cut2 = cut + (length - cut) / 3;
        const ByteRange pieces[3] = {
            {bytes.data(), cut}, {bytes.data() + cut, cut2 - cut}, {bytes.data() + cut2, length - cut2}};
        ASSERT_EQ(crc24q(pieces, 3), expected) << "length " << length << " cut at " << cut << ", " << cut2;
    }
    std::vector<uint8_t> ones(300, 0xFF);
    const ByteRange all_ones{ones.data(), 300};
    EXPECT_EQ(crc24q(&all_ones, 1), crc24q_bit_by_bit(ones.data(), 300));
}

}  // namespace
