// Earth-centred Earth-fixed positions and velocities and WGS-84 geodetic values.
#pragma once

namespace skytrawl {

struct GeodeticPosition {
    double latitude;   // degrees
    double longitude;  // degrees
    double height;     // metres above the ellipsoid
};

GeodeticPosition geodetic_from_ecef(double x, double y, double z);

// The ECEF position (m) of a latitude and longitude in degrees and a height above the
// ellipsoid.
void ecef_from_geodetic(const GeodeticPosition& at, double ecef[3]);

struct GroundVelocity {
    double speed;   // m/s over ground
    double course;  // degrees from north, 0 to below 360
    double climb;   // m/s up
};

// The ECEF velocity resolved at a geodetic position.
GroundVelocity ground_velocity(const GeodeticPosition& at, double vx, double vy, double vz);

}  // namespace skytrawl
