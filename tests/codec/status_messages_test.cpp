/*
 * Checks status messages MID 5 to 20: the payload lengths accepted, the record lengths reported
 * and the exact text the dump prints. MID 6, 11, 12 and 13 vary in length, so they have tests of
 * their own for missing parts, announced counts and limits. MID 19 prints a block of named
 * settings, built here from one payload helper and one expected head that must be changed
 * together. Multi-line texts use a bare LF inside and end with CR LF.
 */
#include <gtest/gtest.h>

#include "codec/catalogue_cases.h"
#include "codec/records_status.h"

using namespace skytrawl;

namespace {

std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

// Builds the 64 bytes that follow MID 19; the parameters are the fields the tests vary, and
// everything else is fixed. Reserved fields carry nonzero patterns, so one that slipped into a
// printed setting would show. elevation_mask is in tenths of a degree: 75 prints as 7.5 deg.
Bytes navigation_parameters(uint8_t alt_mode, uint8_t static_nav, uint8_t dgps_mode, int16_t elevation_mask,
                            uint8_t push_to_fix, int32_t on_time, int32_t interval, uint8_t user_tasks,
                            uint8_t power_cycling) {
    return PayloadBuilder(19)
        .u8(0xA1)
        .u16(0xA2A3)
        .u8(0xA4)  // reserved
        .u8(alt_mode)
        .u8(2)
        .i16(-50)  // altitude mode, source, altitude
        .u8(4)
        .u8(30)
        .u8(15)
        .u8(0x1F)  // degraded mode and timeout, DR timeout, smoothing
        .u8(static_nav)
        .u8(0)
        .u32(0xA5A6A7A8)  // static navigation, 3SV LSQ, reserved
        .u8(2)
        .i16(elevation_mask)
        .u8(28)           // DOP mask, elevation mask, power mask
        .u32(0xB1B2B3B4)  // reserved
        .u8(3)
        .u8(dgps_mode)
        .u8(60)           // DGPS source, mode, timeout
        .u32(0xC1C2C3C4)  // reserved
        .u8(push_to_fix)
        .i32(on_time)
        .i32(interval)
        .u8(user_tasks)
        .i32(5000)
        .u8(power_cycling)
        .u32(120000)
        .u32(30000)
        .u8(0xD1)
        .u16(0xD2D3)
        .u16(0xD4D5)
        .u8(0xD6)
        .u8(0xD7)
        .u8(0xD8);  // reserved
}

// Holds only for alt_mode, static_nav and dgps_mode of 1 and an elevation_mask of 75; the
// remaining lines come from the helper's fixed values, such as the smoothing byte 0x1F printed in
// hex. The power, user task and time limit lines follow it and are added by the tests.
constexpr const char* kNavigationParametersHead =
    "Polling Navigation Parameters\nAltMode: always\nAltSource: dynamic\nAltitude: -50\nDegradedMode: "
    "Disabled\n"
    "DegradedTimeout: 30 s\nDRTimeout: 15 s\nTrkSmoothMode: 1f\nStaticNav: enabled\n3SV LSQ: disabled\n"
    "DOPMaskMode: HDOP\nElevMask:7.5 deg\nPwrMask: 28 dBHz\nDGPSSrc: Internal Beacon\nDGPSMode: exclusive\n"
    "DGPSTimeout: 60 s\n";

}  // namespace

