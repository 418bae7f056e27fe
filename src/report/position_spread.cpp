#include "report/position_spread.h"

#include <cmath>

#include "fix/earth_position.h"
#include "fix/wgs84.h"

namespace skytrawl {

namespace {

constexpr double kDegrees = kDegreesPerRadian;

// Index of a coordinate's cell, or -1 outside the grid.
int32_t cell_index(double value, double cell) {
    // Half the grid is added so that zero falls on the lower edge of cell 32. With 0.25 m cells,
    // -8.0 m gives 0, 7.9 m gives 63, and 8.0 m gives 64, which is outside.
    const double index = std::floor(value / cell) + kSpreadGrid / 2;
    // The negated test also refuses NaN, which fails both comparisons, before the cast to an
    // integer.
    if (!(index >= 0 && index < kSpreadGrid)) return -1;
    return static_cast<int32_t>(index);
}

// Halves the grid's resolution: cells 2k - G/2 and 2k - G/2 + 1 become cell k, which
// keeps every cell edge on the new grid. Rows first, then columns; in place, working
// outwards from the middle so that no cell is read after it was overwritten.
void coarsen(PositionSpread* spread) {
    constexpr int32_t g = kSpreadGrid;
    auto merge_line = [](auto&& at) {
        // For 64 cells, k = 32 reads 32 and 33, k = 33 reads 34 and 35, and so on to k = 47. From
        // k = 48 the source lies beyond the old grid, so the cell is emptied.
        for (int32_t k = g / 2; k < g; ++k) {
            const int32_t j = 2 * k - g / 2;
            at(k) = j + 1 < g ? at(j) + at(j + 1) : 0;
        }
        for (int32_t k = g / 2 - 1; k >= 0; --k) {
            const int32_t j = 2 * k - g / 2;
            at(k) = j >= 0 ? at(j) + at(j + 1) : 0;
        }
    };
    for (int32_t row = 0; row < g; ++row)
        merge_line([&](int32_t k) -> uint32_t& { return spread->grid[row][k]; });
    for (int32_t col = 0; col < g; ++col)
        merge_line([&](int32_t k) -> uint32_t& { return spread->grid[k][col]; });
    spread->cell *= 2;
}

}  // namespace

LocalPosition spread_add(PositionSpread* spread, const double ecef[3]) {
    if (spread->has_origin == 0) {
        spread->has_origin = 1;
        for (int i = 0; i < 3; ++i) spread->origin[i] = ecef[i];
        const GeodeticPosition origin = geodetic_from_ecef(ecef[0], ecef[1], ecef[2]);
        spread->origin_lat = origin.latitude;
        spread->origin_lon = origin.longitude;
        spread->origin_height = origin.height;
        spread->sin_lat = std::sin(spread->origin_lat / kDegrees);
        spread->cos_lat = std::cos(spread->origin_lat / kDegrees);
        spread->sin_lon = std::sin(spread->origin_lon / kDegrees);
        spread->cos_lon = std::cos(spread->origin_lon / kDegrees);
        spread->cell = kSpreadInitialCell;
    }
    const double dx = ecef[0] - spread->origin[0];
    const double dy = ecef[1] - spread->origin[1];
    const double dz = ecef[2] - spread->origin[2];
    LocalPosition local;
    local.east = -spread->sin_lon * dx + spread->cos_lon * dy;
    local.north = -spread->sin_lat * spread->cos_lon * dx - spread->sin_lat * spread->sin_lon * dy +
                  spread->cos_lat * dz;
    local.up = spread->cos_lat * spread->cos_lon * dx + spread->cos_lat * spread->sin_lon * dy +
               spread->sin_lat * dz;

    ++spread->count;
    const double values[3] = {local.east, local.north, local.up};
    for (int i = 0; i < 3; ++i) {
        const double delta = values[i] - spread->mean[i];
        spread->mean[i] += delta / static_cast<double>(spread->count);
        spread->m2[i] += delta * (values[i] - spread->mean[i]);
        median_add(&spread->median[i], values[i]);
    }

    if (!std::isfinite(local.east) || !std::isfinite(local.north)) return local;
    int32_t e = cell_index(local.east, spread->cell), n = cell_index(local.north, spread->cell);
    // A grid cell of a million kilometres holds any position on Earth.
    while ((e < 0 || n < 0) && spread->cell < 1e9) {
        coarsen(spread);
        e = cell_index(local.east, spread->cell);
        n = cell_index(local.north, spread->cell);
    }
    if (e >= 0 && n >= 0) ++spread->grid[n][e];
    return local;
}

double spread_std(const PositionSpread& spread, uint32_t axis) {
    // The divisor is count - 1, so a deviation needs at least two fixes.
    if (spread.count < 2) return 0.0;
    return std::sqrt(spread.m2[axis] / static_cast<double>(spread.count - 1));
}

LocalPosition spread_median(const PositionSpread& spread) {
    return {median_value(spread.median[0]), median_value(spread.median[1]), median_value(spread.median[2])};
}

GeodeticPosition spread_median_position(const PositionSpread& s) {
    const LocalPosition m = spread_median(s);
    const double ecef[3] = {
        s.origin[0] - s.sin_lon * m.east - s.sin_lat * s.cos_lon * m.north + s.cos_lat * s.cos_lon * m.up,
        s.origin[1] + s.cos_lon * m.east - s.sin_lat * s.sin_lon * m.north + s.cos_lat * s.sin_lon * m.up,
        s.origin[2] + s.cos_lat * m.north + s.sin_lat * m.up,
    };
    return geodetic_from_ecef(ecef[0], ecef[1], ecef[2]);
}

double spread_radius95(const PositionSpread& spread) {
    const LocalPosition centre = spread_median(spread);
    uint64_t bins[kSpreadRadiusBins] = {};
    uint64_t total = 0;
    for (uint32_t n = 0; n < kSpreadGrid; ++n) {
        for (uint32_t e = 0; e < kSpreadGrid; ++e) {
            const uint32_t held = spread.grid[n][e];
            if (held == 0) continue;
            const double ce = (static_cast<double>(e) - kSpreadGrid / 2 + 0.5) * spread.cell - centre.east;
            const double cn = (static_cast<double>(n) - kSpreadGrid / 2 + 0.5) * spread.cell - centre.north;
            uint32_t bin = static_cast<uint32_t>(std::hypot(ce, cn) / spread.cell);
            if (bin >= kSpreadRadiusBins) bin = kSpreadRadiusBins - 1;
            bins[bin] += held;
            total += held;
        }
    }
    if (total == 0) return 0.0;
    uint64_t held = 0;
    for (uint32_t bin = 0; bin < kSpreadRadiusBins; ++bin) {
        held += bins[bin];
        if (held * 100 >= total * 95) return (bin + 1) * spread.cell;
    }
    return kSpreadRadiusBins * spread.cell;
}

bool spread_radius_under_cell(const PositionSpread& spread) {
    return spread.count > 0 && spread_radius95(spread) <= spread.cell;
}

}  // namespace skytrawl
