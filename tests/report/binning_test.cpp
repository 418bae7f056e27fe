// The report's constant-memory summaries: time bins that double as the span grows, and
// the position spread (running mean and deviation, the 95 % radius grid).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fix/earth_position.h"
#include "report/position_spread.h"
#include "report/time_bins.h"

using namespace skytrawl;

namespace {

TEST(TimeBins, DoublingKeepsEveryValueInTheBinOfItsTime) {
    TimeAxis axis{};
    BinStats bins[kTimeBins] = {};
    const double start = 2300 * 604800.0 + 1000;
    for (int t = 0; t < 1000; ++t) {
        // Widening must come before bin_index, since a time past the last bin has no bin yet. The
        // axis and the bins change together: doubling the width without merging the pairs would
        // leave old values under the wrong times. Here it happens at t = 120, 240, 480 and 960,
        // taking the width from 1 s to 16 s.
        for (uint32_t n = doublings_needed(axis, start + t); n > 0; --n) {
            double_width(&axis);
            merge_pairs(bins, merge_stats);
        }
        bin_add(&bins[bin_index(&axis, start + t)], t);
    }
    // 120 bins of 8 s hold 960 s; 1000 s need 16 s bins.
    EXPECT_EQ(axis.width, 16.0);
    EXPECT_EQ(axis.used, 63u);  // 1000 / 16, rounded up
    uint64_t total = 0;
    for (uint32_t b = 0; b < kTimeBins; ++b) {
        total += bins[b].count;
        // Bins 0 to 61 are full. Bin 3, for example, holds 48 to 63, with mean 55.5.
        if (b < 62) {
            EXPECT_EQ(bins[b].count, 16u) << b;
            EXPECT_EQ(bins[b].min, 16.0f * b) << b;
            EXPECT_EQ(bins[b].max, 16.0f * b + 15) << b;
            EXPECT_DOUBLE_EQ(bin_mean(bins[b]), 16.0 * b + 7.5) << b;
        }
    }
    EXPECT_EQ(total, 1000u);
    EXPECT_EQ(bins[62].count, 8u);  // 992 to 999
}

TEST(TimeBins, TimeBeforeTheStartCountsIntoTheFirstBin) {
    TimeAxis axis{};
    // The first call on a zeroed axis sets its start, so this line has to run before the others.
    EXPECT_EQ(bin_index(&axis, 5000.0), 0u);
    EXPECT_EQ(bin_index(&axis, 4990.0), 0u);
    EXPECT_EQ(doublings_needed(axis, 5000.0 + 119.5), 0u);
    // The end of the span is exclusive: 120 bins of 1 s reach up to, but not including, 120 s
    // after the start.
    EXPECT_EQ(doublings_needed(axis, 5000.0 + 120.0), 1u);
    // Nine doublings would cover 61440 s, ten cover 122880 s. The earlier query for one doubling
    // has not widened the axis.
    EXPECT_EQ(doublings_needed(axis, 5000.0 + 86400.0), 10u);  // 120 x 1024 s > 1 day
}

struct Offsets {
    double north, east;
};

// Positions around 50 N 10 E, metres north and east as small angle offsets.
std::vector<Offsets> scatter(uint32_t count, double scale) {
    std::vector<Offsets> out;
    // A fixed seed gives the same cloud on every run.
    uint32_t state = 12345;
    // Yields values from -0.5 to 0.5 out of 16 middle bits of the state, whose unsigned arithmetic
    // wraps. Adding two of them favours the centre, and with a scale of 3 each offset stays within
    // 3 m.
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFF) / 65535.0 - 0.5;
    };
    for (uint32_t i = 0; i < count; ++i)
        out.push_back({scale * (next() + next()), scale * (next() + next())});
    return out;
}

