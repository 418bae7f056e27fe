#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "codec/catalogue.h"
#include "codec/decode.h"
#include "codec/decode_packet.h"
#include "codec/records_ext_lines.h"
#include "codec/status.h"
#include "dump/custom_lines.h"
#include "dump/dump.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// Options stay 0 except in the MID 28 test, where they select the other byte order.
std::string dump(const std::vector<Bytes>& payloads, uint32_t options = 0) {
    return run_handler(dump_handle_message, nullptr, payloads, options);
}

}  // namespace

TEST(DumpRawBytes, RawCopyLines) {
    // The message number is decimal and each data byte two hex digits. For 225 the second number
    // is printed apart, as two decimal digits, whereas for 190 the byte 0x01 is already data.
    EXPECT_EQ(dump({PayloadBuilder(190).raw({0x01, 0xAB})}), "190,01,AB\r\n");
    EXPECT_EQ(dump({PayloadBuilder(225, 0).raw({0xFE})}), "225,00,FE\r\n");
    EXPECT_EQ(dump({Bytes{228}}), "228\r\n");
}

TEST(DumpRawBytes, LongLinesAreWrittenWholeOrNotAtAll) {
    // 3 + 3 x 339 = 1020 characters fit with their line end; 1023 would not.
    std::string fits = dump({PayloadBuilder(190).repeat_u8(0x5A, 339)});
    ASSERT_EQ(fits.size(), 1022u);
    EXPECT_EQ(fits.substr(fits.size() - 5), ",5A\r\n");
    // 340 bytes is the first count refused (3 + 3 x 340 = 1023) and 400 lies well past it; neither
    // may leave a shortened line behind.
    EXPECT_EQ(dump({PayloadBuilder(190).repeat_u8(0x5A, 340)}), "");
    EXPECT_EQ(dump({PayloadBuilder(190).repeat_u8(0x5A, 400)}), "");
}

// A line is handed back whole with its CR LF when it has 2 to 1021 characters, and
// not at all otherwise: the output buffer and the capacity stay as they were.
TEST(FormatDumpLine, RawLinesFrom2To1021CharactersAreWrittenWhole) {
    // A line's length is its key text plus three characters per byte: "225,00" with 338 bytes
    // gives 6 + 1014 = 1020, and one byte more gives 1023, which is refused.
    const struct {
        MessageKey key;
        int32_t record_length;
        size_t line_length;  // 0: nothing written
    } cases[] = {
        {message_key(1), 0, 0},       // "1": shorter than 2 characters
        {message_key(99), 0, 2},      // "99"
        {message_key(1), 340, 1021},  // 1 + 3 x 340
        {message_key(1), 341, 0},     // 1024 characters
        {message_key(99), 339, 1019},
        {message_key(99), 340, 0},         // 1022 characters: not written with "\r" alone
        {message_key(190), 340, 0},        // 1023 characters: not written cut
        {message_key(225, 0), 338, 1020},  // "225,00" and 338 bytes
        {message_key(225, 0), 339, 0},
    };
    uint8_t record[400];
    // Neighbouring bytes differ, so the check of the last byte below notices a line that ends one
    // byte early or late. With 340 bytes the last is 339 x 7 = 2373, cut to 0x45.
    for (size_t i = 0; i < sizeof record; ++i) record[i] = static_cast<uint8_t>(i * 7);
    for (const auto& c : cases) {
        char out[1024];
        // The filler makes a refused call visible: a single character written at the start would
        // replace the '#'.
        std::memset(out, '#', sizeof out);
        uint32_t capacity = sizeof out;
        const uint32_t status = format_dump_line(c.key, record, c.record_length, out, &capacity);
        const std::string what = std::to_string(key_mid(c.key)) + " with " + std::to_string(c.record_length);
        if (c.line_length == 0) {
            EXPECT_EQ(status, kStatusTooShort) << what;
            EXPECT_EQ(capacity, sizeof out) << what;
            EXPECT_EQ(out[0], '#') << what;
            continue;
        }
        ASSERT_EQ(status, kStatusOk) << what;
        ASSERT_EQ(capacity, c.line_length + 2) << what;
        // The explicit length of 3 takes the terminator into the comparison. At 1021 characters,
        // CR, LF and terminator end exactly at the buffer's 1024 bytes.
        EXPECT_EQ(std::string(out + c.line_length, 3), std::string("\r\n\0", 3)) << what;
        // A record of length 0 has no last byte, and the index below would be -1.
        if (c.record_length > 0) {
            char last[8];
            std::snprintf(last, sizeof last, ",%02X", record[c.record_length - 1]);
            EXPECT_EQ(std::string(out + c.line_length - 3, 3), last) << what;
        }
    }
}

