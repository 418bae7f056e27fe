// Subframes written by the simulator decode back, through the project's own parity
// check and subframe interpretation, to the parameters that went in.
#include <gtest/gtest.h>

#include <cmath>

#include "navmsg/parity.h"
#include "navmsg/subframe.h"
#include "simulate/constellation.h"
#include "simulate/nav_message.h"
#include "simulate/subframe_words.h"

using namespace skytrawl;

namespace {

using sim::BroadcastEphemeris;

// An ephemeris with every field near the end of its range, negative where signed, so
// that sign extension and field boundaries are exercised.
BroadcastEphemeris extreme_ephemeris() {
    BroadcastEphemeris e;
    e.prn = 17;
    e.week = 2300;
    // Ten bits, of which the low eight, 0xA5, equal the IODE below, as they do in a consistent
    // issue.
    e.iodc = 0x2A5;
    e.l2_code = 2;
    e.l2p_flag = 1;
    e.ura_index = 9;
    // Sets the first and last of the six health bits, so a field read one bit off would show.
    e.health = 0x21;
    e.tgd_raw = -7;
    e.toc_raw = 0xFFFF;
    e.af2_raw = -3;
    e.af1_raw = -32768;
    // The lowest value of a signed 22-bit field, -2^21.
    e.af0_raw = -2097152;
    e.iode = 0xA5;
    e.crs_raw = -32768;
    e.delta_n_raw = 12345;
    e.m0_raw = INT32_MIN;
    e.cuc_raw = -1;
    e.e_raw = 0xFFFFFFFFu;
    e.cus_raw = 32767;
    e.sqrt_a_raw = 0xA10D2F3Bu;
    e.toe_raw = 0x8001;
    e.fit_interval_flag = 1;
    e.cic_raw = -12;
    e.omega0_raw = -123456789;
    e.cis_raw = 4321;
    e.i0_raw = 660000000;
    e.crc_raw = 9000;
    e.omega_raw = 2147483647;
    // The lowest value of a signed 24-bit field, -2^23. The 14-bit idot below likewise takes its
    // lowest, -2^13.
    e.omega_dot_raw = -8388608;
    e.idot_raw = -8192;
    return e;
}

// The status goes out through result and the record is returned in either case, so callers can
// also look at what was filled in for a refused page.
SubframeRecord decode(const sim::SubframeWords& words, uint8_t prn, int32_t* result) {
    uint32_t copy[10];
    std::copy(words.begin(), words.end(), copy);
    SubframeRecord r{};
    *result = interpret_subframe_raw(&r, prn, copy);
    return r;
}

// Words whose transmitted form IS-GPS-200's parity rules fix by hand.
TEST(SubframeEncoding, WordsWithKnownParity) {
    // d29 and d30 are the last two bits of the previous word and end up in bits 31 and 30 of the
    // result. The 24 data bits follow, and the six parity bits are lowest: 0x29 is 101001, which
    // sets D25, D27 and D30.
    struct Case {
        uint32_t data, d29, d30, word;
    } cases[] = {
        {0x000000, 0, 0, 0x00000000},  // all zero
        {0x000000, 1, 0, 0x80000029},  // D29* alone flips D25, D27, D30
        {0xFFFFFF, 0, 1, 0x40000015},  // D30* inverts the data bits on the air
        {0xFFFFFF, 1, 1, 0xC000003C},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sim::transmit_word(c.data, c.d29, c.d30), c.word) << std::hex << c.word;
}

TEST(SubframeEncoding, WordsTwoAndTenEndInZeroAndTheNextWordsAreNotInverted) {
    const sim::SubframeWords w =
        sim::transmit_subframe(sim::ephemeris_subframe(extreme_ephemeris(), 2, 5), false);
    EXPECT_EQ(w[1] & 3u, 0u);
    EXPECT_EQ(w[9] & 3u, 0u);
    // Bits 31 and 30 repeat the end of word 2. With a zero there, the data bits of word 3 go out
    // as they are.
    EXPECT_EQ(w[2] >> 30, 0u);  // word 3 follows the handover word's 00
    EXPECT_EQ((w[0] >> 22) & 0xFF, 0x8Bu);
    const sim::SubframeWords inv =
        sim::transmit_subframe(sim::ephemeris_subframe(extreme_ephemeris(), 2, 5), true);
    // 0x74 is 0x8B with all eight bits flipped, which is how a receiver can tell the polarity.
    EXPECT_EQ((inv[0] >> 22) & 0xFF, 0x74u);
}

// The parameter chooses the polarity. Both runs expect identical values, so interpretation has to
// undo the inversion.
class EphemerisRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(EphemerisRoundTrip, SubframesOneToThreeDecodeToTheBroadcastIntegers) {
    const bool inverted = GetParam();
    const BroadcastEphemeris e = extreme_ephemeris();
    const uint32_t tow_count = 100799;  // the last count of the week
    int32_t ok[3];
    const SubframeRecord s1 =
        decode(sim::transmit_subframe(sim::ephemeris_subframe(e, 1, tow_count), inverted), e.prn, &ok[0]);
    const SubframeRecord s2 =
        decode(sim::transmit_subframe(sim::ephemeris_subframe(e, 2, tow_count), inverted), e.prn, &ok[1]);
    const SubframeRecord s3 =
        decode(sim::transmit_subframe(sim::ephemeris_subframe(e, 3, tow_count), inverted), e.prn, &ok[2]);
    // Fatal checks, since comparing fields says nothing about a subframe that was refused.
    ASSERT_EQ(ok[0], 1);
    ASSERT_EQ(ok[1], 1);
    ASSERT_EQ(ok[2], 1);

