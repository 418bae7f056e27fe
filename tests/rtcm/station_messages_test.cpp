// Messages 1005, 1006, 1008 and 1033 laid out bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "rtcm/descriptors.h"
#include "rtcm/station_position.h"
#include "rtcm_bits.h"

using namespace skytrawl;

namespace {

std::string hex(const uint8_t* p, uint32_t n) {
    std::string s;
    char b[4];
    for (uint32_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

int64_t signed38(const uint8_t* p, uint32_t at) {
    const int64_t high = get_signed_bits(p, at, 6);
    return high * (int64_t{1} << 32) + get_bits(p, at + 6, 32);
}

// The standard's example of message 1005 (station 2003 at 1114104.5999, -4850729.7108,
// 3975521.4643 m) sets the single-receiver-oscillator bit to 0; we send 1, bit 72, the
// top bit of byte 9, and every other bit as in the example.
TEST(StationPosition, Message1005AsTheStandardsExampleWithOneOscillator) {
    uint8_t p[kMsg1006Bytes];
    std::memset(p, 0xA5, sizeof p);
    const StationPosition s{2003, {1114104.5999, -4850729.7108, 3975521.4643}};
    ASSERT_EQ(build_msg_1005(p, s), 19u);
    EXPECT_EQ(hex(p, 19), "3ED7D30202980EDEEFB4B4BD62AC0941986F33");
    EXPECT_EQ(p[19], 0xA5);  // nothing written beyond the message
}

TEST(StationPosition, FieldsInTheOrderOfTheTable) {
    uint8_t p[kMsg1006Bytes] = {};
    const StationPosition s{4095, {-6378137.12346, 0.00006, 13000000.0}};
    ASSERT_EQ(build_msg_1006(p, s, 6.5535), 21u);
    EXPECT_EQ(get_bits(p, 0, 12), 1006u);
    EXPECT_EQ(get_bits(p, 12, 12), 4095u);
    EXPECT_EQ(get_bits(p, 24, 6), 0u);         // ITRF year
    EXPECT_EQ(get_bits(p, 30, 4), 0b1000u);    // GPS, not GLONASS or Galileo, a physical station
    EXPECT_EQ(signed38(p, 34), -63781371235);  // rounded to 0.1 mm
    EXPECT_EQ(get_bits(p, 72, 2), 0b10u);      // single oscillator, reserved
    EXPECT_EQ(signed38(p, 74), 1);
    EXPECT_EQ(get_bits(p, 112, 2), 0u);  // quarter cycle
    EXPECT_EQ(signed38(p, 114), 130000000000);
    EXPECT_EQ(get_bits(p, 152, 16), 65535u);  // height
}

TEST(Descriptors, Messages1008And1033AsCountedTexts) {
    uint8_t p[kMsg1033MaxBytes];
    const StationDescriptors d{17, "TRM57971.00     NONE", 0, "1440", "SIRF", "GSW3.5.0", "9"};
    const uint32_t n1008 = build_msg_1008(p, d);
    ASSERT_EQ(n1008, 3u + 1 + 20 + 1 + 1 + 4);
    EXPECT_EQ(get_bits(p, 0, 12), 1008u);
    EXPECT_EQ(get_bits(p, 12, 12), 17u);
    EXPECT_EQ(p[3], 20);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 4), 20), "TRM57971.00     NONE");
    EXPECT_EQ(p[24], 0);  // setup ID
    EXPECT_EQ(p[25], 4);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 26), 4), "1440");

    const uint32_t n1033 = build_msg_1033(p, d);
    ASSERT_EQ(n1033, n1008 + 1 + 4 + 1 + 8 + 1 + 1);
    EXPECT_EQ(get_bits(p, 0, 12), 1033u);
    EXPECT_EQ(hex(p + n1008, n1033 - n1008),
              "04"
              "53495246"
              "08"
              "475357332E352E30"
              "01"
              "39");
}

TEST(Descriptors, EmptyAndOverlongTexts) {
    uint8_t p[kMsg1033MaxBytes];
    const std::string long_text(40, 'x');
    const StationDescriptors d{0, nullptr, 3, "", long_text.c_str(), nullptr, nullptr};
    ASSERT_EQ(build_msg_1033(p, d), 3u + 1 + 1 + 1 + 1 + 31 + 1 + 1);
    EXPECT_EQ(hex(p, 6), "409000000300");  // no antenna descriptor, setup ID 3, no serial
    EXPECT_EQ(p[6], 31);                   // cut to the standard's 31 characters
    EXPECT_EQ(p[38], 0);
    EXPECT_EQ(p[39], 0);
}

}  // namespace