TEST(DumpHandler, EmptyPacketAndFailedDecodeWriteNothing) {
    CapturedOutput out;
    // The MID 2 layout takes 41 bytes with its message number, so 41 zeros after the number leave
    // one byte over.
    EXPECT_EQ(feed(dump_handle_message, nullptr, out.stream(), PayloadBuilder(2).zeros(41)),
              kStatusBytesLeftOver);
    EXPECT_EQ(feed(dump_handle_message, nullptr, out.stream(), Bytes{3}), kStatusNoLayout);
    // The two failures above share this stream, so the text compared next also proves that they
    // wrote nothing.
    EXPECT_EQ(feed(dump_handle_message, nullptr, out.stream(), Bytes{190, 7}), 0u);
    EXPECT_EQ(out.text(), "190,07\r\n");
}

TEST(FormatDumpLine, HandBackRules) {
    uint8_t record[2] = {0x01, 0xAB};
    char out[64];
    // 9 + 2 + 1 = 12 is the smallest capacity that works; the 11 handed back leaves out the
    // terminator.
    uint32_t capacity = 12;  // "190,01,AB" and "\r\n" and the terminator
    EXPECT_EQ(format_dump_line(message_key(190), record, 2, out, &capacity), kStatusOk);
    EXPECT_EQ(capacity, 11u);
    EXPECT_STREQ(out, "190,01,AB\r\n");

    // One byte less has no room for the terminator, and the refusal keeps the caller's capacity.
    capacity = 11;
    EXPECT_EQ(format_dump_line(message_key(190), record, 2, out, &capacity), kStatusTooShort);
    EXPECT_EQ(capacity, 11u);

    // Full room again, so the refusal that follows can only come from the record length. Unlike a
    // line that does not fit, it sets the capacity to 0.
    capacity = sizeof out;
    EXPECT_EQ(format_dump_line(message_key(190), record, 2049, out, &capacity), kStatusCountTooLarge);
    EXPECT_EQ(capacity, 0u);
    // Capacity is still 0 here, yet the status is not kStatusTooShort: the arguments are judged
    // before the room.
    EXPECT_EQ(format_dump_line(message_key(190), nullptr, 2, out, &capacity), kStatusCountTooLarge);
    EXPECT_EQ(format_dump_line(message_key(190), record, 2, nullptr, &capacity), kStatusCountTooLarge);
    EXPECT_EQ(format_dump_line(message_key(190), record, 2, out, nullptr), kStatusCountTooLarge);
}

TEST(DumpNavigation, Mid2) {
    // Two kinds of field are scaled: the 16-bit ones by 1/8 (-12 gives -1.500) and the second
    // single byte by 1/5 (7 gives 1.4).
    Bytes p = PayloadBuilder(2)
                  .i32(-1000)
                  .i32(2000)
                  .i32(3000000)
                  .i16(-12)
                  .i16(8)
                  .i16(0)
                  .u8(4)
                  .u8(7)
                  .u8(1)
                  .u16(1721)
                  .u32(34567800)
                  .u8(7)
                  .raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(
        dump({p}),
        "2,-1000,2000,3000000,-1.500,1.000,0.000,4,1.4,1,1721,34567800,7,1,2,3,4,5,6,7,8,9,10,11,12\r\n");
}

