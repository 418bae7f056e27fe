// Sine and cosine by the classic kernel polynomials (fdlibm's coefficients) after a
// three-part reduction by pi/2: exact to a few units of the last place for the angles of
// orbits (|x| below 1e5 rad; NaN from 1e9 on), constexpr, and without the C library's
// tables, whose pages would otherwise be the largest part of a quality run's resident
// memory.
#pragma once
#include <cstdint>
#include <limits>

namespace skytrawl {

struct SineCosine {
    double sine;
    double cosine;
};

constexpr SineCosine sine_cosine(double x) {
    constexpr double kTwoOverPi = 6.36619772367581382433e-01;
    constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
    constexpr double kHalfPiMiddle = 6.07710050650619224932e-11;
    constexpr double kHalfPiLow = 2.02226624879595063154e-21;
    // A damaged ephemeris (a semi-major axis of 0) gives angles that are no number.
    if (!(x > -1e9 && x < 1e9))
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    const double scaled = x * kTwoOverPi;
    const int64_t k = static_cast<int64_t>(scaled >= 0 ? scaled + 0.5 : scaled - 0.5);
    const double kd = static_cast<double>(k);
    const double r = ((x - kd * kHalfPiHigh) - kd * kHalfPiMiddle) - kd * kHalfPiLow;
    const double z = r * r;
    const double s =
        r + r * z *
                (-1.66666666666666324348e-01 +
                 z * (8.33333333332248946124e-03 +
                      z * (-1.98412698298579493134e-04 +
                           z * (2.75573137070700676789e-06 +
                                z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10)))));
    const double c =
        1.0 - 0.5 * z +
        z * z *
            (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 +
                  z * (2.48015872894767294178e-05 +
                       z * (-2.75573143513906633035e-07 +
                            z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11)))));
    switch (k & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
    }
}

}  // namespace skytrawl
