// The spread of a receiver's positions in local east/north/up metres: exact running mean
// and standard deviation, a running median of each axis (the centre the page measures
// from, which one far fix such as a cold start's does not move), and a grid histogram
// of fixed size for the 95 % horizontal radius about that median (its cells double in
// size when a position falls outside, so the grid always holds every fix). The local
// axes and the grid are anchored at the first fix.
#pragma once
#include <cstdint>

#include "fix/earth_position.h"
#include "report/running_median.h"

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
    RunningMedian median[3];                  // east, north, up
    double cell;                              // m per grid cell
    uint32_t grid[kSpreadGrid][kSpreadGrid];  // [north][east]
};

// Takes one fix; the first sets the origin. Returns its local position.
LocalPosition spread_add(PositionSpread* spread, const double ecef[3]);
double spread_std(const PositionSpread& spread, uint32_t axis);
// The median position, metres from the first fix; and as latitude, longitude and height.
LocalPosition spread_median(const PositionSpread& spread);
GeodeticPosition spread_median_position(const PositionSpread& spread);
// Radius about the median east/north holding 95 % of the fixes, rounded up to the grid's
// cell size (the resolution; a radius of one cell means under one cell); 0 without fixes.
double spread_radius95(const PositionSpread& spread);
// Whether 95 % of the fixes lie within the grid cell nearest the median: a radius under
// one cell, which the grid cannot tell more exactly.
bool spread_radius_under_cell(const PositionSpread& spread);

}  // namespace skytrawl
