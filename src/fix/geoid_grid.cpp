#include "fix/geoid_grid.h"

#include <cmath>

namespace skytrawl {

double geoid_separation(double latitude, double longitude) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) return 0;
    if (latitude < -90) latitude = -90;
    if (latitude > 90) latitude = 90;
    const double y = (latitude + 90) / kGeoidStepDegrees;
    double east = std::fmod(longitude + 180, 360);
    if (east < 0) east += 360;
    const double x = east / kGeoidStepDegrees;
    int32_t row = static_cast<int32_t>(y);
    if (row > kGeoidRows - 2) row = kGeoidRows - 2;
    const int32_t column = static_cast<int32_t>(x) % kGeoidColumns;
    const int32_t next = (column + 1) % kGeoidColumns;  // the grid wraps at 180 degrees
    const double fy = y - row, fx = x - static_cast<int32_t>(x);
    const double south = kGeoidGrid[row][column] * (1 - fx) + kGeoidGrid[row][next] * fx;
    const double north = kGeoidGrid[row + 1][column] * (1 - fx) + kGeoidGrid[row + 1][next] * fx;
    return (south * (1 - fy) + north * fy) * 0.01;
}

}  // namespace skytrawl
