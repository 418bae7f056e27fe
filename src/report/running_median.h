// A running median in constant memory: the P-squared estimate (Jain and Chlamtac, 1985),
// five markers whose heights follow the 0, 25, 50, 75 and 100 % points of what was seen,
// moved by a parabolic step as values arrive. Exact up to five values.
#pragma once
#include <cstdint>

namespace skytrawl {

struct RunningMedian {
    uint64_t count;
    double heights[5];    // the markers' values; the first `count` values while count < 5
    double positions[5];  // their ranks, from 1
    double wanted[5];     // the ranks they should have
};

void median_add(RunningMedian* median, double value);
// The estimate; 0 before any value.
double median_value(const RunningMedian& median);

}  // namespace skytrawl
