// Code minus carrier along an unbroken phase arc: a quadratic in time fitted by least
// squares to each piece of the arc (at most kFitPieceSeconds long), which takes out the
// ambiguity and twice the ionosphere's change; what is left is multipath and code noise.
// The fit is held as running sums, updated with every epoch, so no arc is kept; the
// sums are split by elevation bin so that the residuals of each bin come out of the
// same fit. A satellite crosses at most one bin's edge in a piece's time, so a piece
// keeps the sums of kFitPieceBins bins; a point of one more bin starts a new piece.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kElevationBins = 9;                  // 10 degrees each, 0 to 90
inline constexpr uint32_t kUnknownElevation = kElevationBins;  // a bin of its own
inline constexpr double kFitPieceSeconds = 600.0;
inline constexpr uint32_t kFitMinimumPoints = 10;  // a shorter piece is no fit
inline constexpr uint32_t kFitPieceBins = 3;

// The sums of one bin: of tau^0..tau^4, of y tau^0..tau^2 and of y^2.
struct FitSums {
    double t[5];
    double ty[3];
    double yy;
};

struct FitBin {
    uint32_t bin;  // 0 to kElevationBins (kUnknownElevation)
    FitSums sums;
};

struct ArcFit {
    uint32_t points;     // 0: no piece open
    double start;        // s, GPS time of the piece's first point
    double first_value;  // m, its code minus carrier; the others are taken relative to it
    uint32_t bins_used;
    FitBin bins[kFitPieceBins];
};

// Sum of squared residuals and their count, by bin.
struct ResidualSums {
    double squares[kElevationBins + 1];
    uint64_t count[kElevationBins + 1];
};

// Adds a point; a point past the piece's length first closes the piece into `out`.
void arc_fit_add(ArcFit* fit, double time, double code_minus_carrier, uint32_t bin, ResidualSums* out);
// Closes the open piece (if any) into `out`; its residuals count only when it has
// kFitMinimumPoints or more. Squares are scaled by n / (n - 3) for the three fitted values.
void arc_fit_close(ArcFit* fit, ResidualSums* out);

}  // namespace skytrawl
