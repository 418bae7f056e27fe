// WGS 84 coordinates: Earth-centred Earth-fixed, geodetic, and local look angles.
#pragma once

namespace sim {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

inline Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 operator+(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 operator*(double s, Vec3 a) {
    return {s * a.x, s * a.y, s * a.z};
}
double norm(Vec3 a);
double dot(Vec3 a, Vec3 b);

struct Geodetic {
    double latitude = 0;   // rad
    double longitude = 0;  // rad
    double height = 0;     // m above the ellipsoid
};

Vec3 ecef_from_geodetic(const Geodetic& g);
Geodetic geodetic_from_ecef(Vec3 p);

// Unit vector from `from` towards `to` in the local east/north/up frame at `from`.
Vec3 enu_direction(const Geodetic& from, Vec3 from_ecef, Vec3 to);

struct LookAngles {
    double azimuth = 0;    // rad, 0 to 2 pi, clockwise from north
    double elevation = 0;  // rad
};
LookAngles look_angles(const Geodetic& from, Vec3 from_ecef, Vec3 to);

}  // namespace sim
