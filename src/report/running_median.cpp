#include "report/running_median.h"

#include <algorithm>
#include <cmath>

namespace skytrawl {

namespace {

constexpr uint32_t kMarkers = 5;
// How far each marker's wanted rank moves per value: the 0, 25, 50, 75 and 100 % points.
constexpr double kWantedStep[kMarkers] = {0.0, 0.25, 0.5, 0.75, 1.0};

// The marker's new height on the parabola through it and its neighbours.
double parabolic(const RunningMedian& m, uint32_t i, double d) {
    const double* q = m.heights;
    const double* n = m.positions;
    return q[i] + d / (n[i + 1] - n[i - 1]) *
                      ((n[i] - n[i - 1] + d) * (q[i + 1] - q[i]) / (n[i + 1] - n[i]) +
                       (n[i + 1] - n[i] - d) * (q[i] - q[i - 1]) / (n[i] - n[i - 1]));
}

// At most five values in order, by insertion (std::sort of so few draws a false
// array-bounds warning from GCC 12 under the sanitizers).
void sort_few(double* values, uint32_t count) {
    for (uint32_t i = 1; i < count; ++i) {
        for (uint32_t j = i; j > 0 && values[j] < values[j - 1]; --j) std::swap(values[j], values[j - 1]);
    }
}

double linear(const RunningMedian& m, uint32_t i, int32_t d) {
    const uint32_t j = d > 0 ? i + 1 : i - 1;
    return m.heights[i] + d * (m.heights[j] - m.heights[i]) / (m.positions[j] - m.positions[i]);
}

void start_markers(RunningMedian* m) {
    sort_few(m->heights, kMarkers);
    for (uint32_t i = 0; i < kMarkers; ++i) {
        m->positions[i] = i + 1;
        m->wanted[i] = 1 + 4 * kWantedStep[i];
    }
}

}  // namespace

void median_add(RunningMedian* m, double value) {
    if (!std::isfinite(value)) return;
    if (m->count < kMarkers) {
        m->heights[m->count++] = value;
        if (m->count == kMarkers) start_markers(m);
        return;
    }
    ++m->count;
    double* q = m->heights;
    double* n = m->positions;
    // The markers k and k + 1 around the value; the outer ones move out to it.
    uint32_t k = 0;
    if (value < q[0]) {
        q[0] = value;
    } else if (value >= q[4]) {
        q[4] = value;
        k = 3;
    } else {
        k = value < q[2] ? (value < q[1] ? 0 : 1) : (value < q[3] ? 2 : 3);
    }
    for (uint32_t i = k + 1; i < kMarkers; ++i) n[i] += 1;
    // The first marker's wanted rank stays 1.
    for (uint32_t i = 1; i < kMarkers; ++i) m->wanted[i] += kWantedStep[i];
    for (uint32_t i = 1; i + 1 < kMarkers; ++i) {
        const double off = m->wanted[i] - n[i];
        int32_t d = 0;
        if (off >= 1 && n[i + 1] - n[i] > 1) d = 1;
        if (off <= -1 && n[i - 1] - n[i] < -1) d = -1;
        if (d == 0) continue;
        const double moved = parabolic(*m, i, d);
        q[i] = q[i - 1] < moved && moved < q[i + 1] ? moved : linear(*m, i, d);
        n[i] += d;
    }
}

double median_value(const RunningMedian& m) {
    if (m.count >= kMarkers) return m.heights[2];
    if (m.count == 0) return 0.0;
    double seen[kMarkers];
    std::copy(m.heights, m.heights + m.count, seen);
    sort_few(seen, static_cast<uint32_t>(m.count));
    const uint64_t half = m.count / 2;
    return m.count % 2 == 1 ? seen[half] : (seen[half - 1] + seen[half]) / 2;
}

}  // namespace skytrawl
