// The spread of a receiver's positions in local east/north/up metres about its first
// fix: exact running mean and standard deviation, and a grid histogram of fixed size
// for the 95 % horizontal radius (its cells double in size when a position falls
// outside, so the grid always holds every fix).
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kSpreadGrid = 64;         // cells along east and north
inline constexpr double kSpreadInitialCell = 0.25;  // m
inline constexpr uint32_t kSpreadRadiusBins = 2 * kSpreadGrid;

struct LocalPosition {
    double east;  // m
    double north;
    double up;
};

struct PositionSpread {
    uint32_t has_origin;
    double origin[3];  // ECEF, m
    double sin_lat, cos_lat, sin_lon, cos_lon;
    double origin_lat;  // degrees
    double origin_lon;
    double origin_height;  // m over the ellipsoid
    uint64_t count;
    double mean[3];  // east, north, up; Welford's running form
    double m2[3];
    double cell;                              // m per grid cell
    uint32_t grid[kSpreadGrid][kSpreadGrid];  // [north][east]
};

// Takes one fix; the first sets the origin. Returns its local position.
LocalPosition spread_add(PositionSpread* spread, const double ecef[3]);
double spread_std(const PositionSpread& spread, uint32_t axis);
// Radius about the mean east/north holding 95 % of the fixes, rounded up to the grid's
// cell size (the resolution); 0 without fixes.
double spread_radius95(const PositionSpread& spread);

}  // namespace skytrawl