TEST(StatusMessages, LengthRules) {
    struct Case {
        const char* name;
        Bytes exact;
        size_t record_length;
    };
    // The record length stays the full struct size however much is sent: MID 6 reports the same
    // with no texts as with "ab" and "c", and MID 13 the same for no satellites as for two at 5
    // bytes each.
    const Case cases[] = {
        {"5", PayloadBuilder(5).zeros(50), sizeof(RawTrackerRecord)},
        {"6 without texts", PayloadBuilder(6).u8(0).u8(0), sizeof(SoftwareVersionRecord)},
        {"6 with texts", PayloadBuilder(6).u8(2).u8(1).text("abc"), sizeof(SoftwareVersionRecord)},
        {"9", PayloadBuilder(9).zeros(8), sizeof(ThroughputRecord)},
        {"13 empty", PayloadBuilder(13).u8(0), sizeof(VisibleListRecord)},
        {"13 with two", PayloadBuilder(13).u8(2).zeros(10), sizeof(VisibleListRecord)},
        {"14", PayloadBuilder(14).zeros(29), sizeof(AlmanacRecord)},
        {"15", PayloadBuilder(15).zeros(91), sizeof(EphemerisRecord)},
        {"18", PayloadBuilder(18).zeros(1), sizeof(OkToSendRecord)},
        {"19", PayloadBuilder(19).zeros(64), sizeof(NavigationParametersRecord)},
        {"20", PayloadBuilder(20).zeros(50), sizeof(TestModeRecord)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_length_rule(c.exact, static_cast<int32_t>(c.record_length));
    }
}

// MID 11 and 12 come with the acknowledged MID and SID, or with the MID alone.
TEST(StatusMessages, AcknowledgementsWithAndWithoutSid) {
    for (uint8_t mid : {11, 12}) {
        SCOPED_TRACE(mid);
        EXPECT_EQ(decode_payload(PayloadBuilder(mid)).status, kStatusTooShort);
        // Without the SID the record length stops just before acked_sid. That tells a SID not sent
        // from a SID of 0, since both print as 0x00.
        Decoded short_form = decode_payload(PayloadBuilder(mid).u8(0x84));
        EXPECT_EQ(short_form.status, kStatusOk);
        EXPECT_EQ(short_form.record_length, static_cast<int32_t>(offsetof(CommandAckRecord, acked_sid)));
        Decoded full_form = decode_payload(PayloadBuilder(mid).u8(0x84).u8(2));
        EXPECT_EQ(full_form.status, kStatusOk);
        EXPECT_EQ(full_form.record_length, static_cast<int32_t>(sizeof(CommandAckRecord)));
        EXPECT_EQ(decode_payload(PayloadBuilder(mid).zeros(3)).status, kStatusBytesLeftOver);
    }
    EXPECT_EQ(dump(PayloadBuilder(11).u8(0x84)), "Ack: 0x84 0x00\r\n");
    EXPECT_EQ(dump(PayloadBuilder(12).u8(0xA6)), "Nak: 0xA6 0x00\r\n");
    EXPECT_EQ(dump(PayloadBuilder(11).u8(0x84).u8(2)), "Ack: 0x84 0x02\r\n");
}

TEST(StatusMessages, Mid5PrintsStateAsSignedHex) {
    auto raw_tracker = [](uint16_t state) {
        return PayloadBuilder(5)
            .i32(7)
            .i16(-17)
            .u16(state)
            .i32(-100000)
            .i16(-5)
            .i16(6)
            .i32(123456)
            .i32(-2000)
            .i32(99999)
            .i32(-7)
            .i16(300)
            .raw({10, 11, 12, 13, 14, 15, 16, 17, 18, 19})
            .u8(200)
            .u8(201)
            .i16(-8)
            .i16(9);
    };
    const char* tail =
        ",-100000,-5,6,123456,-2000,99999,-7,300,10,11,12,13,14,15,16,17,18,19,200,201,-8,9\r\n";
    // The 16-bit state is widened with its sign before it prints in hex, so 0x8001 gains ffff in
    // front, while 0x0005 is padded to two digits and 0x01BF needs no padding.
    EXPECT_EQ(dump(raw_tracker(0x8001)), std::string("5,7,-17,ffff8001") + tail);
    EXPECT_EQ(dump(raw_tracker(0x0005)), std::string("5,7,-17,05") + tail);
    EXPECT_EQ(dump(raw_tracker(0x01BF)), std::string("5,7,-17,1bf") + tail);
}

TEST(StatusMessages, Mid6VersionTexts) {
    EXPECT_EQ(dump(PayloadBuilder(6).u8(9).u8(3).text("GSW3.2.4a").text("xyz")),
              "SiRF Version: GSW3.2.4a Customer Version xyz\r\n");
    // A NUL among the sent bytes ends the text early.
    EXPECT_EQ(dump(PayloadBuilder(6).u8(5).u8(2).raw({'A', 'B', 0, 'C', 'D'}).text("ok")),
              "SiRF Version: AB Customer Version ok\r\n");
    // 80 is the longest text accepted on either side; the checks after this one send all 81 bytes,
    // so that the limit and not a short payload is what refuses them.
    std::string longest(80, 'v');
    EXPECT_EQ(dump(PayloadBuilder(6).u8(80).u8(80).text(longest).text(longest)),
              "SiRF Version: " + longest + " Customer Version " + longest + "\r\n");

    EXPECT_EQ(decode_payload(PayloadBuilder(6).u8(81).u8(0).text(std::string(81, 'v'))).status,
              kStatusCountTooLarge);
    EXPECT_EQ(decode_payload(PayloadBuilder(6).u8(0).u8(81).text(std::string(81, 'v'))).status,
              kStatusCountTooLarge);
    // The announced lengths are checked against the payload before their limit.
    EXPECT_EQ(decode_payload(PayloadBuilder(6).u8(81).u8(0).text("short")).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(6).u8(2).u8(2).text("abc")).status, kStatusTooShort);
    EXPECT_EQ(dump(PayloadBuilder(6).u8(81).u8(0).text(std::string(81, 'v'))), "");
}

