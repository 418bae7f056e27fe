// Which satellites stand above the mask: their broadcast orbits from the log's own
// ephemerides seen from the receiver's position in the log's own fixes. Elevations are
// computed every kSkyStepSeconds and interpolated between, so that a day's log costs a
// few thousand orbits per satellite, not one per epoch.
#pragma once
#include <cstdint>

#include "navmsg/ephemeris_store.h"

namespace skytrawl {

inline constexpr double kSkyStepSeconds = 30.0;
inline constexpr double kEphemerisReach = 6 * 3600.0;  // s from the reference time an ephemeris is used

struct ElevationGrid {
    bool valid;
    double t0, t1;  // s, GPS time
    double e0, e1;  // sines of the elevation at t0 and t1
};

struct ExpectedSky {
    bool has_position;
    double station[3];  // m, ECEF
    double up[3];       // the ellipsoid's normal there
    uint64_t positions_taken;
    ElevationGrid grid[kMaxPrn];
};

// The receiver's position (ECEF, m) from a fix; one far from the Earth's surface is left.
void sky_take_ecef(ExpectedSky* sky, double x, double y, double z);

// The sine of the elevation of GPS PRN `prn` at GPS time `time` (weeks x 604800 +
// seconds), or NaN without a position or a complete, healthy ephemeris within reach.
// Sines throughout: they compare with the mask's as the angles do, without an arc sine.
double sky_elevation_sine(ExpectedSky* sky, const EphemerisStore& store, uint32_t prn, double time);

}  // namespace skytrawl