void expect_spread_matches_two_pass(double scale, double far_east) {
    PositionSpread* spread = new PositionSpread{};
    std::vector<LocalPosition> seen;
    std::vector<Offsets> points = scatter(2000, scale);
    if (far_east != 0) points.push_back({0, far_east});
    for (const Offsets& p : points) {
        const double lat = 50.0 + p.north / 111200.0, lon = 10.0 + p.east / 71700.0;
        double ecef[3];
        ecef_from_geodetic({lat, lon, 300.0}, ecef);
        seen.push_back(spread_add(spread, ecef));
    }
    ASSERT_EQ(spread->count, points.size());
    // The first fix is the origin.
    EXPECT_NEAR(seen[0].east, 0, 1e-6);
    EXPECT_NEAR(seen[0].north, 0, 1e-6);
    double mean[2] = {0, 0};
    for (const LocalPosition& l : seen) mean[0] += l.east, mean[1] += l.north;
    mean[0] /= seen.size(), mean[1] /= seen.size();
    double sq[2] = {0, 0};
    for (const LocalPosition& l : seen)
        sq[0] += (l.east - mean[0]) * (l.east - mean[0]), sq[1] += (l.north - mean[1]) * (l.north - mean[1]);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(spread->mean[i], mean[i], 1e-9 * (1 + std::fabs(mean[i])));
        EXPECT_NEAR(spread_std(*spread, i), std::sqrt(sq[i] / (seen.size() - 1)),
                    1e-9 * (1 + std::sqrt(sq[i])));
    }
    uint64_t held = 0;
    for (const auto& row : spread->grid)
        for (uint32_t cell : row) held += cell;
    EXPECT_EQ(held, points.size());

    // The median of each axis, and the 95 % radius about it.
    double median[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<double> axis;
        for (const LocalPosition& l : seen) axis.push_back(i == 0 ? l.east : l.north);
        std::sort(axis.begin(), axis.end());
        median[i] = (axis[(axis.size() - 1) / 2] + axis[axis.size() / 2]) / 2;
    }
    const LocalPosition estimate = spread_median(*spread);
    EXPECT_NEAR(estimate.east, median[0], 0.05 * scale);
    EXPECT_NEAR(estimate.north, median[1], 0.05 * scale);
    std::vector<double> distances;
    for (const LocalPosition& l : seen)
        distances.push_back(std::hypot(l.east - median[0], l.north - median[1]));
    std::sort(distances.begin(), distances.end());
    const double exact = distances[static_cast<size_t>(std::ceil(0.95 * distances.size())) - 1];
    const double radius = spread_radius95(*spread);
    // A cell's fixes are placed at its centre: within one cell diagonal of the truth.
    EXPECT_NEAR(radius, exact, spread->cell * 1.5) << "cell " << spread->cell;
    delete spread;
}

TEST(PositionSpread, MeanDeviationAndRadiusOfAMetreScaleCloud) {
    expect_spread_matches_two_pass(3.0, 0);
}

TEST(PositionSpread, AFarFixCoarsensTheGridButKeepsEveryFix) {
    // One fix in 2001 at 5000 m moves the mean about 2.5 m east but hardly shifts the 95 % rank.
    expect_spread_matches_two_pass(3.0, 5000.0);
}

TEST(RunningMedian, ExactUpToFiveValuesThenCloseToTheTruth) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    for (const Case& c : {Case{{}, 0.0}, Case{{7}, 7}, Case{{3, -1}, 1}, Case{{5, 1, 9}, 5},
                          Case{{4, 8, 1, 2}, 3}, Case{{10, -3, 7, 7, 2}, 7}}) {
        RunningMedian m{};
        for (double v : c.values) median_add(&m, v);
        EXPECT_EQ(median_value(m), c.median) << c.values.size() << " values";
    }
    // Skewed values and a far one first, as a cold start gives: within 2 % of the spread.
    std::vector<double> values{5000};
    uint32_t state = 99;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        const double u = ((state >> 8) & 0xFFFF) / 65536.0;
        values.push_back(u * u * 10.0);
    }
    RunningMedian m{};
    for (double v : values) median_add(&m, v);
    median_add(&m, NAN);  // not a value: left out
    std::sort(values.begin(), values.end());
    EXPECT_NEAR(median_value(m), values[values.size() / 2], 0.2);
}

TEST(PositionSpread, LocalAxesPointEastNorthAndUp) {
    PositionSpread* spread = new PositionSpread{};
    double ecef[3];
    ecef_from_geodetic({50.0, 10.0, 300.0}, ecef);
    spread_add(spread, ecef);
    ecef_from_geodetic({50.0 + 10.0 / 111229.0, 10.0, 300.0}, ecef);
    const LocalPosition north = spread_add(spread, ecef);
    EXPECT_NEAR(north.north, 10.0, 0.01);
    EXPECT_NEAR(north.east, 0.0, 0.001);
    ecef_from_geodetic({50.0, 10.0, 310.0}, ecef);
    const LocalPosition up = spread_add(spread, ecef);
    EXPECT_NEAR(up.up, 10.0, 0.001);
    EXPECT_NEAR(spread->origin_lat, 50.0, 1e-9);
    EXPECT_NEAR(spread->origin_height, 300.0, 1e-6);
    delete spread;
}

}  // namespace