TEST(StatusMessages, FixedLines) {
    // The fields print in another order than they are sent: latency is the second number but comes
    // first in the line.
    EXPECT_EQ(dump(PayloadBuilder(9).u16(1).u16(2).u16(3).u16(4)),
              "ThrPut(186=1ms): Latency:002 SegStatMax:001 AveTrkTime:003 Nav Complete:0004 ms\r\n");
    EXPECT_EQ(dump(PayloadBuilder(11).u8(0x84).u8(0x0A)), "Ack: 0x84 0x0A\r\n");
    EXPECT_EQ(dump(PayloadBuilder(12).u8(0xA6).u8(0)), "Nak: 0xA6 0x00\r\n");
    // The line shows a yes or no, so 7 prints as 1.
    EXPECT_EQ(dump(PayloadBuilder(18).u8(7)), "OkToSend: 1\r\n");
    EXPECT_EQ(dump(PayloadBuilder(18).u8(0)), "OkToSend: 0\r\n");

    PayloadBuilder almanac(14);
    // Fourteen words are sent but twelve printed: the first, 0x1234, and the last, 0xBEEF, stay
    // out of the line. 65535 shows that the words print unsigned.
    almanac.u8(3).u16(0x1234);
    for (uint32_t w = 0; w < 11; ++w) almanac.u16(w * 100);
    almanac.u16(65535).u16(0xBEEF);
    EXPECT_EQ(dump(almanac), "ALMANAC SVID:03 0,100,200,300,400,500,600,700,800,900,1000,65535,\r\n");

    PayloadBuilder ephemeris(15);
    ephemeris.u8(17);
    std::string expected = "EPHEMERIS SVID:17 ";
    for (uint32_t w = 0; w < 45; ++w) {
        uint32_t value = w == 44 ? 65535 : w * 1000;
        ephemeris.u16(value);
        expected += std::to_string(value) + ",";
    }
    EXPECT_EQ(dump(ephemeris), expected + "\r\n");

    // 65535 followed by -1 puts the same 16 bits through an unsigned and a signed field, and the
    // last number is the 32-bit signed maximum.
    Bytes test_mode = PayloadBuilder(20)
                          .u16(1)
                          .u16(2)
                          .u16(3)
                          .u16(4)
                          .u16(5)
                          .u16(6)
                          .u16(7)
                          .u16(8)
                          .u16(65535)
                          .i16(-1)
                          .i16(2)
                          .i16(-3)
                          .i32(-100000)
                          .i16(-4)
                          .i32(5)
                          .i32(-6)
                          .i32(7)
                          .i32(-1)
                          .i32(2147483647);
    EXPECT_EQ(dump(test_mode), "20,1,2,3,4,5,6,7,8,65535,-1,2,-3,-100000,-4,5,-6,7,-1,2147483647\r\n");
}

