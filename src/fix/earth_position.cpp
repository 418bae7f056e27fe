#include "fix/earth_position.h"

#include <cmath>

#include "fix/wgs84.h"

namespace skytrawl {

namespace {

constexpr double kSemiMajor = kWgs84SemiMajor;
constexpr double kEccentricity2 = kWgs84Eccentricity2;
constexpr double kDegrees = kDegreesPerRadian;

}  // namespace

// Iterated on the latitude; a handful of steps reach far below a millimetre. A step that
// gives back the latitude it started from has reached the fixed point: every further
// step would repeat it bit for bit, so the loop ends there with the same result.
GeodeticPosition geodetic_from_ecef(double x, double y, double z) {
    const double p = std::hypot(x, y);
    GeodeticPosition g{0, std::atan2(y, x) * kDegrees, 0};
    if (p == 0 && z == 0) {
        g.height = -kSemiMajor;
        return g;
    }
    double latitude = std::atan2(z, p * (1 - kEccentricity2));
    double height = 0;
    for (int i = 0; i < 8; ++i) {
        const double s = std::sin(latitude);
        const double n = kSemiMajor / std::sqrt(1 - kEccentricity2 * s * s);
        const double c = std::cos(latitude);
        height = std::fabs(c) > 1e-12 ? p / c - n : std::fabs(z) - n * (1 - kEccentricity2);
        const double next = std::atan2(z, p * (1 - kEccentricity2 * n / (n + height)));
        if (next == latitude) break;
        latitude = next;
    }
    g.latitude = latitude * kDegrees;
    g.height = height;
    return g;
}

void ecef_from_geodetic(const GeodeticPosition& at, double ecef[3]) {
    const double lat = at.latitude / kDegrees, lon = at.longitude / kDegrees;
    const double n = kSemiMajor / std::sqrt(1.0 - kEccentricity2 * std::sin(lat) * std::sin(lat));
    ecef[0] = (n + at.height) * std::cos(lat) * std::cos(lon);
    ecef[1] = (n + at.height) * std::cos(lat) * std::sin(lon);
    ecef[2] = (n * (1.0 - kEccentricity2) + at.height) * std::sin(lat);
}

GroundVelocity ground_velocity(const GeodeticPosition& at, double vx, double vy, double vz) {
    const double lat = at.latitude / kDegrees, lon = at.longitude / kDegrees;
    const double east = -std::sin(lon) * vx + std::cos(lon) * vy;
    const double north =
        -std::sin(lat) * std::cos(lon) * vx - std::sin(lat) * std::sin(lon) * vy + std::cos(lat) * vz;
    const double up =
        std::cos(lat) * std::cos(lon) * vx + std::cos(lat) * std::sin(lon) * vy + std::sin(lat) * vz;
    GroundVelocity v{std::hypot(east, north), std::atan2(east, north) * kDegrees, up};
    if (v.course < 0) v.course += 360;
    if (v.course >= 360) v.course -= 360;
    return v;
}

}  // namespace skytrawl
