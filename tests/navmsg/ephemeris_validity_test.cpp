// When a broadcast ephemeris is current: half its fit interval either side of toe, the
// interval from the fit flag and the IODC, toe placed across the week's turn and the
// 10-bit week in the era of the time asked about.
#include "navmsg/ephemeris_validity.h"

#include <gtest/gtest.h>

namespace skytrawl {
namespace {

constexpr double kWeek = 604800.0;

SatelliteEphemeris ephemeris(uint16_t week, int32_t tow, int32_t toe, uint8_t fit_flag = 0,
                             uint16_t iodc = 12) {
    SatelliteEphemeris e{};
    e.has_subframe1 = e.has_subframe2 = e.has_subframe3 = 1;
    e.subframe1.tow = tow;
    e.subframe1.sf1.week = week;
    e.subframe1.sf1.iodc = iodc;
    e.subframe2.sf2.toe = toe;
    e.subframe2.sf2.fit_interval_flag = fit_flag;
    return e;
}

TEST(EphemerisValidity, FitIntervalsFromTheFlagAndTheIodc) {
    const struct {
        uint8_t flag;
        uint16_t iodc;
        double hours;
    } cases[] = {{0, 245, 4},   {1, 12, 6},   {1, 240, 8},  {1, 250, 14}, {1, 496, 14}, {1, 500, 26},
                 {1, 1022, 26}, {1, 505, 50}, {1, 511, 74}, {1, 754, 74}, {1, 760, 98}, {1, 764, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(ephemeris_fit_seconds(ephemeris(252, 0, 0, c.flag, c.iodc)), c.hours * 3600) << c.iodc;
}

TEST(EphemerisValidity, CurrentWithinHalfItsFitOfToe) {
    // Week 2300 (252 in 10 bits), sent at 388836, toe 396000.
    const double toe = 2300 * kWeek + 396000;
    const SatelliteEphemeris e = ephemeris(252, 388836, 396000);
    const struct {
        double time;
        bool current;
    } cases[] = {{toe, true},         {toe - 7200, true},   {toe + 7200, true},        {toe - 7201, false},
                 {toe + 7201, false}, {toe - kWeek, false}, {toe + 1024 * kWeek, true}};
    for (const auto& c : cases) EXPECT_EQ(ephemeris_current_at(e, c.time), c.current) << c.time - toe;
    // Set flag, IODC 245: 8 hours.
    EXPECT_TRUE(ephemeris_current_at(ephemeris(252, 388836, 396000, 1, 245), toe + 14400));
    // Incomplete: never current.
    SatelliteEphemeris partial = e;
    partial.has_subframe3 = 0;
    EXPECT_FALSE(ephemeris_current_at(partial, toe));
}

TEST(EphemerisValidity, ToeAcrossTheWeeksTurn) {
    // Sent in the last hour of week 2300 with toe 7200 of week 2301, and the reverse.
    EXPECT_TRUE(ephemeris_current_at(ephemeris(252, 603000, 7200), 2301 * kWeek + 3600));
    EXPECT_FALSE(ephemeris_current_at(ephemeris(252, 603000, 7200), 2300 * kWeek + 3600));
    EXPECT_TRUE(ephemeris_current_at(ephemeris(253, 600, 597600), 2300 * kWeek + 600000));
}

TEST(EphemerisValidity, KeepsTheCurrentAndTheIncomplete) {
    EphemerisStore store{};
    store.iono_utc_valid = 1;
    store.satellites[0] = ephemeris(252, 388836, 396000);  // current
    store.satellites[1] = ephemeris(252, 370836, 378000);  // expired
    store.satellites[2] = ephemeris(252, 370836, 378000);
    store.satellites[2].has_subframe3 = 0;  // still being gathered
    keep_current_ephemerides(&store, 2300 * kWeek + 396000);
    EXPECT_TRUE(ephemeris_is_complete(&store.satellites[0]));
    EXPECT_EQ(store.satellites[1].has_subframe1 + store.satellites[1].has_subframe2, 0);
    EXPECT_EQ(store.satellites[2].has_subframe1, 1);
    EXPECT_EQ(store.iono_utc_valid, 1);
}

}  // namespace
}  // namespace skytrawl
