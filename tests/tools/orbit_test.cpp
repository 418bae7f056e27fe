// Satellite positions and clocks of the simulator against values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "simulate/constants.h"
#include "simulate/constellation.h"
#include "simulate/orbit.h"

namespace {

// PRN 1 of a 2005 broadcast file, as a RINEX 2 navigation record.
const char kNavFile[] =
    "     2.10           N: GPS NAV DATA                         RINEX VERSION / TYPE\n"
    "    1.1180D-08  1.4900D-08 -5.9600D-08 -5.9600D-08          ION ALPHA\n"
    "    8.8060D+04  1.6380D+04 -1.9660D+05 -1.3110D+05          ION BETA\n"
    "   -2.793967723850D-09-5.329070518200D-15    61440     1061 DELTA-UTC: A0,A1,T,W\n"
    "    13                                                      LEAP SECONDS\n"
    "                                                            END OF HEADER\n"
    " 1 05  4  2  2  0  0.0 3.966595977540D-04 1.705302565820D-12 0.000000000000D+00\n"
    "    1.400000000000D+02-5.218750000000D+01 4.026596389650D-09 2.871534990340D+00\n"
    "   -2.676621079440D-06 5.957618006510D-03 4.174187779430D-06 5.153636478420D+03\n"
    "    5.256000000000D+05 1.061707735060D-07-2.493184817740D+00-9.313225746150D-08\n"
    "    9.833919144490D-01 3.093750000000D+02-1.650496813270D+00-7.889971342930D-09\n"
    "   -8.571785642400D-12 1.000000000000D+00 1.316000000000D+03 0.000000000000D+00\n"
    "    1.000000000000D+00 0.000000000000D+00-3.259629011150D-09 3.960000000000D+02\n"
    "    5.195760000000D+05\n";

// Writes the record to a temporary file, because the reader takes a path, and returns the
// constellation read from it.
sim::Constellation read_fixture() {
    char path[] = "/tmp/simulate_nav_XXXXXX";
    // mkstemp fills in the X characters in place, so path has to be a writable array; it then
    // holds the name to read and remove.
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    FILE* f = fdopen(fd, "w");
    std::fputs(kNavFile, f);
    // Closing flushes the text to the file, which must happen before the reader opens it by name.
    std::fclose(f);
    sim::Constellation c;
    std::string error;
    EXPECT_TRUE(sim::read_rinex_nav(path, &c, &error)) << error;
    std::remove(path);
    return c;
}

TEST(Orbit, BroadcastEphemerisFromRinexGivesTheHandCheckedPositionAndClock) {
    const sim::Constellation c = read_fixture();
    // Issues are indexed by PRN. The test stops here if the record was not read, since the next
    // line takes its first element.
    ASSERT_EQ(c.issues[1].size(), 1u);
    const sim::BroadcastEphemeris& e = c.issues[1][0];
    EXPECT_EQ(e.week, 1316);
    // The raw times count steps of 16 seconds: 525600 is stored as 32850.
    EXPECT_EQ(e.toe_raw * 16, 525600);
    EXPECT_EQ(e.toc_raw * 16, 525600);
    EXPECT_EQ(e.iode, 140);
    // The low eight bits of IODC repeat IODE: 396 - 256 = 140.
    EXPECT_EQ(e.iodc, 396);
    EXPECT_EQ(e.ura_index, 0);
    EXPECT_EQ(c.leap_seconds, 13);
    EXPECT_EQ(c.utc_week, 1061);
    // The broadcast started with the frame in which the file's receiver first saw it.
    EXPECT_EQ(e.broadcast_from.week, 1316);
    // The record's transmission time is 519576, and rounding down to a whole 30-second frame gives
    // 17319 * 30 = 519570.
    EXPECT_EQ(e.broadcast_from.sow, 519570.0);

    // Worked out independently from the record's values with the IS-GPS-200 user
    // algorithm (Kepler's equation, harmonic corrections, Earth rotation to toe).
    struct Case {
        // Seconds of the week, Earth-fixed metres and clock seconds. The cases lie at toe, 1800 s
        // after it and 3600 s before it, so both signs of the elapsed time are covered.
        double sow, x, y, z, clock;
    } cases[] = {
        {525600.0, -8791578.4939, -14103783.4776, 20912590.5585, 3.966592389408776e-04},
        {527400.0, -3945883.9874, -14402251.1374, 22155146.9929, 3.966658251239667e-04},
        {522000.0, -16846460.0989, -14861422.3992, 14376708.1985, 3.966470195687252e-04},
    };
    const sim::EphemerisValues v = sim::ephemeris_values(e);
    for (const Case& k : cases) {
        const sim::SatelliteState s = sim::satellite_state(e, v, sim::GpsTime{1316, k.sow});
        EXPECT_NEAR(s.position.x, k.x, 2e-3) << k.sow;
        EXPECT_NEAR(s.position.y, k.y, 2e-3) << k.sow;
        EXPECT_NEAR(s.position.z, k.z, 2e-3) << k.sow;
        // The clock is more than the polynomial. At 525600, which is also toc, that gives af0
        // alone, 3.966595977540e-4; the relativistic term of about -3.618e-9 s and the subtracted
        // TGD of -3.260e-9 s lower it by about 3.59e-10 s to the expected value.
        EXPECT_NEAR(s.clock, k.clock, 1e-15) << k.sow;
    }
}

// A circular orbit in the equator plane without corrections: the satellite sits at
// longitude omega + M0 + n tk + Omega0 - earth_rate (tk + toe) at the orbit's radius.
TEST(Orbit, CircularEquatorialOrbitFollowsTheClosedForm) {
    // The closed form holds only if the fields not set here are zero: without eccentricity the
    // mean anomaly is the true one, and without inclination the angles in the orbit and along the
    // equator simply add up.
    sim::BroadcastEphemeris e;
    e.week = 2000;
    e.toe_raw = 7200 / 16;
    // The scale is 2^-19, and 5153.5 * 2^19 = 2701918208 is a whole number, so the cast loses
    // nothing. It is above the int32_t range but fits in uint32_t.
    e.sqrt_a_raw = static_cast<uint32_t>(5153.5 * (1 << 19));
    // Angles are in units of 2^-31 semicircles, so 2^29 is 1/4 or pi/4, and the next two are -pi/8
    // and pi/2.
    e.m0_raw = 1 << 29;  // a quarter semicircle
    e.omega_raw = -(1 << 28);
    e.omega0_raw = 1 << 30;  // half a semicircle
    const sim::EphemerisValues v = sim::ephemeris_values(e);
    const double a = 5153.5 * 5153.5;
    const double n = std::sqrt(sim::kEarthGm / (a * a * a));
    for (double tk : {-3600.0, 0.0, 1234.5, 7000.0}) {
        const sim::SatelliteState s = sim::satellite_state(e, v, sim::GpsTime{2000, 7200.0 + tk});
        // The Earth's rotation counts from the start of the week, hence tk + 7200, while the
        // satellite's motion counts from toe. At tk = 0 the sum is 5 pi / 8 less 7200 s of
        // rotation.
        const double lon =
            sim::kPi / 4 - sim::kPi / 8 + n * tk + sim::kPi / 2 - sim::kEarthRotationRate * (tk + 7200.0);
        EXPECT_NEAR(s.position.x, a * std::cos(lon), 1e-6) << tk;
        EXPECT_NEAR(s.position.y, a * std::sin(lon), 1e-6) << tk;
        EXPECT_NEAR(s.position.z, 0.0, 1e-6) << tk;
    }
}

// Compares each issue with its successor at the moment the successor takes over, where a jump
// would show up as a step in the simulated measurements.
TEST(Orbit, BuiltInConstellationHasRealisticOrbitsAndSeamlessIssues) {
    const sim::GpsTime from{2300, 345600.0};
    // Six hours with a new issue every two hours gives hand-overs to compare.
    const sim::Constellation c = sim::builtin_constellation(from, sim::add_seconds(from, 6 * 3600.0));
    int satellites = 0;
    for (int prn = 1; prn <= sim::kMaxSatellites; ++prn) {
        const auto& issues = c.issues[prn];
        if (issues.empty()) continue;
        ++satellites;
        // Written as k + 1 < size() so that a satellite with a single issue has no pair and is
        // skipped.
        for (size_t k = 0; k + 1 < issues.size(); ++k) {
            const sim::BroadcastEphemeris& old_issue = issues[k];
            const sim::BroadcastEphemeris& new_issue = issues[k + 1];
            EXPECT_NE(old_issue.iode, new_issue.iode);
            EXPECT_EQ(seconds_between(new_issue.broadcast_from, old_issue.broadcast_from), 7200.0);
            // At the hand-over both issues place the satellite at the same point.
            const sim::GpsTime t = new_issue.broadcast_from;
            const sim::SatelliteState a =
                sim::satellite_state(old_issue, sim::ephemeris_values(old_issue), t);
            const sim::SatelliteState b =
                sim::satellite_state(new_issue, sim::ephemeris_values(new_issue), t);
            EXPECT_LT(sim::norm(a.position - b.position), 0.2) << "PRN " << prn;
            // One nanosecond of clock is about 0.3 m of range, a limit similar to the one on
            // position.
            EXPECT_NEAR(a.clock, b.clock, 1e-9);
            const double radius = sim::norm(a.position);
            EXPECT_GT(radius, 26.0e6);
            EXPECT_LT(radius, 27.1e6);
        }
    }
    // PRNs with an empty issue list were skipped, so this counts the satellites that broadcast in
    // the span.
    EXPECT_EQ(satellites, 31);
}

}  // namespace
