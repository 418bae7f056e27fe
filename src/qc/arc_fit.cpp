#include "qc/arc_fit.h"

#include <cmath>

namespace skytrawl {

namespace {

// Solves the 3 x 3 normal equations by Cramer's rule; false when they are singular.
bool solve_quadratic(const double t[5], const double ty[3], double beta[3]) {
    const double m[3][3] = {{t[0], t[1], t[2]}, {t[1], t[2], t[3]}, {t[2], t[3], t[4]}};
    const auto det = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
               a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (!(std::fabs(d) > 1e-12 * t[0] * t[0] * t[0])) return false;
    for (int k = 0; k < 3; ++k) {
        double mk[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) mk[r][c] = c == k ? ty[r] : m[r][c];
        beta[k] = det(mk) / d;
    }
    return true;
}

}  // namespace

void arc_fit_close(ArcFit* fit, ResidualSums* out) {
    const uint32_t n = fit->points;
    fit->points = 0;
    if (n < kFitMinimumPoints) return;
    FitSums all{};
    for (uint32_t i = 0; i < fit->bins_used; ++i) {
        const FitSums& b = fit->bins[i].sums;
        for (int k = 0; k < 5; ++k) all.t[k] += b.t[k];
        for (int k = 0; k < 3; ++k) all.ty[k] += b.ty[k];
    }
    double beta[3];
    if (!solve_quadratic(all.t, all.ty, beta)) return;
    const double dof = static_cast<double>(n) / static_cast<double>(n - 3);
    for (uint32_t i = 0; i < fit->bins_used; ++i) {
        const FitSums& b = fit->bins[i].sums;
        const uint32_t bin = fit->bins[i].bin;
        double fitted_squares = 0.0;
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) fitted_squares += beta[j] * beta[k] * b.t[j + k];
        const double cross = beta[0] * b.ty[0] + beta[1] * b.ty[1] + beta[2] * b.ty[2];
        const double squares = b.yy - 2.0 * cross + fitted_squares;
        out->squares[bin] += (squares > 0.0 ? squares : 0.0) * dof;
        out->count[bin] += static_cast<uint64_t>(b.t[0]);
    }
}

void arc_fit_add(ArcFit* fit, double time, double code_minus_carrier, uint32_t bin, ResidualSums* out) {
    if (bin > kElevationBins) bin = kUnknownElevation;
    if (fit->points > 0 && time - fit->start > kFitPieceSeconds) arc_fit_close(fit, out);
    uint32_t slot = 0;
    while (slot < fit->bins_used && fit->bins[slot].bin != bin) ++slot;
    if (fit->points > 0 && slot == kFitPieceBins) {
        arc_fit_close(fit, out);
        slot = 0;
    }
    if (fit->points == 0) {
        fit->start = time;
        fit->first_value = code_minus_carrier;
        fit->bins_used = 0;
        slot = 0;
    }
    if (slot == fit->bins_used) fit->bins[fit->bins_used++] = {bin, FitSums{}};
    const double tau = (time - fit->start) / kFitPieceSeconds;
    const double y = code_minus_carrier - fit->first_value;
    FitSums& b = fit->bins[slot].sums;
    double power = 1.0;
    for (int k = 0; k < 5; ++k, power *= tau) {
        b.t[k] += power;
        if (k < 3) b.ty[k] += power * y;
    }
    b.yy += y * y;
    ++fit->points;
}

}  // namespace skytrawl
