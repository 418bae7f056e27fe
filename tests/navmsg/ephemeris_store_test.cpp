/*
 * Feeds encoded navigation subframes to the ephemeris store and checks what it keeps for each
 * satellite. Subframes 1, 2 and 3 build up one satellite's ephemeris and must agree on their issue
 * number before it counts as complete. Page 18 of subframe 4 instead fills ionosphere and UTC
 * values shared by the whole store. The return code tells the outcome: 1 for an ephemeris subframe
 * taken, 2 for page 18 taken, 0 for nothing taken and negative for a refusal.
 */
#include <gtest/gtest.h>

#include <memory>

#include "navmsg/ephemeris_store.h"
#include "navmsg/subframe_builder.h"

using namespace skytrawl;

namespace {

class EphemerisStoreTest : public ::testing::Test {
  protected:
    // Runs before each test, so no test sees satellites or page 18 values from another.
    void SetUp() override { ephemeris_store_init(store.get()); }

    // transmit adds valid parity, so a refusal of a record made here has another cause than
    // damaged words.
    int32_t add(uint8_t prn, const NavWords& words) {
        SubframeDataRecord record = subframe_record(prn, transmit(words));
        return ephemeris_store_add(&record, store.get());
    }
    // Dereferences the lookup, which yields null outside 1 to 32, so callers must pass a PRN in
    // that range.
    const SatelliteEphemeris& sat(uint8_t prn) { return *ephemeris_store_lookup(store.get(), prn); }
    bool complete(uint8_t prn) { return ephemeris_is_complete(&sat(prn)); }

    // Everything but the issue number keeps its default, so two orbits from here differ in nothing
    // else.
    OrbitParams orbit_of(uint32_t iode) {
        OrbitParams o;
        o.iode = iode;
        return o;
    }
    ClockParams clock_of(uint32_t iodc) {
        ClockParams c;
        c.iodc = iodc;
        return c;
    }

