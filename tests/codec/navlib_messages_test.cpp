/*
 * Checks messages MID 27 and 29 to 31, whose records print as comma-separated decimal numbers.
 * Doubles can arrive in two byte orders: the helpers build a payload in either one, and the
 * options word kAlternate tells the decoder to expect the second. Builder flag and options must
 * agree, and then both orders give the same line. MID 30 and 31 are also tried with the two
 * mismatched, to show that the order matters.
 */
#include <gtest/gtest.h>

#include "codec/catalogue_cases.h"
#include "codec/records_navlib.h"

using namespace skytrawl;

namespace {

// Passed as the options argument of dump_payloads or decode_payload; it affects doubles, while
// singles and integers read the same with or without it.
constexpr uint32_t kAlternate = 0xA0000000u;

Bytes sv_state(bool alternate) {
    PayloadBuilder p(30);
    p.u8(7).f64(345600.5, alternate);
    for (double v : {1.0, -2.5e6, 26560000.0, 100.0, -0.5, 3000.25, 1e-3}) p.f64(v, alternate);
    // After the MID, the id byte and eight doubles, these start at offset 66, so the flag sits at
    // 70 and the next two singles at 71 and 75, as in the record's reserved_71 and reserved_75.
    p.f32(2.0f).u8(1).f32(0.5f).f32(-1.0f).f32(4.25f);
    return p;
}

// The small integers count up in sending order, with many 16-bit ones negative, so a swapped field
// or a lost sign changes the line. Only the five doubles follow `alternate`.
Bytes navlib_init(bool alternate) {
    return PayloadBuilder(31)
        .u8(1)
        .u8(2)
        .u8(3)
        .f32(-12.5f)
        .u8(4)
        .i16(-5)
        .i16(6)
        .i16(-7)
        .u8(8)
        .u8(9)
        .i16(-10)
        .i16(11)
        .i16(-12)
        .u8(13)
        .i16(14)
        .i16(-15)
        .i16(16)
        .u8(17)
        .i16(-18)
        .u8(19)
        .i16(20)
        .u8(21)
        .i16(-22)
        .f64(-2.7e6, alternate)
        .f64(4.3e6, alternate)
        .f64(3.8e6, alternate)
        .u8(23)
        .f64(345600.0, alternate)
        .i16(1721)
        .u8(24)
        .f64(94000.0, alternate)
        .u8(25);
}

}  // namespace

TEST(NavLibMessages, LengthRules) {
    expect_length_rule(PayloadBuilder(27).zeros(51), sizeof(DgpsStatusRecord));
    expect_length_rule(PayloadBuilder(29).zeros(25), sizeof(NavLibDgpsRecord));
    expect_length_rule(PayloadBuilder(30).zeros(82), sizeof(NavLibSvStateRecord));
    expect_length_rule(PayloadBuilder(31).zeros(83), sizeof(NavLibInitRecord));
}

TEST(NavLibMessages, Mid27PrintsCorrectionsSigned) {
    PayloadBuilder p(27);
    p.u8(1);
    for (int i = 1; i <= 12; ++i) p.u8(i);
    p.u8(13).u8(14);
    // Sent as an unsigned 0xFFFF but read as a signed correction, hence the -1 in the line.
    p.u8(21).u16(0xFFFF);
    for (int i = 2; i <= 12; ++i) p.u8(20 + i).i16(i * 10);
    EXPECT_EQ(
        dump_payloads({p}),
        "27,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,21,-1,22,20,23,30,24,40,25,50,26,60,27,70,28,80,29,90,30,100,"
        "31,110,32,120\r\n");
}

TEST(NavLibMessages, Mid29IsTheSameInBothOrders) {
    Bytes p =
        PayloadBuilder(29).i16(5).i16(-3).u8(2).f32(1.5f).f32(-0.25f).f32(10.0f).f32(0.125f).f32(1024.0f);
    const char* expected =
        "29,5,-3,2,1.5000000000e+00,-2.5000000000e-01,1.0000000000e+01,1.2500000000e-01,1.0240000000e+03\r\n";
    EXPECT_EQ(dump_payloads({p}), expected);
    EXPECT_EQ(dump_payloads({p}, kAlternate), expected);
}

TEST(NavLibMessages, Mid30InBothByteOrders) {
    // The first double prints with eleven decimals, the other doubles and the singles with ten.
    const char* expected =
        "30,7,3.45600500000e+05,1.0000000000e+00,-2.5000000000e+06,2.6560000000e+07,1.0000000000e+02,"
        "-5.0000000000e-01,3.0002500000e+03,1.0000000000e-03,2.0000000000e+00,1,5.0000000000e-01,"
        "-1.0000000000e+00,4.2500000000e+00\r\n";
    EXPECT_EQ(dump_payloads({sv_state(false)}), expected);
    EXPECT_EQ(dump_payloads({sv_state(true)}, kAlternate), expected);

    // The same bytes read in the other order change every double and nothing else.
    NavLibSvStateRecord a = record_as<NavLibSvStateRecord>(decode_payload(sv_state(false), 0).record);
    NavLibSvStateRecord b =
        record_as<NavLibSvStateRecord>(decode_payload(sv_state(false), kAlternate).record);
    const double NavLibSvStateRecord::*doubles[] = {
        &NavLibSvStateRecord::gps_time,   &NavLibSvStateRecord::position_x, &NavLibSvStateRecord::position_y,
        &NavLibSvStateRecord::position_z, &NavLibSvStateRecord::velocity_x, &NavLibSvStateRecord::velocity_y,
        &NavLibSvStateRecord::velocity_z, &NavLibSvStateRecord::clock_bias};
    // No value may be zero here, since zero reads the same in both orders and would fail the
    // check.
    for (auto field : doubles) EXPECT_NE(a.*field, b.*field);
    EXPECT_EQ(a.sv_id, b.sv_id);
    EXPECT_EQ(a.clock_drift, b.clock_drift);
    EXPECT_EQ(a.ephemeris_flag, b.ephemeris_flag);
    EXPECT_EQ(a.reserved_71, b.reserved_71);
    EXPECT_EQ(a.reserved_75, b.reserved_75);
    EXPECT_EQ(a.ionospheric_delay, b.ionospheric_delay);
}

TEST(NavLibMessages, Mid31InBothByteOrders) {
    const char* expected =
        "31,1,2,3,-1.2500000000e+01,4,-5,6,-7,8,9,-10,11,-12,13,14,-15,16,17,-18,19,20,21,-22,"
        "-2.7000000000e+06,4.3000000000e+06,3.8000000000e+06,23,3.4560000000e+05,1721,24,9.4000000000e+04,"
        "25\r\n";
    EXPECT_EQ(dump_payloads({navlib_init(false)}), expected);
    EXPECT_EQ(dump_payloads({navlib_init(true)}, kAlternate), expected);
    // Without the matching options the line must differ; otherwise the two checks above would also
    // pass if the order flag did nothing on either side.
    EXPECT_NE(dump_payloads({navlib_init(false)}, kAlternate), expected);
}