TEST(DumpNavigation, Mid4PrintsAllTwelveChannels) {
    PayloadBuilder p(4);
    p.i16(-2).u32(34567800).u8(0);
    // Odd values show that scaled results are truncated, not rounded: 255 x 1.5 = 382.5 prints
    // 382, and 91 / 2 = 45.5 prints 45.
    p.u8(5).u8(255).u8(91).u16(0x00BF).raw({40, 41, 42, 43, 44, 45, 46, 47, 48, 49});
    p.zeros(11 * 15);
    std::string expected = "4,-2,34567800,0,5,382,45,191,40,41,42,43,44,45,46,47,48,49";
    // Each unused channel still prints 14 values from its 15 bytes, since one value is 16 bits
    // wide.
    for (int i = 0; i < 11; ++i) expected += ",0,0,0,0,0,0,0,0,0,0,0,0,0,0";
    EXPECT_EQ(dump({p}), expected + "\r\n");
}

TEST(DumpNavigation, Mid7AndMid8CarryNoMidPrefix) {
    // The last field sent is printed third, and 0xFFFFFFFF must come out unsigned, as 4294967295.
    Bytes clock = PayloadBuilder(7).u16(1721).u32(34567800).u8(9).u32(94000).u32(0xFFFFFFFF).u32(345678000);
    EXPECT_EQ(dump({clock}),
              "Week:1721  TOW:34567800  EstGPSTime:345678000 ms  SVCnt:9  Clock Drift:94000 Hz  "
              "Clock Bias:4294967295 ns\r\n");
    // The first two numbers are decimal, the words eight hex digits in lower case, and a space
    // stays before the line end.
    PayloadBuilder sub(8);
    sub.u8(3).u8(17);
    for (uint32_t w = 0; w < 10; ++w) sub.u32(0x8B0000A0u + w);
    EXPECT_EQ(dump({sub}),
              ": 03 17 8b0000a0 8b0000a1 8b0000a2 8b0000a3 8b0000a4 8b0000a5 8b0000a6 8b0000a7 "
              "8b0000a8 8b0000a9 \r\n");
}

TEST(DumpNavigation, Mid28InBothByteOrders) {
    // Only the 64-bit floats change with the byte order; the 32-bit float and the integers are
    // built alike in both payloads.
    auto measurement = [](bool alternate) {
        PayloadBuilder p(28);
        p.u8(3)
            .u32(1000)
            .u8(17)
            .f64(100.0, alternate)
            .f64(12000000.0, alternate)
            .f32(-1234.5f)
            .f64(-0.5, alternate)
            .u16(500)
            .u8(0x17)
            .repeat_u8(40, 10)
            .u16(1)
            .u16(2)
            .i16(-3)
            .u8(4)
            .u8(5);
        return Bytes(p);
    };
    const char* expected =
        "28,3,1000,17,1.0000000000e+02,1.2000000000e+07,-1.2345000000e+03,-5.0000000000e-01,500,23,"
        "40,40,40,40,40,40,40,40,40,40,1,2,-3,4,5\r\n";
    EXPECT_EQ(dump({measurement(false)}), expected);
    EXPECT_EQ(dump({measurement(true)}, 0xA0000000u), expected);
    // Guards against an option that is ignored: the normal order read with the alternate option
    // must give another line.
    EXPECT_NE(dump({measurement(false)}, 0xA0000000u), expected);
}

