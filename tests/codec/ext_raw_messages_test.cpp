/*
 * Checks messages whose line is the MID followed by the bytes of the decoded record in
 * hexadecimal. Payload fields arrive with the high byte first, while the record holds them with
 * the low byte first, sometimes with gaps between fields, so the expected bytes are a picture of
 * the record and not of the payload. Changing the order, width or alignment of a record's fields
 * therefore changes the printed output. Other tests cover layouts that pass over bytes, demand
 * fixed values or choose their fields by a type byte, and records that decode but give no line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "codec/catalogue_cases.h"
#include "codec/raw_line.h"
#include "codec/records_ext_lines.h"
#include "codec/records_ext_raw.h"

using namespace skytrawl;

namespace {

// An empty result can mean a refused payload or a record that decoded but has no line, so tests
// that need to tell these apart also check the status.
std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

}  // namespace

TEST(ExtRawMessages, LengthRules) {
    struct Case {
        const char* name;
        Bytes exact;
        size_t record_length;
        // The status expected when the payload is cut short. Rows leave it out unless the layout
        // ends in bytes that the decoder passes over.
        uint32_t short_status = kStatusTooShort;
    };
    // Most rows can use zeros, but 178/1 needs its fixed leading values 1 and 0, and 178/3 needs a
    // type byte that chooses the size: 10 bytes for types 0 and 1, 8 for type 2, and 8 plus the
    // announced data for type 3. 232/2 reports the length of the larger SID 1 record, and 232/17
    // reports 0.
    const Case cases[] = {
        {"161/1", PayloadBuilder(161, 1).zeros(1), sizeof(Mid161Sid1Record)},
        {"161/2", PayloadBuilder(161, 2).zeros(22), sizeof(Mid161Sid2Record)},
        {"161/3", PayloadBuilder(161, 3), 1},
        {"161/8", PayloadBuilder(161, 8).zeros(194), sizeof(Mid161Sid8Record)},
        // A payload ending among the six passed-over bytes has bytes left over.
        {"172/0", PayloadBuilder(172, 0).zeros(42), sizeof(Mid172Sid0Record), kStatusBytesLeftOver},
        {"172/1", PayloadBuilder(172, 1).zeros(26), sizeof(Mid172Sid1Record)},
        {"172/2", PayloadBuilder(172, 2).zeros(1), sizeof(Mid172Sid2Record)},
        {"172/3", PayloadBuilder(172, 3).zeros(2), sizeof(Mid172Sid3Record)},
        {"172/4", PayloadBuilder(172, 4).zeros(5), sizeof(Mid172Sid4Record)},
        {"172/5", PayloadBuilder(172, 5), 1},
        {"172/6", PayloadBuilder(172, 6), 1},
        {"172/7", PayloadBuilder(172, 7), 1},
        {"178/1", PayloadBuilder(178, 1).raw({1, 0, 42}), sizeof(Mid178Sid1Record)},
        {"178/2", PayloadBuilder(178, 2).zeros(55), sizeof(Mid178Sid2Record)},
        {"178/3 type 0", PayloadBuilder(178, 3).u8(0).zeros(9), sizeof(Mid178Sid3Record)},
        {"178/3 type 1", PayloadBuilder(178, 3).u8(1).zeros(9), sizeof(Mid178Sid3Record)},
        {"178/3 type 2", PayloadBuilder(178, 3).u8(2).zeros(7), sizeof(Mid178Sid3Record)},
        {"178/3 type 3", PayloadBuilder(178, 3).u8(3).zeros(5).u16(3).raw({7, 8, 9}),
         sizeof(Mid178Sid3Record)},
        {"205/16", PayloadBuilder(205, 16), 1},
        {"206", PayloadBuilder(206).zeros(18), sizeof(Mid206Record), kStatusBytesLeftOver},
        {"220/1", PayloadBuilder(220, 1).zeros(1), sizeof(Mid220Sid1Record)},
        {"221/0", PayloadBuilder(221, 0).zeros(8), sizeof(Mid221Sid0Record)},
        {"221/1", PayloadBuilder(221, 1).zeros(16), sizeof(Mid221Sid1Record)},
        {"221/2", PayloadBuilder(221, 2).zeros(148), sizeof(Mid221Sid2Record)},
        {"221/3", PayloadBuilder(221, 3).zeros(4), sizeof(Mid221Sid3Record)},
        {"232/2", PayloadBuilder(232, 2).zeros(6), sizeof(Mid232Sid1Record)},
        {"232/17", PayloadBuilder(232, 17), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_length_rule(c.exact, static_cast<int32_t>(c.record_length), c.short_status);
    }
}

TEST(ExtRawMessages, MessagesWithoutFields) {
    // The SID is not printed here: the 00 is the one-byte record. So 161/3, 172/5 and 205/16
    // differ in their lines only by the MID.
    EXPECT_EQ(dump(PayloadBuilder(161, 3)), "161,00\r\n");
    EXPECT_EQ(dump(PayloadBuilder(161, 3).u8(0)), "");
    EXPECT_EQ(dump(PayloadBuilder(172, 5)), "172,00\r\n");
    EXPECT_EQ(dump(PayloadBuilder(205, 16)), "205,00\r\n");
    // With a record length of 0 there are no bytes to print, and the line is the MID alone.
    EXPECT_EQ(dump(PayloadBuilder(232, 17)), "232\r\n");
    EXPECT_EQ(dump(PayloadBuilder(220, 1).u8(0x7F)), "220,01,7F\r\n");

    // The one-byte records are written as zero by the decoder itself.
    MessageRecord record;
    // The buffer is filled with a value other than zero first, so a zero found afterwards must
    // have been written during decoding.
    std::memset(record.bytes, 0xEE, sizeof record.bytes);
    MessageKey key;
    int32_t length;
    uint32_t options = 0;
    const uint8_t payload[] = {172, 6};
    ASSERT_EQ(decode_message(payload, 2, &key, &record, &length, &options), kStatusOk);
    EXPECT_EQ(length, 1);
    EXPECT_EQ(record.bytes[0], 0);
}

TEST(ExtRawMessages, SidsAndMidsWithoutLayout) {
    // Several of these SIDs come directly after one that has a layout, such as 161/4 after 161/3
    // and 221/4 after 221/3, which would catch a range that reaches one too far.
    for (const Bytes& p : {Bytes{161, 4}, Bytes{172, 8}, Bytes{172, 12, 0}, Bytes{178, 4, 0}, Bytes{205, 0},
                           Bytes{220, 2, 0}, Bytes{221, 4}, Bytes{232, 3}, Bytes{225, 1}}) {
        SCOPED_TRACE(static_cast<int>(p[0]) * 1000 + p[1]);
        EXPECT_EQ(decode_payload(p).status, kStatusNoLayout);
    }
}

TEST(ExtRawMessages, Mid161Sid2And172Sid1And172Sid4Gaps) {
    // The 16-bit value is followed by two zero bytes so that the next 32-bit value starts at
    // offset 4. The 22 data bytes thus become 24 in the record.
    EXPECT_EQ(dump(PayloadBuilder(161, 2).u16(0x0102).u32(3).u32(4).u32(5).u32(6).u32(0x0708090A)),
              raw_line("161", {0x02, 0x01, 0, 0, 3, 0, 0, 0, 4,    0,    0,    0,
                               5,    0,    0, 0, 6, 0, 0, 0, 0x0A, 0x09, 0x08, 0x07}));
    EXPECT_EQ(
        dump(PayloadBuilder(172, 1).u32(1).u32(2).u32(3).u16(0xAABB).u32(5).u32(6).u16(0x0708).u8(9).u8(10)),
        raw_line("172", {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0,    0,    0xBB, 0xAA,
                         0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 0x08, 0x07, 9,    10}));
    // A single byte comes first, so one zero byte follows it and the 16-bit values start at even
    // offsets: 5 data bytes become 6.
    EXPECT_EQ(dump(PayloadBuilder(172, 4).u8(0xF1).u16(0x0203).u16(0x0405)),
              raw_line("172", {0xF1, 0, 0x03, 0x02, 0x05, 0x04}));
    EXPECT_EQ(dump(PayloadBuilder(172, 3).u8(1).u8(2)), raw_line("172", {1, 2}));
    EXPECT_EQ(dump(PayloadBuilder(172, 2).u8(0x33)), raw_line("172", {0x33}));
    EXPECT_EQ(dump(PayloadBuilder(161, 1).u8(0x44)), raw_line("161", {0x44}));
}

TEST(ExtRawMessages, Mid161Sid8RepeatsValue11) {
    PayloadBuilder p(161, 8);
    p.u32(0x01020304)
        .u8(5)
        .u8(6)
        .u32(7)
        .u8(8)
        .u8(9)
        .u8(10)
        .u16(0x0B0C)
        .u32(13)
        .u32(14)
        .u32(0xA1B2C3D4)
        .u8(15);
    // Values that rise by one show any entry that is skipped, repeated or out of place in the
    // printed bytes.
    for (uint32_t k = 0; k < 11; ++k) p.u16(0x1000 + k);
    p.u16(0x2000).u16(0x2001).raw({26, 27, 28, 29, 30, 31});
    for (uint32_t k = 0; k < 128; ++k) p.u8(k);
    p.u8(33).u32(0x34353637).u8(35);
    ASSERT_EQ(p.size(), 196u);

    // The value 0xA1B2C3D4 is sent once but stands twice in a row in the record. The 194 data
    // bytes, these 4 extra ones and 10 zero bytes in gaps make the 208 bytes checked below.
    Bytes image = {0x04, 0x03, 0x02, 0x01, 5,    6,    0,    0,    7,    0,    0,  0,  8,
                   9,    10,   0,    0x0C, 0x0B, 0,    0,    13,   0,    0,    0,  14, 0,
                   0,    0,    0xD4, 0xC3, 0xB2, 0xA1, 0xD4, 0xC3, 0xB2, 0xA1, 15, 0};
    for (uint32_t k = 0; k < 11; ++k) image.insert(image.end(), {static_cast<uint8_t>(k), 0x10});
    image.insert(image.end(), {0x00, 0x20, 0x01, 0x20, 26, 27, 28, 29, 30, 31});
    for (uint32_t k = 0; k < 128; ++k) image.push_back(k);
    // The byte 33 lands at offset 198, so one zero byte is needed to bring the next 32-bit value
    // to offset 200. Three more zeros fill the end of the record.
    image.insert(image.end(), {33, 0, 0x37, 0x36, 0x35, 0x34, 35, 0, 0, 0});
    ASSERT_EQ(image.size(), 208u);
    EXPECT_EQ(dump(p), raw_line("161", image));
}

TEST(ExtRawMessages, Mid172Sid0PassesOverItsLastSixBytes) {
    PayloadBuilder p(172, 0);
    for (uint32_t k = 1; k <= 6; ++k) p.u32(k);
    p.u16(0x0708).u16(0x0900).u32(10).u32(0x0B0C0D0E);
    Bytes image;
    for (uint8_t k = 1; k <= 6; ++k) image.insert(image.end(), {k, 0, 0, 0});
    image.insert(image.end(), {0x08, 0x07, 0x00, 0x09, 10, 0, 0, 0, 0x0E, 0x0D, 0x0C, 0x0B});
    // The 36 bytes of fields are complete, so the payload is not "too short"; it is refused
    // because its total size is not the one expected.
    EXPECT_EQ(decode_payload(Bytes(p)).status, kStatusBytesLeftOver);  // 38 bytes: the tail is missing
    // The tail is filled with 0xFF so that it would show in the line if it were copied into the
    // record.
    p.raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_EQ(dump(p), raw_line("172", image));
    // Here the last 32-bit field itself lacks a byte, which gives the other status.
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 0).zeros(35)).status, kStatusTooShort);       // 37 bytes
    EXPECT_EQ(decode_payload(PayloadBuilder(172, 0).zeros(41)).status, kStatusBytesLeftOver);  // 43 bytes
}

TEST(ExtRawMessages, Mid178Sid1Rules) {
    EXPECT_EQ(dump(PayloadBuilder(178, 1).raw({1, 0, 0x2A})), "178,01,00,2A\r\n");
    // The first data byte must be 1 and the second 0. A wrong value is reported as bytes left over
    // although the length is right, and the key and record length come back as 0.
    Decoded refused = decode_payload(PayloadBuilder(178, 1).raw({2, 0, 0x2A}));
    EXPECT_EQ(refused.status, kStatusBytesLeftOver);
    EXPECT_EQ(refused.key, 0u);
    EXPECT_EQ(refused.record_length, 0);
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 1).raw({1, 1, 0x2A})).status, kStatusBytesLeftOver);
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 1).raw({1, 0})).status, kStatusTooShort);
}

TEST(ExtRawMessages, Mid178Sid2ImageOrder) {
    PayloadBuilder p(178, 2);
    p.u32(0x01020304).u16(0x0506).u32(7).u32(8).u8(9).u8(10);
    for (uint32_t k = 0; k < 11; ++k) p.u16(0x0B00 + k);
    p.u8(0xAA)
        .u8(0xBB)
        .u32(0x11223344)
        .u8(0xCC)
        .u16(0x0D0E)
        .u16(0x0F10)
        .u8(0x21)
        .u8(0x22)
        .u16(0x2324)
        .u8(0x25)
        .u8(0x26);
    ASSERT_EQ(p.size(), 57u);
    // The first 16-bit value ends at offset 6, so two zero bytes come before the next 32-bit
    // value.
    Bytes image = {0x04, 0x03, 0x02, 0x01, 0x06, 0x05, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0, 9, 10};
    for (uint32_t k = 0; k < 11; ++k) image.insert(image.end(), {static_cast<uint8_t>(k), 0x0B});
    // The record does not follow the wire order here. AA, BB, the 32-bit value and CC are sent in
    // that order, but the 32-bit value is stored first and then CC, BB, AA. With the gaps, 55 data
    // bytes become 60.
    image.insert(image.end(), {0x44, 0x33, 0x22, 0x11, 0xCC, 0xBB, 0xAA, 0,    0x0E, 0x0D,
                               0x10, 0x0F, 0x21, 0x22, 0x24, 0x23, 0x25, 0x26, 0,    0});
    EXPECT_EQ(dump(p), raw_line("178", image));
}

// The first data byte selects what follows the common fields: four bytes for types 0 and 1, a
// 16-bit value for type 2, and a length with that many bytes for type 3.
TEST(ExtRawMessages, Mid178Sid3Variants) {
    auto decoded = [](const Bytes& p) { return record_as<Mid178Sid3Record>(decode_payload(p).record); };
    Mid178Sid3Record counter = decoded(PayloadBuilder(178, 3).u8(1).u8(5).u32(0x01020304).u32(0xA1B2C3D4));
    EXPECT_EQ(counter.value1, 5);
    EXPECT_EQ(counter.value2, 0x01020304u);
    const Bytes counter_image = {0xD4, 0xC3, 0xB2, 0xA1};  // least significant byte first at image 10
    EXPECT_TRUE(std::equal(counter_image.begin(), counter_image.end(), counter.data));
    // Type 2 puts its 16-bit value in value4 as a number, while the four bytes of type 1 above go
    // into data.
    EXPECT_EQ(decoded(PayloadBuilder(178, 3).u8(2).u8(0).u32(0).u16(0xBEEF)).value4, 0xBEEF);

    PayloadBuilder data(178, 3);
    data.u8(3).u8(0).u32(0).u16(1000);
    for (uint32_t k = 0; k < 1000; ++k) data.u8(k * 7);
    Decoded d = decode_payload(data);
    ASSERT_EQ(d.status, kStatusOk);
    // The length reported is the size of the whole record, not the 1000 data bytes.
    EXPECT_EQ(d.record_length, 1012);
    Mid178Sid3Record r = record_as<Mid178Sid3Record>(d.record);
    EXPECT_EQ(r.data_length, 1000);
    // The last byte sent is 6993 reduced to 8 bits, which is 81. Finding it at index 999 shows
    // that the longest accepted data is copied in full.
    EXPECT_EQ(r.data[999], static_cast<uint8_t>(999 * 7));
    // The record's raw-bytes line is too long to be written.
    EXPECT_EQ(dump(data), "");

    // All 1001 bytes are present, so only the limit of 1000 can refuse this.
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).u8(3).u8(0).u32(0).u16(1001).zeros(1001)).status,
              kStatusCountTooLarge);
    // An unknown type is reported with the same status as a length above the limit.
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).u8(4).u8(0).u32(0).zeros(4)).status,
              kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).u8(3).u8(0).u32(0).u16(5).zeros(4)).status,
              kStatusTooShort);
    // Only one of the two bytes of the length field is there, so the length cannot be read.
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).u8(3).u8(0).u32(0).u8(0)).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).u8(0).u8(0).u32(0).zeros(3)).status, kStatusTooShort);
    // Type 2 takes two of these four bytes, and the other two are left over.
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).u8(2).u8(0).u32(0).zeros(4)).status,
              kStatusBytesLeftOver);
    // The type, value1 and value2 together need 6 bytes, which must be there whatever the type.
    EXPECT_EQ(decode_payload(PayloadBuilder(178, 3).zeros(5)).status, kStatusTooShort);
}

TEST(ExtRawMessages, Mid206KeepsItsPassedOverBytesZero) {
    PayloadBuilder p(206);
    p.u8(5).repeat_u8(0xFF, 17);
    std::string expected = "206,05";
    // The 17 bytes were sent as FF but keep their places in the record as zeros, so the line still
    // shows all 18 bytes.
    for (int i = 0; i < 17; ++i) expected += ",00";
    EXPECT_EQ(dump(p), expected + "\r\n");

    MessageRecord record;
    std::memset(record.bytes, 0xEE, sizeof record.bytes);
    MessageKey key;
    int32_t length;
    uint32_t options = 0;
    ASSERT_EQ(decode_message(p.bytes().data(), 19, &key, &record, &length, &options), kStatusOk);
    // Byte 17 is the last one passed over. Since the buffer held 0xEE before the call, zero here
    // means that the decoder clears the whole passed-over part.
    EXPECT_EQ(record.bytes[17], 0);

    EXPECT_EQ(decode_payload(Bytes{206}).status, kStatusTooShort);
    // The one field that is kept has arrived, so the missing tail counts as a wrong total size and
    // not as a short field.
    EXPECT_EQ(decode_payload(Bytes{206, 5}).status, kStatusBytesLeftOver);
}

TEST(ExtRawMessages, Mid221Images) {
    EXPECT_EQ(dump(PayloadBuilder(221, 0).u16(1).u16(0x0203).u16(4).u16(0x0506)),
              raw_line("221", {1, 0, 0x03, 0x02, 4, 0, 0x06, 0x05}));
    // The fields already fall on offsets that suit their widths, so nothing is added between them
    // and 16 data bytes give 16 in the line.
    EXPECT_EQ(dump(PayloadBuilder(221, 1).raw({1, 2, 3, 4}).u32(0x05060708).u16(0x090A).u16(0x0B0C).u32(13)),
              raw_line("221", {1, 2, 3, 4, 0x08, 0x07, 0x06, 0x05, 0x0A, 0x09, 0x0C, 0x0B, 13, 0, 0, 0}));
    EXPECT_EQ(dump(PayloadBuilder(221, 3).u8(1).u8(2).u16(0x0304)), raw_line("221", {1, 2, 0x04, 0x03}));

    PayloadBuilder p(221, 2);
    p.u32(0x01020304);
    for (uint32_t k = 0; k < 6; ++k) p.u16(0x0A00 + k);
    p.raw({8, 9, 10, 11});
    Bytes image = {0x04, 0x03, 0x02, 0x01};
    for (uint32_t k = 0; k < 6; ++k) image.insert(image.end(), {static_cast<uint8_t>(k), 0x0A});
    image.insert(image.end(), {8, 9, 10, 11});
    for (uint32_t k = 0; k < 128; ++k) {
        // Single bytes have no byte order to change, so the payload and the expected record grow
        // together with the same falling values.
        p.u8(255 - k);
        image.push_back(255 - k);
    }
    EXPECT_EQ(decode_payload(Bytes(p.bytes().begin(), p.bytes().end() - 1)).status, kStatusTooShort);  // 149
    EXPECT_EQ(dump(p), raw_line("221", image));
}

TEST(ExtRawMessages, Mid232Sid2DecodesWithoutALine) {
    Decoded d = decode_payload(PayloadBuilder(232, 2).u16(0x0102).u32(0x03040506));
    ASSERT_EQ(d.status, kStatusOk);
    // SID 2 carries only two values but reports the same 592 bytes as SID 1, so the record length
    // cannot tell the two apart; the key has to.
    EXPECT_EQ(d.record_length, 592);
    Mid232Sid2Record r = record_as<Mid232Sid2Record>(d.record);
    EXPECT_EQ(r.value1, 0x0102);
    EXPECT_EQ(r.value2, 0x03040506u);
    // An empty result does not mean a refusal here, because the same payload decoded without error
    // above.
    EXPECT_EQ(dump(PayloadBuilder(232, 2).u16(0x0102).u32(0x03040506)), "");
}