    EXPECT_EQ(s1.subframe_id, 1);
    // The count is in units of six seconds: 100799 * 6 = 604794, the largest time a subframe can
    // carry.
    EXPECT_EQ(s1.tow, static_cast<int32_t>(tow_count * 6));
    EXPECT_EQ(s1.sv_id, 17);
    // Only the low ten bits of the week are sent, so 2300 arrives as 252.
    EXPECT_EQ(s1.sf1.week, 2300 % 1024);
    EXPECT_EQ(s1.sf1.iodc, e.iodc);
    EXPECT_EQ(s1.sf1.l2_code, e.l2_code);
    EXPECT_EQ(s1.sf1.l2p_flag, e.l2p_flag);
    EXPECT_EQ(s1.sf1.ura_index, e.ura_index);
    EXPECT_EQ(s1.sf1.health, e.health);
    EXPECT_EQ(s1.sf1.tgd_raw, e.tgd_raw);
    EXPECT_EQ(s1.sf1.toc_raw, e.toc_raw);
    EXPECT_EQ(s1.sf1.af2_raw, e.af2_raw);
    EXPECT_EQ(s1.sf1.af1_raw, e.af1_raw);
    EXPECT_EQ(s1.sf1.af0_raw, e.af0_raw);

    EXPECT_EQ(s2.subframe_id, 2);
    EXPECT_EQ(s2.sf2.iode, e.iode);
    EXPECT_EQ(s2.sf2.crs_raw, e.crs_raw);
    EXPECT_EQ(s2.sf2.delta_n_raw, e.delta_n_raw);
    EXPECT_EQ(s2.sf2.m0_raw, e.m0_raw);
    EXPECT_EQ(s2.sf2.cuc_raw, e.cuc_raw);
    EXPECT_EQ(s2.sf2.e_raw, e.e_raw);
    EXPECT_EQ(s2.sf2.cus_raw, e.cus_raw);
    EXPECT_EQ(s2.sf2.sqrt_a_raw, e.sqrt_a_raw);
    EXPECT_EQ(s2.sf2.toe_raw, e.toe_raw);
    EXPECT_EQ(s2.sf2.fit_interval_flag, e.fit_interval_flag);

