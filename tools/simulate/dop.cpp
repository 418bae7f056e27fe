/*
 * Computes how strongly range errors spread into the horizontal position, from the inverse of a
 * 4x4 matrix summed over the satellite directions.
 */
#include "simulate/dop.h"

#include <cmath>
#include <utility>

namespace sim {

double horizontal_dop(const Vec3* directions, int count) {
    constexpr double kUnknown = 99.0;
    if (count < 4) return kUnknown;
    // Normal matrix of the design rows (-e, -n, -u, 1), inverted by Gauss-Jordan.
    double n[4][8] = {};
    for (int k = 0; k < count; ++k) {
        const double row[4] = {-directions[k].x, -directions[k].y, -directions[k].z, 1.0};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) n[i][j] += row[i] * row[j];
    }
    // The right half starts as the identity; the row steps that reduce the left half turn it into
    // the inverse.
    for (int i = 0; i < 4; ++i) n[i][4 + i] = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Swapping in the largest remaining entry keeps the division below away from tiny values.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(n[r][col]) > std::fabs(n[pivot][col])) pivot = r;
        if (std::fabs(n[pivot][col]) < 1e-12) return kUnknown;
        for (int j = 0; j < 8; ++j) std::swap(n[col][j], n[pivot][j]);
        const double d = n[col][col];
        for (int j = 0; j < 8; ++j) n[col][j] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double f = n[r][col];
            for (int j = 0; j < 8; ++j) n[r][j] -= f * n[col][j];
        }
    }
    // Columns 4 and 5 hold the inverse's first two columns, so these are its east and north
    // diagonal terms.
    return std::sqrt(n[0][4] + n[1][5]);
}

}  // namespace sim
