#include "qc/expected_sky.h"

#include <cmath>
#include <limits>

#include "navmsg/broadcast_orbit.h"

namespace skytrawl {

namespace {

constexpr double kSemiMajor = 6378137.0;  // WGS-84
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kEccentricity2 = kFlattening * (2.0 - kFlattening);
constexpr double kWeek = 604800.0;
// A receiver on the ground or in the air; farther is a damaged fix.
constexpr double kLeastRadius = 6.0e6, kGreatestRadius = 6.9e6;
constexpr double kPositionMoved = 100.0;  // m: the grids start again

double seconds_of_week(double time) {
    return time - std::floor(time / kWeek) * kWeek;
}

double elevation_of(const ExpectedSky& sky, const double satellite[3]) {
    double d[3], length = 0.0, along_up = 0.0;
    for (int i = 0; i < 3; ++i) {
        d[i] = satellite[i] - sky.station[i];
        length += d[i] * d[i];
        along_up += d[i] * sky.up[i];
    }
    return along_up / std::sqrt(length);
}

double elevation_at(const ExpectedSky& sky, const SatelliteEphemeris& entry, double time) {
    double position[3];
    broadcast_position(entry, seconds_of_week(time), position);
    return elevation_of(sky, position);
}

}  // namespace

void sky_take_ecef(ExpectedSky* sky, double x, double y, double z) {
    const double radius = std::sqrt(x * x + y * y + z * z);
    if (!(radius >= kLeastRadius && radius <= kGreatestRadius)) return;
    ++sky->positions_taken;
    if (sky->has_position) {
        const double dx = x - sky->station[0], dy = y - sky->station[1], dz = z - sky->station[2];
        if (dx * dx + dy * dy + dz * dz < kPositionMoved * kPositionMoved) return;
    }
    sky->station[0] = x;
    sky->station[1] = y;
    sky->station[2] = z;
    // The normal at the geodetic latitude, whose tangent a few fixed-point steps find;
    // the normal is all that is needed.
    const double p = std::sqrt(x * x + y * y);
    if (p < 1.0) return;  // at a pole the longitude is undefined; no receiver stands there
    double tangent = z / (p * (1.0 - kEccentricity2)), sine = 0.0, cosine = 1.0;
    for (int i = 0; i < 6; ++i) {
        cosine = 1.0 / std::sqrt(1.0 + tangent * tangent);
        sine = tangent * cosine;
        const double n = kSemiMajor / std::sqrt(1.0 - kEccentricity2 * sine * sine);
        tangent = (z + kEccentricity2 * n * sine) / p;
    }
    cosine = 1.0 / std::sqrt(1.0 + tangent * tangent);
    sine = tangent * cosine;
    sky->up[0] = cosine * x / p;
    sky->up[1] = cosine * y / p;
    sky->up[2] = sine;
    sky->has_position = true;
    for (ElevationGrid& g : sky->grid) g.valid = false;
}

double sky_elevation_sine(ExpectedSky* sky, const EphemerisStore& store, uint32_t prn, double time) {
    constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
    if (prn == 0 || prn > kMaxPrn) return kUnknown;
    // Within the grid's step: the ephemeris and the position were judged when it was made.
    ElevationGrid& g = sky->grid[prn - 1];
    if (g.valid && time >= g.t0 && time <= g.t1)
        return g.e0 + (g.e1 - g.e0) * (time - g.t0) / kSkyStepSeconds;
    const SatelliteEphemeris* entry = ephemeris_store_lookup(&store, prn);
    const bool usable = sky->has_position && entry != nullptr && ephemeris_is_complete(entry) &&
                        entry->subframe1.sf1.health == 0 && std::isfinite(time) && time >= 0.0 &&
                        std::fabs(seconds_from_reference(*entry, seconds_of_week(time))) <= kEphemerisReach;
    if (!usable) {
        g.valid = false;
        return kUnknown;
    }
    if (!g.valid || time < g.t0 || time > g.t1 + kSkyStepSeconds) {
        g.t0 = std::floor(time / kSkyStepSeconds) * kSkyStepSeconds;
        g.e0 = elevation_at(*sky, *entry, g.t0);
        g.t1 = g.t0 + kSkyStepSeconds;
        g.e1 = elevation_at(*sky, *entry, g.t1);
        g.valid = true;
    } else if (time > g.t1) {
        g.t0 = g.t1;
        g.e0 = g.e1;
        g.t1 = g.t0 + kSkyStepSeconds;
        g.e1 = elevation_at(*sky, *entry, g.t1);
    }
    return g.e0 + (g.e1 - g.e0) * (time - g.t0) / kSkyStepSeconds;
}

}  // namespace skytrawl
