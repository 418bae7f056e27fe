/*
 * Converts positions between Earth-fixed and geodetic coordinates and derives the direction from
 * one point to another. look_angles builds on enu_direction, which takes the origin in both forms,
 * so the two must describe the same point.
 */
#include "simulate/geodesy.h"

#include <cmath>

#include "simulate/constants.h"

namespace sim {

namespace {
constexpr double kSemiMajor = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
constexpr double kE2 = kFlattening * (2.0 - kFlattening);
}  // namespace

double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
double norm(Vec3 a) {
    return std::sqrt(dot(a, a));
}

Vec3 ecef_from_geodetic(const Geodetic& g) {
    const double s = std::sin(g.latitude), c = std::cos(g.latitude);
    const double n = kSemiMajor / std::sqrt(1.0 - kE2 * s * s);
    return {(n + g.height) * c * std::cos(g.longitude), (n + g.height) * c * std::sin(g.longitude),
            (n * (1.0 - kE2) + g.height) * s};
}

Geodetic geodetic_from_ecef(Vec3 p) {
    Geodetic g;
    const double r = std::hypot(p.x, p.y);
    g.longitude = std::atan2(p.y, p.x);
    // This first guess is exact for a point on the ellipsoid; the loop corrects it for height.
    double lat = std::atan2(p.z, r * (1.0 - kE2));
    double n = kSemiMajor;
    for (int i = 0; i < 10; ++i) {
        const double s = std::sin(lat);
        n = kSemiMajor / std::sqrt(1.0 - kE2 * s * s);
        lat = std::atan2(p.z + kE2 * n * s, r);
    }
    g.latitude = lat;
    const double c = std::cos(lat);
    // Near the poles r and the cosine both approach zero, so the height comes from z and the polar
    // radius instead.
    g.height = std::fabs(c) > 1e-9 ? r / c - n : std::fabs(p.z) - n * (1.0 - kE2);
    return g;
}

Vec3 enu_direction(const Geodetic& from, Vec3 from_ecef, Vec3 to) {
    const Vec3 d = to - from_ecef;
    const double len = norm(d);
    const double sl = std::sin(from.latitude), cl = std::cos(from.latitude);
    const double so = std::sin(from.longitude), co = std::cos(from.longitude);
    const Vec3 enu{-so * d.x + co * d.y, -sl * co * d.x - sl * so * d.y + cl * d.z,
                   cl * co * d.x + cl * so * d.y + sl * d.z};
    // The two points must differ, or the length is zero.
    return (1.0 / len) * enu;
}

LookAngles look_angles(const Geodetic& from, Vec3 from_ecef, Vec3 to) {
    const Vec3 u = enu_direction(from, from_ecef, to);
    LookAngles a;
    a.elevation = std::asin(u.z);
    // East comes first so that the angle runs clockwise from north: due east gives pi/2, and due
    // west gives -pi/2, which becomes 3 pi/2.
    a.azimuth = std::atan2(u.x, u.y);
    if (a.azimuth < 0) a.azimuth += 2.0 * kPi;
    return a;
}

}  // namespace sim
