/*
 * Checks how host messages MID 128 to 179 are decoded and dumped: payload length rules, MIDs that
 * have no layout, and the raw-byte lines printed for their records. Payloads come from
 * PayloadBuilder, whose constructor argument becomes the first byte. They go either to
 * decode_payload, for status and record, or through dump to the text line. Payload numbers have
 * their high byte first, while the record image has the low byte first and may hold alignment
 * gaps, so expected images are spelled out byte by byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "codec/catalogue_cases.h"
#include "codec/raw_line.h"
#include "codec/records_host.h"

using namespace skytrawl;

namespace {

std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

}  // namespace

TEST(HostMessages, LengthRules) {
    struct Case {
        const char* name;
        Bytes exact;
        // The size of the decoded struct, which can exceed the bytes sent because of alignment:
        // MID 133 sends 6 bytes after its MID, but its record takes 12.
        size_t record_length;
    };
    const Case cases[] = {
        {"128", PayloadBuilder(128).zeros(24), sizeof(InitDataSourceRecord)},
        {"129", PayloadBuilder(129).zeros(23), sizeof(SwitchToNmeaRecord)},
        {"130", PayloadBuilder(130).zeros(896), sizeof(SetAlmanacRecord)},
        {"132", PayloadBuilder(132).zeros(1), sizeof(PollSoftwareVersionRecord)},
        {"133", PayloadBuilder(133).zeros(6), sizeof(DgpsSourceRecord)},
        {"136", PayloadBuilder(136).zeros(13), sizeof(ModeControlRecord)},
        {"137", PayloadBuilder(137).zeros(4), sizeof(DopMaskRecord)},
        {"138", PayloadBuilder(138).zeros(2), sizeof(DgpsControlRecord)},
        {"139", PayloadBuilder(139).zeros(4), sizeof(ElevationMaskRecord)},
        {"140", PayloadBuilder(140).zeros(2), sizeof(PowerMaskRecord)},
        {"143", PayloadBuilder(143).zeros(1), sizeof(StaticNavigationRecord)},
        {"144", PayloadBuilder(144).zeros(1), sizeof(PollClockStatusRecord)},
        {"146", PayloadBuilder(146).zeros(1), sizeof(PollAlmanacRecord)},
        {"147", PayloadBuilder(147).zeros(2), sizeof(PollEphemerisRecord)},
        {"149", PayloadBuilder(149).zeros(90), sizeof(SetEphemerisRecord)},
        {"150", PayloadBuilder(150).zeros(7), sizeof(SwitchOperatingModeRecord)},
        {"151", PayloadBuilder(151).zeros(8), sizeof(TricklePowerRecord)},
        {"152", PayloadBuilder(152).zeros(1), sizeof(PollNavParametersRecord)},
        {"166", PayloadBuilder(166).zeros(7), sizeof(SetMessageRateRecord)},
        {"167", PayloadBuilder(167).zeros(14), sizeof(LowPowerAcquisitionRecord)},
        {"170", PayloadBuilder(170).zeros(5), sizeof(SbasParametersRecord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MID 132 may leave out its control byte; a MID alone is no payload at all.
        uint32_t short_status = c.exact[0] == 132 ? kStatusOk : kStatusTooShort;
        expect_length_rule(c.exact, static_cast<int32_t>(c.record_length), short_status);
    }
    // MID 148 is the MID alone (one byte less is no payload, as for every MID).
    Decoded flash = decode_payload(PayloadBuilder(148));
    EXPECT_EQ(flash.status, kStatusOk);
    EXPECT_EQ(flash.record_length, 0);
    EXPECT_EQ(decode_payload(PayloadBuilder(148).u8(0)).status, kStatusBytesLeftOver);
    EXPECT_EQ(decode_payload(PayloadBuilder(150).zeros(6)).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(166).zeros(8)).status, kStatusBytesLeftOver);
}

TEST(HostMessages, MidsWithoutLayout) {
    for (int mid : {131, 134, 135, 141, 142, 145, 153, 154, 155, 156, 157, 158, 159, 160,
                    162, 163, 164, 165, 168, 169, 171, 173, 174, 175, 176, 177, 179}) {
        SCOPED_TRACE(mid);
        // The status names the missing layout rather than a length error, and the dump then yields
        // no line at all.
        EXPECT_EQ(decode_payload(PayloadBuilder(mid).zeros(4)).status, kStatusNoLayout);
        EXPECT_EQ(dump(PayloadBuilder(mid).zeros(4)), "");
    }
}

TEST(HostMessages, ByteImages) {
    EXPECT_EQ(dump(PayloadBuilder(148)), "148\r\n");
    EXPECT_EQ(dump(PayloadBuilder(148).u8(0)), "");
    EXPECT_EQ(dump(PayloadBuilder(132)), "132,00\r\n");
    EXPECT_EQ(dump(PayloadBuilder(132).u8(5)), "132,05\r\n");
    // The two 16-bit values 0x0032 and 0xFF9C, 50 and -100, arrive high byte first and print low
    // byte first.
    EXPECT_EQ(dump(PayloadBuilder(139).raw({0x00, 0x32, 0xFF, 0x9C})), "139,32,00,9C,FF\r\n");

    // No gaps here: 24 bytes sent fill 24 image bytes, and only the order inside each number
    // changes, so -2 becomes FE FF FF FF and 0x0910 becomes 10 09.
    EXPECT_EQ(dump(PayloadBuilder(128)
                       .i32(-2)
                       .i32(0x01020304)
                       .i32(5)
                       .i32(0x00000102)
                       .u32(0xA0B0C0D0)
                       .u16(0x0910)
                       .u8(12)
                       .u8(0x80)),
              raw_line("128", {0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x05, 0,    0,  0,
                               0x02, 0x01, 0,    0,    0xD0, 0xC0, 0xB0, 0xA0, 0x10, 0x09, 12, 0x80}));

    // One byte plus 20 more fill offsets 0 to 20; the 16-bit number must start at an even offset,
    // so a zero gap at 21 comes before it.
    PayloadBuilder nmea(129);
    nmea.u8(2);
    Bytes nmea_image = {2};
    for (uint8_t i = 1; i <= 20; ++i) {
        nmea.u8(i);
        nmea_image.push_back(i);
    }
    nmea.u16(4800);
    nmea_image.insert(nmea_image.end(), {0x00, 0xC0, 0x12});  // the gap, then 4800 = 0x12C0
    EXPECT_EQ(dump(nmea), raw_line("129", nmea_image));

    // The 32-bit number is aligned to offset 4, which leaves three zero bytes after the first
    // byte, and the record is padded at its end from 9 to 12 bytes.
    EXPECT_EQ(dump(PayloadBuilder(133).u8(1).u32(0x0004B0C4).u8(100)),
              raw_line("133", {1, 0, 0, 0, 0xC4, 0xB0, 0x04, 0x00, 100, 0, 0, 0}));
    EXPECT_EQ(dump(PayloadBuilder(136).raw({1, 2, 3, 4, 5}).i16(-10).raw({6, 7, 8, 9, 10, 11})),
              raw_line("136", {1, 2, 3, 4, 5, 0, 0xF6, 0xFF, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(dump(PayloadBuilder(137).raw({4, 8, 12, 16})), raw_line("137", {4, 8, 12, 16}));
    EXPECT_EQ(dump(PayloadBuilder(138).raw({1, 30})), raw_line("138", {1, 30}));
    EXPECT_EQ(dump(PayloadBuilder(140).raw({28, 30})), raw_line("140", {28, 30}));
    EXPECT_EQ(dump(PayloadBuilder(147).raw({0, 1})), raw_line("147", {0, 1}));
    EXPECT_EQ(dump(PayloadBuilder(143).u8(1)), raw_line("143", {1}));
    EXPECT_EQ(dump(PayloadBuilder(144).u8(2)), raw_line("144", {2}));
    EXPECT_EQ(dump(PayloadBuilder(146).u8(3)), raw_line("146", {3}));
    EXPECT_EQ(dump(PayloadBuilder(152).u8(4)), raw_line("152", {4}));
    // Three 16-bit numbers and one byte make 7 bytes; the record is rounded up to 8, and that tail
    // byte prints too.
    EXPECT_EQ(dump(PayloadBuilder(150).u16(0x1E51).u16(17).u16(0x0102).u8(9)),
              raw_line("150", {0x51, 0x1E, 17, 0, 0x02, 0x01, 9, 0}));
    EXPECT_EQ(dump(PayloadBuilder(151).u16(1).u16(200).u32(0x01020304)),
              raw_line("151", {1, 0, 200, 0, 0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(dump(PayloadBuilder(166).raw({1, 2, 3, 4, 5, 6, 7})), raw_line("166", {1, 2, 3, 4, 5, 6, 7}));
    // Here 14 bytes are rounded up to 16 since the record holds 32-bit numbers, hence two zero
    // bytes at the end.
    EXPECT_EQ(dump(PayloadBuilder(167).u32(1).u32(0x100).u32(0x10000).u16(0xABCD)),
              raw_line("167", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0xCD, 0xAB, 0, 0}));
    EXPECT_EQ(dump(PayloadBuilder(170).raw({122, 1, 2, 3, 4})), raw_line("170", {122, 1, 2, 3, 4}));

    PayloadBuilder ephemeris(149);
    Bytes ephemeris_image;
    // Each of the 45 words has 0xF0 as its low byte and its own index as its high byte, so a
    // swapped, skipped or repeated word shows: the last, 0x2CF0, prints F0 2C.
    for (uint32_t k = 0; k < 45; ++k) {
        ephemeris.u16(0x0100 * k + 0xF0);
        ephemeris_image.insert(ephemeris_image.end(), {0xF0, static_cast<uint8_t>(k)});
    }
    EXPECT_EQ(dump(ephemeris), raw_line("149", ephemeris_image));
}

TEST(HostMessages, AlmanacUploadDecodesWithoutALine) {
    PayloadBuilder almanac(130);
    // Words equal to their index make a misplaced one visible; 447 is 0x01BF, so the last one also
    // proves the byte order.
    for (uint32_t k = 0; k < 448; ++k) almanac.u16(k);
    Decoded d = decode_payload(almanac);
    ASSERT_EQ(d.status, kStatusOk);
    SetAlmanacRecord r = record_as<SetAlmanacRecord>(d.record);
    EXPECT_EQ(r.almanac_words[0], 0);
    EXPECT_EQ(r.almanac_words[447], 447);
    // 896 image bytes make a line far longer than the dump's output holds.
    EXPECT_EQ(dump(almanac), "");
}

TEST(HostMessages, SetMessageRateFillsItsRecord) {
    Decoded d = decode_payload(PayloadBuilder(166).raw({1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(d.status, kStatusOk);
    SetMessageRateRecord rate = record_as<SetMessageRateRecord>(d.record);
    EXPECT_EQ(rate.rate_mode, 1);
    EXPECT_EQ(rate.message_id, 2);
    EXPECT_EQ(rate.update_rate, 3);
    // Bytes 4 to 7 fill the reserved array, so its last element is the last byte sent.
    EXPECT_EQ(rate.reserved[3], 7);
}
