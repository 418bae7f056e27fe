// MID 67 SID 1 and SID 16 from real payloads, and the 18-channel forms of MID 2 and 4.
#include <gtest/gtest.h>

#include "codec/catalogue_cases.h"
#include "codec/records_gnss.h"
#include "codec/records_navigation.h"
#include "support/gnss_payloads.h"

using namespace skytrawl;

namespace {

// Turns one payload into its printed line, or into an empty string when it gives none.
std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

}  // namespace

TEST(GnssMessages, NavigationSolutionFromARealPayload) {
    const Bytes payload = mid67_sid1_payload();
    ASSERT_EQ(payload.size(), 126u);
    Decoded d = decode_payload(payload);
    ASSERT_EQ(d.status, kStatusOk);
    EXPECT_EQ(d.key, message_key(67, 1));
    const auto r = record_as<GnssNavigationSolutionRecord>(d.record);
    EXPECT_EQ(r.gps_week, 2050);
    EXPECT_EQ(r.gps_tow, 267451999u);
    EXPECT_EQ(gnss_fix_kind(r), GnssFixKind::KalmanFour);
    EXPECT_EQ(r.utc_year, 2019);
    // Counted in milliseconds, and it agrees with the week time: 267451999 ms plus 999948 ns is
    // about 267452 s, which is three days and 02:17:32. Less 18 leap seconds, that is 02:17:14.
    EXPECT_EQ(r.utc_second, 14000);
    EXPECT_EQ(r.leap_seconds, 18);
    // The record keeps whole numbers and scaling happens only in print: 440687644 becomes
    // 44.0687644, and the hdop of 9 becomes 1.8, in steps of 0.2.
    EXPECT_EQ(r.latitude, 440687644);
    EXPECT_EQ(r.longitude, -1213141413);
    EXPECT_EQ(r.hdop, 9);
    EXPECT_EQ(r.satellites_in_solution, 6);
    EXPECT_EQ(gnss_clock_bias(r), 0x74C0000041D53A73ll);  // printed as it is
    EXPECT_EQ(dump(payload),
              "67,1,0,00000004,2050,267451999,999948,0,2,1,2019,4,24,2,17,14000,18,21,8412724105032579699,0,"
              "1833784,0,44.0687644,-121.3141413,1121.20,1140.83,0.00,125.78,0.00,0.00,1.55,0.00,0.00,17.43,"
              "15.13,0.01,7.2,5.6,1.8,5.4,4.4,6,11000812,00000000,00000008,00000000,00000000,00000318\r\n");
}

TEST(GnssMessages, SatelliteDataFromARealPayload) {
    const Bytes payload = mid67_sid16_payload();
    ASSERT_EQ(payload.size(), 198u);
    Decoded d = decode_payload(payload);
    ASSERT_EQ(d.status, kStatusOk);
    const auto r = record_as<GnssSatelliteDataRecord>(d.record);
    EXPECT_EQ(r.message_info, 0x21);  // message 1 of 2
    // This counts the satellites of the whole set, not of this message. After 18 bytes, the
    // remaining 180 hold 15 entries of 12 bytes, so the loop over entries must not run to 23.
    EXPECT_EQ(r.satellites_in_set, 23);
    EXPECT_EQ(gnss_system(r.satellites[0]), GnssSystem::Gps);
    EXPECT_EQ(gnss_satellite_number(r.satellites[0]), 25u);
    EXPECT_TRUE(gnss_used_in_solution(r.satellites[0]));
    EXPECT_EQ(gnss_system(r.satellites[11]), GnssSystem::Glonass);
    EXPECT_EQ(gnss_satellite_number(r.satellites[11]), 4u);
    // Stored in tenths of a degree and printed as 30.8.
    EXPECT_EQ(r.satellites[11].elevation, 308);
    EXPECT_EQ(dump(payload),
              "67,16,2050,267451999,999948,0,2,1,21,23,0019,224.7,66.7,28.6,000082bf,001d,312.0,60.6,27.5,"
              "000082bf,0005,107.7,52.7,26.4,000082ad,000c,166.6,41.9,38.8,000082bf,0002,56.1,41.3,24.6,"
              "000086ad,001f,293.8,17.3,0.0,00000000,0015,243.6,14.0,0.0,00000000,0006,56.8,9.4,0.0,00000000,"
              "00c1,146.1,29.4,0.0,00000000,0004,43.5,2.3,0.0,00000000,0009,32.7,1.2,0.0,00000000,4604,110.7,"
              "30.8,26.2,000086ad,4313,33.8,53.6,0.0,00000000,590a,295.3,43.1,21.7,0000042d,4214,293.4,43.0,"
              "0.0,00000000\r\n");
}

