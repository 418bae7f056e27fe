// The WGS-84 ellipsoid, the datum of every position a SiRF receiver gives.
#pragma once

namespace skytrawl {

inline constexpr double kWgs84SemiMajor = 6378137.0;  // m
inline constexpr double kWgs84Flattening = 1 / 298.257223563;
inline constexpr double kWgs84Eccentricity2 = kWgs84Flattening * (2 - kWgs84Flattening);

inline constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;

}  // namespace skytrawl
