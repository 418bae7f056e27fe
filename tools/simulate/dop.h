// Dilution of precision of a set of line-of-sight directions.
#pragma once

#include "simulate/geodesy.h"

namespace sim {

// Horizontal DOP from unit vectors in east/north/up; 99 when fewer than four
// satellites or a degenerate geometry.
double horizontal_dop(const Vec3* directions, int count);

}  // namespace sim