    std::unique_ptr<EphemerisStore> store = std::make_unique<EphemerisStore>();
};

TEST_F(EphemerisStoreTest, ThreeMatchingSubframesMakeASatelliteComplete) {
    EXPECT_EQ(add(5, subframe1_words(clock_of(17))), 1);
    EXPECT_FALSE(complete(5));
    EXPECT_EQ(add(5, subframe2_words(orbit_of(17))), 1);
    EXPECT_FALSE(complete(5));
    EXPECT_EQ(add(5, subframe3_words(orbit_of(17))), 1);
    EXPECT_TRUE(complete(5));
    EXPECT_EQ(sat(5).subframe1.sv_id, 5);
    EXPECT_EQ(sat(5).subframe2.sf2.iode, 17);
    EXPECT_FALSE(complete(6));
}

TEST_F(EphemerisStoreTest, IssueOfClockIsComparedOnItsLow8Bits) {
    // IODC has ten bits and IODE eight: 0x311 & 0xFF is 0x11, which matches the orbit subframes.
    EXPECT_EQ(add(5, subframe1_words(clock_of(0x311))), 1);
    EXPECT_EQ(add(5, subframe2_words(orbit_of(0x11))), 1);
    EXPECT_EQ(add(5, subframe3_words(orbit_of(0x11))), 1);
    EXPECT_TRUE(complete(5));
}

TEST_F(EphemerisStoreTest, RepeatsAreNotTaken) {
    ASSERT_EQ(add(5, subframe1_words(clock_of(17))), 1);
    ASSERT_EQ(add(5, subframe2_words(orbit_of(17))), 1);
    EXPECT_EQ(add(5, subframe1_words(clock_of(17))), 0);
    // Subframe 1 alone cannot start a new issue once one is held; a subframe 2 or 3 with a new
    // IODE has to clear it first.
    EXPECT_EQ(add(5, subframe1_words(clock_of(18))), 0) << "a held subframe 1 stays, whatever its IODC";
    EXPECT_EQ(sat(5).subframe1.sf1.iodc, 17);

    // Same IODE with a new toe is a repeat: the held values stay.
    OrbitParams changed = orbit_of(17);
    changed.toe_raw = 22500;
    changed.crs = 1;
    EXPECT_EQ(add(5, subframe2_words(changed)), 0);
    // The default toe_raw of 21600 is still there, not 22500: the IODE alone decides whether a
    // subframe is new.
    EXPECT_EQ(sat(5).subframe2.sf2.toe_raw, 21600);
    ASSERT_EQ(add(5, subframe3_words(orbit_of(17))), 1);
    EXPECT_EQ(add(5, subframe3_words(changed)), 0);
}

TEST_F(EphemerisStoreTest, ANewIssueClearsTheOthersUntilItIsComplete) {
    ASSERT_EQ(add(5, subframe1_words(clock_of(17))), 1);
    ASSERT_EQ(add(5, subframe2_words(orbit_of(17))), 1);
    ASSERT_EQ(add(5, subframe3_words(orbit_of(17))), 1);

    // Issue 18 arrives in subframe 3 while 17 is complete. Keeping the old subframes 1 and 2 would
    // mix two issues, so they are dropped and the satellite stays incomplete until both come
    // again.
    EXPECT_EQ(add(5, subframe3_words(orbit_of(18))), 1);
    EXPECT_FALSE(sat(5).has_subframe1);
    EXPECT_FALSE(sat(5).has_subframe2);
    EXPECT_TRUE(sat(5).has_subframe3);

    EXPECT_EQ(add(5, subframe2_words(orbit_of(18))), 1);
    EXPECT_FALSE(complete(5));
    EXPECT_EQ(add(5, subframe1_words(clock_of(18))), 1);
    EXPECT_TRUE(complete(5));

    // A subframe 1 of another issue arriving into an empty place clears the orbit.
    ASSERT_EQ(add(6, subframe2_words(orbit_of(40))), 1);
    ASSERT_EQ(add(6, subframe3_words(orbit_of(40))), 1);
    // IODC 41 disagrees with the held IODE 40, and the newcomer wins: both orbit subframes go.
    EXPECT_EQ(add(6, subframe1_words(clock_of(41))), 1);
    EXPECT_TRUE(sat(6).has_subframe1);
    EXPECT_FALSE(sat(6).has_subframe2);
    EXPECT_FALSE(sat(6).has_subframe3);
}

TEST_F(EphemerisStoreTest, PrnOutsideOneTo32IsRefusedAfterTheParityTest) {
    EXPECT_EQ(add(33, subframe1_words(ClockParams{})), -2);
    EXPECT_EQ(add(0, subframe1_words(ClockParams{})), -2);
    EXPECT_EQ(ephemeris_store_lookup(store.get(), 0), nullptr);
    EXPECT_EQ(ephemeris_store_lookup(store.get(), 33), nullptr);
    EXPECT_NE(ephemeris_store_lookup(store.get(), 32), nullptr);

    // PRN 40 would give -2 by itself; getting -1 shows that parity is tested first.
    SubframeDataRecord bad = subframe_record(40, transmit(subframe1_words(ClockParams{})));
    // Bit 0 is the last parity bit of word 10, so the data stay intact and parity alone fails.
    bad.words[9] ^= 1;
    EXPECT_EQ(ephemeris_store_add(&bad, store.get()), -1);
    EXPECT_EQ(bad.words[9] & 1, (transmit(subframe1_words(ClockParams{}))[9] & 1) ^ 1)
        << "the record's words are not rewritten";
}

TEST_F(EphemerisStoreTest, Page18IsTakenWhenItsCoefficientsChange) {
    IonoUtcParams p;
    EXPECT_EQ(add(3, page18_words(p)), 2);
    EXPECT_TRUE(store->iono_utc_valid);
    EXPECT_EQ(store->alpha[0], 12 * 0x1p-30);
    EXPECT_EQ(store->wnt, 208);
    EXPECT_EQ(store->leap_seconds, 16);
    // The same page from another satellite is a repeat, because these values are not kept per
    // satellite.
    EXPECT_EQ(add(4, page18_words(p)), 0);

    IonoUtcParams other_a0 = p;
    other_a0.a0 = 99;
    other_a0.leap_seconds = 17;
    // A new a0 or leap second count does not make the page new; only alpha and beta are compared.
    EXPECT_EQ(add(3, page18_words(other_a0)), 0);
    EXPECT_EQ(store->a0, -1 * 0x1p-30);
    EXPECT_EQ(store->leap_seconds, 16);

    IonoUtcParams other_beta = other_a0;
    other_beta.beta[3] = 5;
    // Once a beta differs the whole page is taken, so the a0 and leap seconds ignored before now
    // arrive with it.
    EXPECT_EQ(add(3, page18_words(other_beta)), 2);
    EXPECT_EQ(store->beta[3], 5 * 0x1p16);
    EXPECT_EQ(store->a0, 99 * 0x1p-30);
    EXPECT_EQ(store->leap_seconds, 17);
}

TEST_F(EphemerisStoreTest, OtherPagesAndSubframe5) {
    NavWords almanac = page18_words(IonoUtcParams{});
    almanac.page(25);
    EXPECT_EQ(add(3, almanac), 0);
    // page rewrites just the ID bits of word 3; parity is still right because add encodes the
    // words afterwards.
    almanac.page(57);
    EXPECT_EQ(add(3, almanac), -1);
    EXPECT_FALSE(store->iono_utc_valid);

    NavWords sf5;
    sf5.how(50, 5).page(24);
    EXPECT_EQ(add(3, sf5), 0);
    sf5.page(25);
    EXPECT_EQ(add(3, sf5), -1);
}

}  // namespace
