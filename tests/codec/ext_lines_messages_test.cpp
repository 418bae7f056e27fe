/*
 * Checks how binary messages of several MID and SID pairs are decoded into records and printed as
 * comma-separated text ended by CR LF. Each test builds a payload field by field, then either
 * decodes it and looks at the status, key and record, or sends it through both steps and compares
 * the printed line. Larger repeating parts have paired helpers, one writing the bytes and one
 * writing the expected text, so the two must change together. The refusal cases also fix the order
 * of the decoder's checks, because a payload can break two rules and only one status comes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/catalogue_cases.h"
#include "codec/records_ext_lines.h"

using namespace skytrawl;

namespace {

// Runs one payload through decoding and printing. An empty result means that no line was written,
// which is how the tests see a refused payload here.
std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

// A MID 232 SID 1 block whose fields are small numbers derived from `k`, with the signed
// fields negative.
void add_ephemeris_block(PayloadBuilder& p, int k) {
    // One block takes 61 bytes on the wire and holds 26 values. Values such as 4000000000, 65535
    // and 200 lie above the signed range of their width, so reading them as signed would change
    // the printed text.
    p.u8(k)
        .u8(k + 1)
        .u8(k + 2)
        .u8(k + 3)
        .i16(-k)
        .i16(k)
        .i32(-100000 * k)
        .i16(-2)
        .u32(4000000000u)
        .i16(-3)
        .u32(7)
        .u16(65535)
        .i16(-4)
        .i32(-5)
        .i16(-6)
        .i32(-7)
        .i16(-8)
        .i32(-9)
        .i32(-10)
        .i16(-11)
        .u16(12)
        .i8(-13)
        .i8(14)
        .i16(-15)
        .i32(-16)
        .u8(200);
}

// Must stay in step with the field order of add_ephemeris_block. The text starts with a comma so
// that it can be appended straight to a line. For k = 0 the negated values are plain 0, with no
// minus sign.
std::string ephemeris_block_text(int k) {
    return "," + std::to_string(k) + "," + std::to_string(k + 1) + "," + std::to_string(k + 2) + "," +
           std::to_string(k + 3) + "," + std::to_string(-k) + "," + std::to_string(k) + "," +
           std::to_string(-100000 * k) +
           ",-2,4000000000,-3,7,65535,-4,-5,-6,-7,-8,-9,-10,-11,12,-13,14,-15,-16,200";
}

// A MID 234 SID 1 sensor block with the given list lengths; items are (n, n + 1).
void add_sensor(PayloadBuilder& p, uint8_t list1, uint8_t list2, uint8_t list3) {
    // A block takes 17 bytes plus 2 for each list item, so lists of 1, 0 and 0 items give 19
    // bytes. The counts do not all sit next to their items: a further byte follows the first and
    // third count, while the second count comes directly before its list.
    p.u16(1000).raw({2, 3, 4, 5, 6, 7, 8}).u8(list1).u8(9);
    for (uint8_t i = 0; i < list1; ++i) p.u8(10 + i).u8(11 + i);
    p.raw({20, 21, 22}).u8(list2);
    for (uint8_t i = 0; i < list2; ++i) p.u8(30 + i).u8(31 + i);
    p.u8(list3).u8(23);
    for (uint8_t i = 0; i < list3; ++i) p.u8(40 + i).u8(41 + i);
}

// Expected text for add_sensor with the same lengths. Each count is printed where it stands on the
// wire, so an empty list still leaves its 0 in the line.
std::string sensor_text(uint8_t list1, uint8_t list2, uint8_t list3) {
    std::string s = ",1000,2,3,4,5,6,7,8";
    append_values(s, {list1, 9});
    for (int i = 0; i < list1; ++i) append_values(s, {10 + i, 11 + i});
    append_values(s, {20, 21, 22, list2});
    for (int i = 0; i < list2; ++i) append_values(s, {30 + i, 31 + i});
    append_values(s, {list3, 23});
    for (int i = 0; i < list3; ++i) append_values(s, {40 + i, 41 + i});
    return s;
}

}  // namespace

// Runs a payload of exactly the right size for each key through the shared length check, together
// with the record length the decoder should report.
TEST(ExtLineMessages, LengthRules) {
    struct Case {
        const char* name;
        Bytes exact;
        size_t record_length;
    };
    // Sizes leave out the MID and SID that the builder writes first. Counted layouts appear both
    // empty and filled: 172/9 has 4 bytes and then 16 per entry, so two entries add 32, and 172/19
    // has 24 per entry. Messages that end after the SID report a record length of 1, while 232/18
    // reports 0 even with 512 bytes of data. 232/255 shares the record type of 232/254.
    const Case cases[] = {
        {"161/5", PayloadBuilder(161, 5).zeros(16), sizeof(Mid161Sid5Record)},
        {"161/6", PayloadBuilder(161, 6).zeros(4), sizeof(Mid161Sid6Record)},
        {"161/7", PayloadBuilder(161, 7), 1},
        {"172/9 empty", PayloadBuilder(172, 9).zeros(4), sizeof(Mid172Sid9Record)},
        {"172/9 with two", PayloadBuilder(172, 9).u8(0).u8(2).zeros(2 + 32), sizeof(Mid172Sid9Record)},
        {"172/10", PayloadBuilder(172, 10).zeros(4), sizeof(Mid172Sid10Record)},
        {"172/11", PayloadBuilder(172, 11).zeros(4), sizeof(Mid172Sid11Record)},
        {"172/19 empty", PayloadBuilder(172, 19).zeros(4), sizeof(Mid172Sid19Record)},
        {"172/19 with 11", PayloadBuilder(172, 19).u8(0).u8(11).zeros(2 + 11 * 24),
         sizeof(Mid172Sid19Record)},
        {"172/80", PayloadBuilder(172, 80).zeros(84), sizeof(Mid172Sid80Record)},
        {"172/81", PayloadBuilder(172, 81).zeros(4), sizeof(Mid172Sid81Record)},
        {"178/48", PayloadBuilder(178, 48).zeros(4), sizeof(Mid178Sid48Record)},
        {"178/49", PayloadBuilder(178, 49).zeros(6), sizeof(Mid178Sid49Record)},
        {"207", PayloadBuilder(207).zeros(2), sizeof(Mid207Record)},
        {"218/0", PayloadBuilder(218, 0), 1},
        {"218/2", PayloadBuilder(218, 2).zeros(4), sizeof(Mid218Sid2Record)},
        {"218/3", PayloadBuilder(218, 3).zeros(14), sizeof(Mid218Sid3Record)},
        {"218/4", PayloadBuilder(218, 4).zeros(12), sizeof(Mid218Sid4Record)},
        {"225/6", PayloadBuilder(225, 6).zeros(37), sizeof(Mid225Sid6Record)},
        {"232/1", PayloadBuilder(232, 1).zeros(502), sizeof(Mid232Sid1Record)},
        {"232/16", PayloadBuilder(232, 16).zeros(4), sizeof(Mid232Sid16Record)},
        {"232/18 empty", PayloadBuilder(232, 18).u32(0), 0},
        {"232/18 with 512", PayloadBuilder(232, 18).u32(512).zeros(512), 0},
        {"232/252", PayloadBuilder(232, 252).zeros(5), sizeof(Mid232Sid252Record)},
        {"232/254", PayloadBuilder(232, 254).zeros(4), sizeof(Mid232Sid254Record)},
        {"232/255", PayloadBuilder(232, 255).zeros(4), sizeof(Mid232Sid254Record)},
        {"234/1 empty", PayloadBuilder(234, 1).zeros(3), sizeof(Mid234Sid1Record)},
        {"234/2", PayloadBuilder(234, 2).zeros(1), sizeof(Mid234Sid2Record)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_length_rule(c.exact, static_cast<int32_t>(c.record_length));
    }
    // The full size is 84 = 6 + 3 x 26, so 83 bytes cut the last of the three entries short by one
    // byte.
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 80).zeros(83)).status, kStatusTooShort);
}

// The key alone settles the outcome here: most of these payloads hold nothing after the SID, yet
// the status must be "no layout" and not "too short".
TEST(ExtLineMessages, KeysWithoutLayout) {
    for (const Bytes& p :
         {Bytes{161, 0}, Bytes{161, 9}, Bytes{172, 20}, Bytes{178, 0}, Bytes{218, 1}, Bytes{218, 5},
          Bytes{225, 7}, Bytes{232, 0}, Bytes{232, 253}, Bytes{234, 3}, Bytes{215, 1}, Bytes{210, 128, 5}}) {
        // Labels a failure with MID x 1000 + SID, so 161 and 9 show as 161009.
        SCOPED_TRACE(static_cast<int>(p[0]) * 1000 + p[1]);
        EXPECT_EQ(decode_payload(p).status, kStatusNoLayout);
        EXPECT_EQ(dump(p), "");
    }
}

TEST(ExtLineMessages, FixedLines) {
    // The largest 32-bit value shows that the field is printed unsigned; as a signed number it
    // would be -1.
    EXPECT_EQ(dump(PayloadBuilder(161, 5).u32(1).u32(2).u32(3).u32(4294967295u)),
              "161,5,1,2,3,4294967295\r\n");
    EXPECT_EQ(dump(PayloadBuilder(161, 6).u32(66)), "161,6,66\r\n");
    EXPECT_EQ(dump(PayloadBuilder(161, 7)), "161,7\r\n");
    // This layout ends at the SID, so a single extra byte is enough to lose the line.
    EXPECT_EQ(dump(PayloadBuilder(161, 7).u8(0)), "");
    EXPECT_EQ(dump(PayloadBuilder(172, 10).u32(10)), "172,10,10\r\n");
    EXPECT_EQ(dump(PayloadBuilder(172, 11).u32(11)), "172,11,11\r\n");
    EXPECT_EQ(dump(PayloadBuilder(172, 81).u32(81)), "172,81,81\r\n");
    EXPECT_EQ(dump(PayloadBuilder(178, 48).u16(65535).u16(2)), "178,48,65535,2\r\n");
    EXPECT_EQ(dump(PayloadBuilder(178, 49).u16(1).u16(2).u16(3)), "178,49,1,2,3\r\n");
    EXPECT_EQ(dump(PayloadBuilder(207).u8(200).u8(1)), "207,200,1\r\n");
    // Neighbouring signed fields alternate in sign and the numbers differ, so a swapped pair or a
    // wrong signedness shows up in the text.
    EXPECT_EQ(dump(PayloadBuilder(225, 6)
                       .u16(1)
                       .u16(2)
                       .u16(3)
                       .i32(-4)
                       .i32(5)
                       .i32(-6)
                       .i32(7)
                       .i16(-8)
                       .u8(9)
                       .u16(10)
                       .raw({11, 12, 13, 14, 15, 16})
                       .u16(65535)
                       .u8(18)
                       .u8(19)),
              "225,6,1,2,3,-4,5,-6,7,-8,9,10,11,12,13,14,15,16,65535,18,19\r\n");
    EXPECT_EQ(dump(PayloadBuilder(232, 16).u32(16)), "232,16,16\r\n");
    EXPECT_EQ(dump(PayloadBuilder(232, 252).raw({1, 2, 3, 4, 255})), "232,252,1,2,3,4,255\r\n");
    EXPECT_EQ(dump(PayloadBuilder(232, 254).u32(7)), "232,254,7\r\n");
    // SIDs 254 and 255 share one record type, so the SID in the line has to come from the key and
    // not from the record.
    EXPECT_EQ(dump(PayloadBuilder(232, 255).u32(7)), "232,255,7\r\n");
    EXPECT_EQ(dump(PayloadBuilder(234, 2).u8(3)), "234,2,3\r\n");
    // The largest value accepted is 3. The 0x80 case guards the comparison: taken as a signed byte
    // it would be -128 and slip under the limit.
    EXPECT_EQ(decode_payload(PayloadBuilder(234, 2).u8(4)).status, kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(PayloadBuilder(234, 2).u8(0x80)).status, kStatusCountTooLarge);

    PayloadBuilder p(172, 80);
    p.u32(4000000000u).u8(2).u8(3);
    // Each pass writes one 26-byte entry. Only the first value changes, -1, -2, -3, which shows
    // that the entries are printed in wire order.
    for (int k = 0; k < 3; ++k) p.i32(-1 - k).i32(2).u32(3000000000u).i32(-4).u32(5).u16(6).u16(7).u16(65535);
    EXPECT_EQ(dump(p),
              "172,80,4000000000,2,3,-1,2,3000000000,-4,5,6,7,65535,-2,2,3000000000,-4,5,6,7,65535,"
              "-3,2,3000000000,-4,5,6,7,65535\r\n");
}

TEST(ExtLineMessages, Mid218RawBytesWithSid) {
    // These lines are hexadecimal bytes of the record with the SID put in front. With SID 0 the
    // first 00 is the SID and the second is the one-byte record.
    EXPECT_EQ(dump(PayloadBuilder(218, 0)), "218,00,00\r\n");
    // The last two bytes form one 16-bit field. It arrives with the high byte first and is stored
    // with the low byte first, so 03 04 prints as 04,03, while the two single bytes keep their
    // places.
    EXPECT_EQ(dump(PayloadBuilder(218, 2).raw({0x01, 0x02, 0x03, 0x04})), "218,02,01,02,04,03\r\n");
    // Image bytes 2 and 3 lie between fields and print as 00.
    EXPECT_EQ(dump(PayloadBuilder(218, 3).u16(0x0A0B).u32(0x01020304).u32(5).u32(0xFFFFFFFF)),
              "218,03,0B,0A,00,00,04,03,02,01,05,00,00,00,FF,FF,FF,FF\r\n");
    // Three 32-bit fields follow each other with no gap, so 12 bytes on the wire give 12 bytes in
    // the line.
    EXPECT_EQ(dump(PayloadBuilder(218, 4).u32(1).u32(0x100).u32(0x10000)),
              "218,04,01,00,00,00,00,01,00,00,00,00,01,00\r\n");
}

TEST(ExtLineMessages, Mid172Sid9PrintsElevenEntries) {
    PayloadBuilder p(172, 9);
    p.u8(1).u8(2).u16(300);
    p.u8(4).u32(4000000000u).u16(65535).i16(-1).i16(2).i16(-3).i16(4).u8(255);
    p.u8(5).u32(6).u16(7).i16(8).i16(-9).i16(10).i16(-11).u8(12);
    // MID, SID, 4 leading bytes and two 16-byte entries: 2 + 4 + 32 = 38.
    ASSERT_EQ(p.size(), 38u);
    std::string expected = "172,9,1,2,300,4,4000000000,65535,-1,2,-3,4,255,5,6,7,8,-9,10,-11,12";
    // The line has a fixed width of eleven entries. Two were sent, so the other nine print as
    // eight zeros each.
    for (int i = 0; i < 9; ++i) expected += ",0,0,0,0,0,0,0,0";
    EXPECT_EQ(dump(p), expected + "\r\n");

    // The announced length is checked before the count's limit.
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 9).u8(0).u8(12).zeros(2 + 12 * 16)).status,
              kStatusCountTooLarge);
    // Twelve entries need 192 bytes and only 94 follow the leading four, so this breaks both rules
    // and the length check answers first.
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 9).u8(0).u8(12).zeros(96)).status, kStatusTooShort);
    // Two entries need 32 bytes, and one is missing.
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 9).u8(0).u8(2).zeros(2 + 31)).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 9).zeros(3)).status, kStatusTooShort);
}

TEST(ExtLineMessages, Mid172Sid19PrintsTheEntriesSent) {
    EXPECT_EQ(dump(PayloadBuilder(172, 19).u8(7).u8(0).u16(65535)), "172,19,7,0,65535\r\n");
    PayloadBuilder p(172, 19);
    p.u8(7).u8(2).u16(8);
    for (int k = 0; k < 2; ++k) {
        p.u16(100 + k).u32(4000000000u);
        // Odd values are negated, giving -3, 4, -5 and so on to -11. With the 16-bit and 32-bit
        // values before them, an entry is 2 + 4 + 9 x 2 = 24 bytes.
        for (int v = 3; v <= 11; ++v) p.i16(v % 2 ? -v : v);
    }
    const char* entry = ",4000000000,-3,4,-5,6,-7,8,-9,10,-11";
    EXPECT_EQ(dump(p), std::string("172,19,7,2,8,100") + entry + ",101" + entry + "\r\n");
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 19).u8(0).u8(12).zeros(2 + 12 * 24)).status,
              kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 19).u8(0).u8(1).zeros(2 + 23)).status, kStatusTooShort);

    // A record whose count exceeds the entries it holds gives no line.
    Mid172Sid19Record record{};
    // The decoder refuses such a count, so the record is filled by hand to reach the formatter's
    // own check, which keeps it from reading past the eleven entries. Twelve entries of zeros
    // would fit easily in 1024 characters, so a full buffer cannot be the reason for the refusal.
    record.entry_count = 12;
    char out[1024];
    uint32_t capacity = sizeof out;
    EXPECT_NE(format_dump_line(message_key(172, 19), &record, sizeof record, out, &capacity), kStatusOk);
}

TEST(ExtLineMessages, Mid232Sid1RecordAndLine) {
    PayloadBuilder p(232, 1);
    p.u16(3).u32(123456);
    for (int k = 0; k < 8; ++k) add_ephemeris_block(p, k);
    p.raw({0x01, 0x7F, 0x80, 0xFF, 0x00, 0x05, 0xFE, 0x10});
    // 2 bytes of key, 6 of leading fields, 8 x 61 of blocks and 8 trailing bytes make 504.
    ASSERT_EQ(p.size(), 504u);

    Decoded d = decode_payload(p);
    ASSERT_EQ(d.status, kStatusOk);
    // The record is larger than the 504-byte payload, so the two lengths cannot stand in for each
    // other.
    EXPECT_EQ(d.record_length, 592);
    Mid232Sid1Record r = record_as<Mid232Sid1Record>(d.record);
    EXPECT_EQ(r.value1, 3);
    EXPECT_EQ(r.value2, 123456u);
    EXPECT_EQ(r.blocks[7].value1, 7);
    // Block 7 was built with k = 7, so this is -100000 x 7. Checking the last block shows that the
    // position is still right after seven others.
    EXPECT_EQ(r.blocks[7].value7, -700000);
    EXPECT_EQ(r.blocks[7].value9, 4000000000u);
    EXPECT_EQ(r.blocks[7].value22, -13);
    EXPECT_EQ(r.blocks[7].value26, 200);
    // The trailing bytes become value3 to value10, so the third of them, 0x80, is value5 and reads
    // as -128.
    EXPECT_EQ(r.value5, -128);
    EXPECT_EQ(r.value10, 16);

    // The trailing bytes print as signed numbers.
    std::string expected = "232,1,3,123456";
    for (int k = 0; k < 8; ++k) expected += ephemeris_block_text(k);
    expected += ",1,127,-128,-1,0,5,-2,16";
    EXPECT_EQ(dump(p), expected + "\r\n");
}

// This message carries a 32-bit count followed by that many bytes. With a count of 0 the line is
// the bare key, with no comma after it.
TEST(ExtLineMessages, Mid232Sid18CountedBytes) {
    EXPECT_EQ(dump(PayloadBuilder(232, 18).u32(0)), "232,18\r\n");
    EXPECT_EQ(dump(PayloadBuilder(232, 18).u32(3).raw({1, 2, 255})), "232,18,1,2,255\r\n");
    // All 513 announced bytes are present, yet the status is "too short": a count above 512 is not
    // reported as "count too large" in this message.
    EXPECT_EQ(decode_payload(PayloadBuilder(232, 18).u32(513).zeros(513)).status, kStatusTooShort);
    // The largest count guards against overflow. Adding the 6 bytes before the data in 32-bit
    // arithmetic would wrap round to 5 and make the payload look long enough.
    EXPECT_EQ(decode_payload(PayloadBuilder(232, 18).u32(0xFFFFFFFF).zeros(10)).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(232, 18).u32(4).zeros(3)).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(232, 18).zeros(3)).status, kStatusTooShort);
    // One byte more than announced is refused, and the key comes back as 0, so a caller cannot
    // take the message for a decoded one.
    Decoded over = decode_payload(PayloadBuilder(232, 18).u32(2).zeros(3));
    EXPECT_EQ(over.status, kStatusBytesLeftOver);
    EXPECT_EQ(over.key, 0u);
}

TEST(ExtLineMessages, Mid234Sid1SensorBlocks) {
    // With no sensors announced there are no blocks and no trailer pairs, but the single byte
    // before the pairs is still sent.
    EXPECT_EQ(dump(PayloadBuilder(234, 1).raw({0, 5, 7})), "234,1,0,5,7\r\n");

    PayloadBuilder one(234, 1);
    one.u8(1).u8(5);
    add_sensor(one, 2, 1, 3);
    one.u8(77).u16(65535).u16(2);
    EXPECT_EQ(dump(one), "234,1,1,5" + sensor_text(2, 1, 3) + ",77,65535,2\r\n");

    // Five announced sensors: four blocks on the wire, five trailer pairs.
    PayloadBuilder five(234, 1);
    five.u8(5).u8(0);
    // Twelve is the longest first list accepted, so these are large blocks as well as the highest
    // number of them used here.
    for (int i = 0; i < 4; ++i) add_sensor(five, 12, 0, 0);
    five.u8(1);
    for (int k = 0; k < 5; ++k) five.u16(k).u16(10 * k);
    std::string expected = "234,1,5,0";
    for (int i = 0; i < 4; ++i) expected += sensor_text(12, 0, 0);
    expected += ",1,0,0,1,10,2,20,3,30,4,40";
    Decoded d = decode_payload(five);
    ASSERT_EQ(d.status, kStatusOk);
    EXPECT_EQ(dump(five), expected + "\r\n");

    // Five announced sensors whose blocks carry the shortest lists make a complete message
    // of 4 + 4 x 19 + 1 + 5 x 4 = 101 bytes, fewer than 5 + 20 x 5: it still decodes.
    PayloadBuilder short_lists(234, 1);
    short_lists.u8(5).u8(0);
    for (int i = 0; i < 4; ++i) add_sensor(short_lists, 1, 0, 0);
    short_lists.u8(2);
    for (int k = 0; k < 5; ++k) short_lists.u16(k).u16(k + 1);
    ASSERT_EQ(short_lists.size(), 101u);
    expected = "234,1,5,0";
    for (int i = 0; i < 4; ++i) expected += sensor_text(1, 0, 0);
    expected += ",2,0,1,1,2,2,3,3,4,4,5";
    EXPECT_EQ(dump(short_lists), expected + "\r\n");
    // Starts at 4 so that the announced count of five is always present. Each shorter prefix must
    // be refused, wherever in a block or trailer it ends.
    for (size_t cut = 4; cut < short_lists.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(
            decode_payload(Bytes(short_lists.bytes().begin(), short_lists.bytes().begin() + cut)).status,
            kStatusTooShort);
    }

    // Builds a one-sensor message with chosen list lengths and a complete trailer, so that a
    // refusal can only come from the counts. The deduced return type is a value, so nothing refers
    // to the local builder after the return.
    auto single = [](uint8_t list1, uint8_t list2, uint8_t list3) {
        PayloadBuilder p(234, 1);
        p.u8(1).u8(0);
        add_sensor(p, list1, list2, list3);
        return p.u8(0).u32(0);
    };
    // Together these cases fix the limits: 1 to 12 items in the first list, up to 12 in the second
    // and up to 32 in the third. An empty first list is refused with the same status as one that
    // is too long.
    EXPECT_EQ(decode_payload(single(1, 12, 32)).status, kStatusOk);
    EXPECT_EQ(decode_payload(single(0, 0, 0)).status, kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(single(13, 0, 0)).status, kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(single(1, 13, 0)).status, kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(single(1, 0, 33)).status, kStatusCountTooLarge);

    // Every part is checked against the payload before it is read.
    Bytes whole = single(2, 2, 2);
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(decode_payload(Bytes(whole.begin(), whole.begin() + cut)).status, kStatusTooShort);
    }
    // At least 5 + 20 bytes per announced sensor.
    EXPECT_EQ(decode_payload(PayloadBuilder(234, 1).u8(1).zeros(21)).status, kStatusTooShort);
}