TEST(StatusMessages, Mid13VisibleList) {
    EXPECT_EQ(dump(PayloadBuilder(13).u8(0)), "Visible List\n\r\n");
    // The minus sign counts toward the minimum width of three, so -1 prints as -01.
    EXPECT_EQ(dump(PayloadBuilder(13).u8(2).u8(5).i16(270).i16(45).u8(12).i16(-1).i16(-5)),
              "Visible List\nSVID:05  Az:270  El:045\nSVID:12  Az:-01  El:-05\n\r\n");

    PayloadBuilder full(13);
    full.u8(32);
    std::string expected = "Visible List\n";
    for (int i = 1; i <= 32; ++i) {
        full.u8(i).i16(i * 10).i16(i);
        char line[64];
        std::snprintf(line, sizeof line, "SVID:%02d  Az:%03d  El:%03d\n", i, i * 10, i);
        expected += line;
    }
    EXPECT_EQ(dump(full), expected + "\r\n");

    // A count above 32 keeps 32 blocks, so the satellites beyond are bytes left over.
    Decoded over = decode_payload(PayloadBuilder(13).u8(33).zeros(5 * 33));
    EXPECT_EQ(over.status, kStatusBytesLeftOver);
    EXPECT_EQ(dump(PayloadBuilder(13).u8(33).zeros(5 * 33)), "");
    // Here the payload holds exactly the 32 blocks that can be kept, but the announced 33 need 165
    // bytes, not 160, so the length is checked with the count as sent.
    EXPECT_EQ(decode_payload(PayloadBuilder(13).u8(33).zeros(5 * 32)).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(PayloadBuilder(13).u8(255).zeros(5 * 32)).status, kStatusTooShort);
}

TEST(StatusMessages, Mid19NavigationParameters) {
    // 200 ms on in every 1000 ms is a duty cycle of 200 x 100 / 1000 = 20%.
    EXPECT_EQ(dump(navigation_parameters(1, 1, 1, 75, 0, 200, 1000, 1, 1)),
              std::string(kNavigationParametersHead) +
                  "TricklePower enabled with 200 ms on, 20.000000% duty cycle\n"
                  "User tasks enabled, period = 5000\n"
                  "MaxAcqTime = 120000 ms; MaxOffTime = 30000 ms\n\r\n");

    struct Case {
        const char* name;
        Bytes payload;
        const char* power_text;
    };
    // Push-to-fix is tested with power cycling also on, to pin down which one wins. An interval of
    // 0 must print 0% instead of dividing by it. The wrapped product divided by 1000 is
    // -1294967.296; the .250000 printed is the nearest value a single-precision float can hold
    // there, in steps of 0.125.
    const Case cases[] = {
        {"push-to-fix wins", navigation_parameters(1, 1, 1, 75, 1, 200, 1000, 0, 1),
         "Push-To-Fix enabled\nUser tasks disabled\n"},
        {"continuous", navigation_parameters(1, 1, 1, 75, 0, 200, 1000, 0, 0),
         "Continuous power enabled\nUser tasks disabled\n"},
        {"no interval", navigation_parameters(1, 1, 1, 75, 0, 200, 0, 0, 1),
         "TricklePower enabled with 200 ms on, 0.000000% duty cycle\nUser tasks disabled\n"},
        // The on-time product is a 32-bit value: 30000000 x 100 wraps to -1294967296.
        {"wrapping product", navigation_parameters(1, 1, 1, 75, 0, 30000000, 1000, 0, 1),
         "TricklePower enabled with 30000000 ms on, -1294967.250000% duty cycle\nUser tasks disabled\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dump(c.payload), std::string(kNavigationParametersHead) + c.power_text +
                                       "MaxAcqTime = 120000 ms; MaxOffTime = 30000 ms\n\r\n");
    }
}

TEST(StatusMessages, Mid19ValuesWithoutANamePrintAsNumbers) {
    // dgps_mode 200 prints unsigned, and -25 tenths keeps its sign as -2.5. The full block is not
    // compared, because the shared head fits other settings.
    std::string text = dump(navigation_parameters(3, 2, 200, -25, 1, 0, 0, 0, 0));
    // The newlines on both sides make each search match a whole line.
    EXPECT_NE(text.find("\nAltMode: 3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nStaticNav: 2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nDGPSMode: 200\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nElevMask:-2.5 deg\n"), std::string::npos) << text;
}
