// The orbit's own sine and cosine against the C library's, and a damaged ephemeris that
// gives no number instead of undefined behaviour.
#include <gtest/gtest.h>

#include <cmath>

#include "navmsg/broadcast_orbit.h"
#include "navmsg/sine_cosine.h"

using namespace skytrawl;

TEST(SineCosine, AgreesWithTheCLibraryOverTheAnglesOfOrbits) {
    double worst = 0.0;
    for (double x = -3000.0; x < 3000.0; x += 0.000731) {
        const SineCosine v = sine_cosine(x);
        worst = std::fmax(worst, std::fabs(v.sine - std::sin(x)));
        worst = std::fmax(worst, std::fabs(v.cosine - std::cos(x)));
    }
    EXPECT_LE(worst, 1e-15);
    static_assert(sine_cosine(0.0).sine == 0.0 && sine_cosine(0.0).cosine == 1.0);
    for (const double x : {1e9, -1e12, double{INFINITY}, double{NAN}}) {
        EXPECT_TRUE(std::isnan(sine_cosine(x).sine)) << x;
        EXPECT_TRUE(std::isnan(sine_cosine(x).cosine)) << x;
    }
}

TEST(BroadcastPosition, AnEphemerisWithoutAnOrbitGivesNoNumber) {
    SatelliteEphemeris entry{};  // a semi-major axis of 0: the mean motion is infinite
    double position[3] = {1, 2, 3};
    broadcast_position(entry, 345600.0, position);
    for (const double p : position) EXPECT_TRUE(std::isnan(p));
}