    EXPECT_EQ(s3.subframe_id, 3);
    // The issue number is sent in subframe 3 as well as subframe 2, which lets a receiver see that
    // the two belong together.
    EXPECT_EQ(s3.sf3.iode, e.iode);
    EXPECT_EQ(s3.sf3.cic_raw, e.cic_raw);
    EXPECT_EQ(s3.sf3.omega0_raw, e.omega0_raw);
    EXPECT_EQ(s3.sf3.cis_raw, e.cis_raw);
    EXPECT_EQ(s3.sf3.i0_raw, e.i0_raw);
    EXPECT_EQ(s3.sf3.crc_raw, e.crc_raw);
    EXPECT_EQ(s3.sf3.omega_raw, e.omega_raw);
    EXPECT_EQ(s3.sf3.omega_dot_raw, e.omega_dot_raw);
    EXPECT_EQ(s3.sf3.idot_raw, e.idot_raw);
}

INSTANTIATE_TEST_SUITE_P(Polarity, EphemerisRoundTrip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inverted" : "Upright"; });

TEST(SubframeEncoding, PageEighteenCarriesIonosphereAndUtc) {
    sim::IonoParameters iono;  // the default broadcast set
    sim::SystemMessage msg;
    // An exact power of two that the broadcast scale can represent, so the decoded value can later
    // be compared without a tolerance.
    const double a0 = std::ldexp(-1.0, -30);
    msg.utc = sim::make_utc_iono(iono, a0, -3.552713678801e-15, 405504, 1744, 16);
    int32_t ok = 0;
    const SubframeRecord r =
        decode(sim::transmit_subframe(sim::system_subframe(msg, 4, 18, 1234), false), 5, &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(r.subframe_id, 4);
    // The decoder reports the SV id sent in the page, which is 56 for page 18 of subframe 4.
    EXPECT_EQ(r.page_id, 56);
    // The coefficients as they stand after rounding to broadcast steps. The decoded values must
    // match these closely, but the original inputs only within the loose limits below.
    const sim::IonoParameters back = sim::iono_from_broadcast(msg.utc);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(r.page18.alpha[i], back.alpha[i]);
        EXPECT_DOUBLE_EQ(r.page18.beta[i], back.beta[i]);
        EXPECT_NEAR(r.page18.alpha[i], iono.alpha[i], 1e-12);
        EXPECT_NEAR(r.page18.beta[i], iono.beta[i], 1e3);
    }
    EXPECT_EQ(r.page18.a0, a0);
    // The literal is -2^-48 rounded to 13 digits, so it needs a tiny tolerance where a0 does not.
    EXPECT_NEAR(r.page18.a1, -3.552713678801e-15, 1e-27);
    EXPECT_EQ(r.page18.tot, 405504.0);
    // Eight bits of the week number are sent: 1744 becomes 208.
    EXPECT_EQ(r.page18.wnt, 1744 & 0xFF);
    EXPECT_EQ(r.page18.leap_seconds, 16);
}

// Every page of subframes 4 and 5 of a full 25-frame cycle passes the parity test, and
// the project recognises exactly the pages it is meant to.
TEST(SubframeEncoding, AllPagesOfTheCyclePassParityWithTheirSvIds) {
    sim::SystemMessage msg;
    sim::AlmanacEntry almanac{};
    // All satellites share one zeroed entry, because the test looks at page ids and not at orbits.
    // PRN 30 is left out to obtain a dummy page.
    for (int prn = 1; prn <= 32; ++prn)
        if (prn != 30) msg.almanac[prn] = &almanac;
    for (int page = 1; page <= 25; ++page) {
        for (int subframe = 4; subframe <= 5; ++subframe) {
            // Even pages are sent inverted, so the cycle covers both polarities.
            const sim::SubframeWords words =
                sim::transmit_subframe(sim::system_subframe(msg, subframe, page, 77), page % 2 == 0);
            int32_t ok = 0;
            const SubframeRecord r = decode(words, 3, &ok);
            // In subframe 5 the id is the page number for pages 1 to 24, which carry one almanac
            // each. Subframe 4 has no such rule and takes its ids from the simulator's table.
            uint32_t expected_id =
                subframe == 5 ? static_cast<uint32_t>(page) : sim::subframe4_page_sv_id(page);
            if (subframe == 5 && page == 25) expected_id = 51;
            if (expected_id == 30) expected_id = 0;  // PRN 30 has no almanac: dummy page
            // Parity is checked before interpretation: a recognised page proves it passed.
            const bool recognised = subframe == 5 || expected_id == 0 ||
                                    (expected_id >= 25 && expected_id <= 32) || expected_id == 52 ||
                                    expected_id == 55 || expected_id == 56 || expected_id == 63;
            SCOPED_TRACE(testing::Message() << "subframe " << subframe << " page " << page);
            // A page that is not recognised gives 0, yet its ids are still expected to be filled
            // in by the two checks that follow.
            EXPECT_EQ(ok, recognised ? 1 : 0);
            EXPECT_EQ(r.page_id, expected_id);
            EXPECT_EQ(r.subframe_id, subframe);
        }
    }
}

}  // namespace
