// Geoid heights above the WGS-84 ellipsoid from a coarse built-in grid of the EGM96
// model (5 degrees; tools/geoid/make_geoid_grid.py says how it was made).
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr int32_t kGeoidStepDegrees = 5;
inline constexpr int32_t kGeoidRows = 180 / kGeoidStepDegrees + 1;  // 90 S to 90 N
inline constexpr int32_t kGeoidColumns = 360 / kGeoidStepDegrees;   // 180 W eastward

extern const int16_t kGeoidGrid[kGeoidRows][kGeoidColumns];  // centimetres

// Metres of the geoid above the ellipsoid at a latitude and longitude in degrees,
// interpolated bilinearly between the four grid points around it.
double geoid_separation(double latitude, double longitude);

}  // namespace skytrawl
