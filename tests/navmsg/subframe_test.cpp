/*
 * Packs known raw values into navigation words, runs them through interpret_subframe and compares
 * the resulting record field by field. A scaled field is mostly checked twice, as the raw integer
 * that comes back and as its physical value. Many inputs set the top bit or sit at the end of
 * their range, so a wrong width, mask or sign extension shows up as a mismatch. The later tests
 * turn to the return value, 1 for a recognised subframe and page and 0 otherwise, and to what the
 * record holds in each case.
 */
#include <gtest/gtest.h>

#include "navmsg/subframe.h"
#include "navmsg/subframe_builder.h"

using namespace skytrawl;

namespace {

// Among the expected values, m0 alone is multiplied by this; delta_n and the angles of subframe 3
// are compared with just their power-of-two scale.
constexpr double kPi = 3.141592653589793;

// The record starts zeroed, so a field the interpreter leaves alone reads as 0. EXPECT rather than
// ASSERT lets the record be returned even when the result is not the expected one.
SubframeRecord interpret(const NavWords& words, int32_t expected_result = 1) {
    SubframeRecord record{};
    EXPECT_EQ(interpret_subframe(&record, 7, words.w), expected_result);
    return record;
}

TEST(InterpretSubframe, HeadComesFromTheHandoverWordAndWord3) {
    NavWords words;
    // The count has bit 17 set and gives 109517 * 6 = 657102, more than the 604800 seconds of a
    // week, so tow is a plain product with no range check or wrap.
    words.how(0x1ABCD, 4).page(52);
    SubframeRecord r = interpret(words);
    EXPECT_EQ(r.subframe_id, 4);
    EXPECT_EQ(r.page_id, 52);
    EXPECT_EQ(r.sv_id, 7);
    EXPECT_EQ(r.tow, 0x1ABCD * 6);
}

TEST(InterpretSubframe, Subframe1EveryField) {
    ClockParams c;
    c.week = 0x2A5;
    c.l2_code = 2;
    c.ura_index = 9;
    c.health = 0x2B;
    // The ten bits of iodc travel in two words, the upper two (binary 10) apart from the lower
    // eight (0xC3), so both parts must be joined in the right order.
    c.iodc = 0x2C3;
    c.l2p_flag = 1;
    c.tgd = -100;
    c.toc_raw = 0xFEDC;
    c.af2 = -3;
    c.af1 = -20000;
    c.af0 = 0x3ABCDE;
    SubframeRecord r = interpret(subframe1_words(c));
    const Subframe1Fields& f = r.sf1;
    EXPECT_EQ(r.subframe_id, 1);
    EXPECT_EQ(f.week, 0x2A5);
    EXPECT_EQ(f.l2_code, 2);
    EXPECT_EQ(f.ura_index, 9);
    EXPECT_EQ(f.health, 0x2B);
    EXPECT_EQ(f.iodc, 0x2C3);
    EXPECT_EQ(f.l2p_flag, 1);
    EXPECT_EQ(f.tgd_raw, -100);
    // Exact comparison of doubles works here because scaling a small integer by a power of two
    // changes just the exponent and rounds nothing.
    EXPECT_EQ(f.tgd, -100 * 0x1p-31);
    EXPECT_EQ(f.toc_raw, 0xFEDC);
    EXPECT_EQ(f.toc, 0xFEDC * 16);
    EXPECT_EQ(f.af2_raw, -3);
    EXPECT_EQ(f.af2, -3 * 0x1p-55);
    EXPECT_EQ(f.af1_raw, -20000);
    EXPECT_EQ(f.af1, -20000 * 0x1p-43);
    // 0x3ABCDE is 3849438, and less 4194304 that is -344866.
    EXPECT_EQ(f.af0_raw, 0x3ABCDE - 0x400000);  // bit 22 set: negative
    EXPECT_EQ(f.af0, (0x3ABCDE - 0x400000) * 0x1p-31);
}

TEST(InterpretSubframe, Subframe2EveryField) {
    OrbitParams o;
    o.iode = 0xC5;
    o.crs = -32768;
    o.delta_n = 0x7FFF;
    o.m0 = -0x12345678;
    o.cuc = -2;
    // The top bit is set in e, sqrt_a and toe_raw, which are unsigned: sign extension would turn
    // them negative. For toe the result must be 32769 * 16 = 524304.
    o.e = 0x89ABCDEF;
    o.cus = 0x1234;
    o.sqrt_a = 0xFEDCBA98;
    o.toe_raw = 0x8001;
    o.fit = 1;
    SubframeRecord r = interpret(subframe2_words(o));
    const Subframe2Fields& f = r.sf2;
    EXPECT_EQ(f.iode, 0xC5);
    EXPECT_EQ(f.crs_raw, -32768);
    EXPECT_EQ(f.crs, -32768 * 0x1p-5);
    EXPECT_EQ(f.delta_n_raw, 0x7FFF);
    EXPECT_EQ(f.delta_n, 0x7FFF * 0x1p-43);
    EXPECT_EQ(f.m0_raw, -0x12345678);
    EXPECT_EQ(f.m0, -0x12345678 * 0x1p-31 * kPi);
    EXPECT_EQ(f.cuc_raw, -2);
    EXPECT_EQ(f.cuc, -2 * 0x1p-29);
    EXPECT_EQ(f.e_raw, 0x89ABCDEFu);
    EXPECT_EQ(f.e, 0x89ABCDEFu * 0x1p-33);
    EXPECT_EQ(f.cus_raw, 0x1234);
    EXPECT_EQ(f.cus, 0x1234 * 0x1p-29);
    EXPECT_EQ(f.sqrt_a_raw, 0xFEDCBA98u);
    EXPECT_EQ(f.sqrt_a, 0xFEDCBA98u * 0x1p-19);
    EXPECT_EQ(f.toe_raw, 0x8001);
    EXPECT_EQ(f.toe, 0x8001 * 16);
    EXPECT_EQ(f.fit_interval_flag, 1);
}

TEST(InterpretSubframe, Subframe3EveryField) {
    OrbitParams o;
    o.cic = -0x1234;
    o.omega0 = 0x7EDCBA98;
    o.cis = 0x4321;
    o.i0 = -0x2FEDCBA9;
    o.crc = -6000;
    o.omega = -0x40302010;
    o.omega_dot = 0x7ABCDE;
    o.iode = 0x3A;
    // The largest positive value of 14 bits, 8191. It shares word 10 with iode, so a shift that is
    // off by one would disturb both.
    o.idot = 0x1FFF;
    SubframeRecord r = interpret(subframe3_words(o));
    const Subframe3Fields& f = r.sf3;
    EXPECT_EQ(f.cic_raw, -0x1234);
    EXPECT_EQ(f.cic, -0x1234 * 0x1p-29);
    EXPECT_EQ(f.omega0_raw, 0x7EDCBA98);
    EXPECT_EQ(f.omega0, 0x7EDCBA98 * 0x1p-31);
    EXPECT_EQ(f.cis_raw, 0x4321);
    EXPECT_EQ(f.cis, 0x4321 * 0x1p-29);
    EXPECT_EQ(f.i0_raw, -0x2FEDCBA9);
    EXPECT_EQ(f.i0, -0x2FEDCBA9 * 0x1p-31);
    EXPECT_EQ(f.crc_raw, -6000);
    EXPECT_EQ(f.crc, -6000 * 0x1p-5);
    EXPECT_EQ(f.omega_raw, -0x40302010);
    EXPECT_EQ(f.omega, -0x40302010 * 0x1p-31);
    EXPECT_EQ(f.omega_dot_raw, 0x7ABCDE);
    EXPECT_EQ(f.omega_dot, 0x7ABCDE * 0x1p-43);
    EXPECT_EQ(f.iode, 0x3A);
    EXPECT_EQ(f.idot_raw, 0x1FFF);
    EXPECT_EQ(f.idot, 0x1FFF * 0x1p-43);
}

// The four alpha and four beta terms do not share one scale: the exponents run -30, -27, -24, -24
// and 11, 14, 16, 16. A loop with a single factor would fail here.
TEST(InterpretSubframe, Page18EveryField) {
    IonoUtcParams p;
    p.alpha[0] = 12;
    p.alpha[1] = -128;
    p.alpha[2] = 127;
    p.alpha[3] = -1;
    p.beta[0] = 88;
    p.beta[1] = -7;
    p.beta[2] = 64;
    p.beta[3] = -128;
    p.a1 = -0x123456;
    p.a0 = -0x12345678;
    p.tot = 0xF1;
    p.wnt = 0xE2;
    p.leap_seconds = -3;
    SubframeRecord r = interpret(page18_words(p));
    const Page18Fields& f = r.page18;
    EXPECT_EQ(r.page_id, kPage18Id);
    EXPECT_EQ(f.alpha[0], 12 * 0x1p-30);
    EXPECT_EQ(f.alpha[1], -128 * 0x1p-27);
    EXPECT_EQ(f.alpha[2], 127 * 0x1p-24);
    EXPECT_EQ(f.alpha[3], -1 * 0x1p-24);
    EXPECT_EQ(f.beta[0], 88 * 0x1p11);
    EXPECT_EQ(f.beta[1], -7 * 0x1p14);
    EXPECT_EQ(f.beta[2], 64 * 0x1p16);
    EXPECT_EQ(f.beta[3], -128 * 0x1p16);
    EXPECT_EQ(f.a1, -0x123456 * 0x1p-50);
    EXPECT_EQ(f.a0, -0x12345678 * 0x1p-30);
    EXPECT_EQ(f.tot, 0xF1 * 4096.0);
    EXPECT_EQ(f.wnt, 0xE2);
    EXPECT_EQ(f.leap_seconds, -3);
}

TEST(InterpretSubframe, ExtremeFieldValues) {
    ClockParams c;
    c.af0 = 0x200000;  // only the sign bit of the 22
    c.week = 0x3FF;
    SubframeRecord r1 = interpret(subframe1_words(c));
    EXPECT_EQ(r1.sf1.af0_raw, -2097152);
    // -2097152 is -2^21, and times 2^-31 that is -2^-10.
    EXPECT_EQ(r1.sf1.af0, -0.0009765625);
    EXPECT_EQ(r1.sf1.week, 1023);

    OrbitParams o;
    // The raw value is -2^31, which scales to exactly -1 before the factor pi.
    o.m0 = INT32_MIN;
    o.e = 0xFFFFFFFF;
    o.toe_raw = 0xFFFF;
    SubframeRecord r2 = interpret(subframe2_words(o));
    EXPECT_EQ(r2.sf2.m0, -kPi);
    EXPECT_EQ(r2.sf2.e, 4294967295.0 * 0x1p-33);
    // Guards against single precision, where 4294967295 rounds up to 2^32 and e would become
    // exactly 0.5.
    EXPECT_LT(r2.sf2.e, 0.5);
    EXPECT_EQ(r2.sf2.toe, 1048560);

    o.idot = 0x2000;  // only bit 9 of word 10
    o.iode = 0;
    SubframeRecord r3 = interpret(subframe3_words(o));
    EXPECT_EQ(r3.sf3.idot_raw, -8192);
    EXPECT_EQ(r3.sf3.idot, -8192 * 0x1p-43);
    EXPECT_EQ(r3.sf3.iode, 0);
}

TEST(InterpretSubframe, RecognisedPagesOfSubframes4And5) {
    struct PageCase {
        uint32_t subframe_id, page_id;
        int32_t result;
    };
    // Pairs sit on both sides of the limits: subframe 4 takes 25 and 32 but not 24 or 33, subframe
    // 5 takes 1 and 24 but not 25. The same page number can therefore count in one subframe and
    // not in the other.
    const PageCase cases[] = {
        {4, 0, 1},  {4, 25, 1}, {4, 32, 1}, {4, 52, 1}, {4, 55, 1}, {4, 56, 1}, {4, 63, 1}, {4, 1, 0},
        {4, 24, 0}, {4, 33, 0}, {4, 51, 0}, {4, 53, 0}, {4, 54, 0}, {4, 57, 0}, {4, 62, 0}, {5, 0, 1},
        {5, 1, 1},  {5, 24, 1}, {5, 51, 1}, {5, 25, 0}, {5, 50, 0}, {5, 56, 0}, {5, 63, 0},
    };
    for (const PageCase& c : cases) {
        NavWords words;
        words.how(10, c.subframe_id).page(c.page_id);
        SubframeRecord record{};
        EXPECT_EQ(interpret_subframe(&record, 7, words.w), c.result)
            << "subframe " << c.subframe_id << " page " << c.page_id;
    }
}

TEST(InterpretSubframe, AlmanacPageLeavesTheVariantAlone) {
    NavWords words = page18_words(IonoUtcParams{});
    words.page(25);
    SubframeRecord record{};
    // A marker that decoding the words as page 18 would overwrite. A result of 1 thus means that
    // the page is recognised, not that a variant of the record was filled.
    record.page18.a0 = 42.0;
    EXPECT_EQ(interpret_subframe(&record, 7, words.w), 1);
    EXPECT_EQ(record.page18.a0, 42.0);
}

TEST(InterpretSubframe, UnknownSubframeNumbersStillFillTheHead) {
    // The values of the three-bit subframe number outside 1 to 5. The result is 0, yet the head
    // can still be read.
    for (uint32_t id : {0u, 6u, 7u}) {
        NavWords words;
        words.how(1234, id);
        SubframeRecord r = interpret(words, 0);
        EXPECT_EQ(r.subframe_id, id);
        EXPECT_EQ(r.tow, 1234 * 6);
        EXPECT_EQ(r.sv_id, 7);
    }
}

}  // namespace