// Below the horizon: the elevation is signed.
TEST(GnssMessages, NegativeElevation) {
    Bytes payload = mid67_sid16_payload();
    payload[18 + 4] = 0xFF;  // first entry's elevation: -5 (0xFFFB)
    payload[18 + 5] = 0xFB;
    // Reading 0xFFFB as unsigned would print 6553.1. The small value also tests the sign itself,
    // since -5 divided by 10 in whole numbers is 0 and would lose the minus.
    EXPECT_NE(dump(payload).find(",0019,224.7,-0.5,28.6,"), std::string::npos);
}

TEST(GnssMessages, OtherSidsAndLengthsOfMid67HaveNoLine) {
    EXPECT_EQ(decode_payload(PayloadBuilder(67, 2).zeros(40)).status, kStatusNoLayout);
    // One byte added to a valid payload is enough to refuse it, so the size has to match exactly.
    Bytes longer = mid67_sid1_payload();
    longer.push_back(0);
    EXPECT_EQ(decode_payload(longer).status, kStatusBytesLeftOver);
    EXPECT_EQ(dump(longer), "");
}

// 47 bytes: the 41-byte layout with 18 satellite slots; 278 bytes: 18 channels.
TEST(WideForms, Mid2WithEighteenSlots) {
    PayloadBuilder p(2);
    // Velocities are sent in eighths, so -12 prints as -1.500 and 8 as 1.000. The 7 further down
    // prints as 1.4, in steps of 0.2.
    p.i32(-2430000)
        .i32(-4700000)
        .i32(3550000)
        .i16(-12)
        .i16(8)
        .i16(0)
        .u8(4)
        .u8(7)
        .u8(2)
        .u16(2050)
        .u32(26745199)
        .u8(18);
    for (uint32_t prn = 1; prn <= 18; ++prn) p.u8(prn);
    ASSERT_EQ(p.size(), 47u);
    Decoded d = decode_payload(p);
    ASSERT_EQ(d.status, kStatusOk);
    // The number of slots is worked out from the record length, so the length must be passed on
    // together with the record.
    EXPECT_EQ(measured_navigation_slots(d.record_length), 18u);
    EXPECT_EQ(dump(p),
              "2,-2430000,-4700000,3550000,-1.500,1.000,0.000,4,1.4,2,2050,26745199,18,"
              "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18\r\n");
    // The 12-slot form still prints 12.
    EXPECT_EQ(measured_navigation_slots(decode_payload(PayloadBuilder(2).zeros(40)).record_length), 12u);
    // Here n includes the MID, which is why n - 1 zeros are added. 42 and 46 lie between the two
    // accepted sizes, 41 and 47, and 48 lies just above them.
    for (size_t n : {42, 46, 48})
        EXPECT_EQ(decode_payload(PayloadBuilder(2).zeros(n - 1)).status,
                  n < 41 ? kStatusTooShort : kStatusBytesLeftOver);
}

TEST(WideForms, Mid4WithEighteenChannels) {
    PayloadBuilder p(4);
    p.i16(2050).u32(26745199).u8(18);
    // Each channel takes 5 + 10 = 15 bytes, so 18 channels and the 8 bytes before them make 278.
    for (uint32_t c = 1; c <= 18; ++c) p.u8(c).u8(30).u8(90).u16(0xBF).repeat_u8(40 + c, 10);
    ASSERT_EQ(p.size(), 278u);
    Decoded d = decode_payload(p);
    ASSERT_EQ(d.status, kStatusOk);
    EXPECT_EQ(tracker_data_channels(d.record_length), 18u);
    std::string expected = "4,2050,26745199,18";
    for (uint32_t c = 1; c <= 18; ++c) {
        // The two bytes use different scales and are chosen to meet at 45: 30 is multiplied by 1.5
        // and 90 is halved. 0xBF prints in decimal as 191.
        append_values(expected, {c, 45, 45, 191});
        for (int i = 0; i < 10; ++i) append_values(expected, {40 + c});
    }
    EXPECT_EQ(dump(p), expected + "\r\n");
    // 189 is one more than 8 + 12 x 15 = 188, and the other two sizes sit on either side of 278.
    for (size_t n : {189, 277, 279})
        EXPECT_EQ(decode_payload(PayloadBuilder(4).zeros(n - 1)).status, kStatusBytesLeftOver);
}