TEST(DumpNavigation, Mid41PrintsAllFieldsWithTheirSignedness) {
    // 0x80000001 must print as 2147483649, while the negative values keep their sign. The run of
    // small distinct numbers at the end reveals a swapped or skipped field.
    Bytes p = PayloadBuilder(41)
                  .u16(0)
                  .u16(0x84)
                  .u16(1721)
                  .u32(345678000)
                  .u16(2013)
                  .u8(1)
                  .u8(2)
                  .u8(3)
                  .u8(4)
                  .u16(59999)
                  .u32(0x80000001)
                  .i32(-481173000)
                  .i32(115000000)
                  .i32(-1234)
                  .i32(5678)
                  .u8(21)
                  .u16(100)
                  .u16(35999)
                  .i16(-1)
                  .i16(-2)
                  .i16(3)
                  .u32(4)
                  .u32(5)
                  .u32(6)
                  .u16(7)
                  .i32(-8)
                  .u32(9)
                  .i32(-10)
                  .u32(11)
                  .u32(12)
                  .u16(13)
                  .u16(14)
                  .u8(15)
                  .u8(16)
                  .u8(17);
    EXPECT_EQ(dump({p}),
              "41,0,132,1721,345678000,2013,1,2,3,4,59999,2147483649,-481173000,115000000,-1234,5678,21,100,"
              "35999,-1,-2,3,4,5,6,7,-8,9,-10,11,12,13,14,15,16,17\r\n");
}

TEST(FormatDumpLine, RecordHoldingMoreThanItsLineIsRefused) {
    // Everything but the count is zero and the length passed is the record's own, so the count
    // alone causes the refusal.
    Mid172Sid19Record record{};
    record.entry_count = 12;  // one entry more than the record and its line hold
    char out[1024];
    uint32_t capacity = sizeof out;
    EXPECT_EQ(format_dump_line(message_key(172, 19), &record, sizeof record, out, &capacity),
              kStatusCountTooLarge);
}

// Every catalogue line of the Custom kind has its function, and only those lines.
TEST(Dump, CustomLinesAreExactlyTheCataloguesCustomKinds) {
    for (const CatalogueEntry* entry : catalogue_all())
        EXPECT_EQ(custom_line_for(entry->key) != nullptr, entry->line.kind == LineKind::Custom)
            << std::hex << entry->key;
}

// Whether the dump writes a message's line, told without formatting it wherever every
// line of the MID fits, is what the handler does: for every catalogue form, at lengths
// about its own and up to the longest payload, with zeros, high and random bytes.
TEST(DumpWritesLine, AgreesWithTheHandler) {
    std::mt19937_64 random(130);
    FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    DumpContext context;
    uint64_t written = 0, refused = 0;
    auto message = std::make_unique<DecodedMessage>();
    for (const CatalogueEntry* entry : catalogue_all()) {
        const uint32_t own = entry->length;
        for (uint32_t length : {1u, 2u, own - 1, own, own + 1, own + 60, 340u, 341u, 1016u}) {
            if (length < 1 || length > 1016) continue;
            for (int fill = 0; fill < 3; ++fill) {
                Bytes payload(length);
                for (uint8_t& b : payload)
                    b = fill == 0 ? 0 : fill == 1 ? 0xFF : static_cast<uint8_t>(random());
                payload[0] = static_cast<uint8_t>(key_mid(entry->key));
                if (length > 1 && mid_carries_sid(key_mid(entry->key)))
                    payload[1] = static_cast<uint8_t>(key_sid(entry->key));
                *message = DecodedMessage{};
                uint32_t options = 0;
                if (decode_message(payload.data(), length, &message->key, &message->record,
                                   &message->record_length, &options) != kStatusOk)
                    continue;
                const uint64_t before = context.lines_written;
                dump_handle_message(&context, *message, sink);
                const bool wrote = context.lines_written > before;
                ASSERT_EQ(dump_writes_line(*message), wrote) << entry->record_name << " length " << length;
                ++(wrote ? written : refused);
            }
        }
    }
    std::fclose(sink);
    EXPECT_GT(written, 400u);
    EXPECT_GT(refused, 10u);
}
