// Signal delays of the atmosphere: the broadcast (Klobuchar) ionosphere model and a
// Saastamoinen troposphere in a standard atmosphere.
#pragma once

#include "simulate/geodesy.h"

namespace sim {

struct IonoParameters {
    double alpha[4] = {1.1176e-08, 7.4506e-09, -5.9605e-08, -5.9605e-08};
    double beta[4] = {9.0112e+04, 0.0, -1.9661e+05, -6.5536e+04};
};

// L1 group delay in metres at GPS seconds of week `sow`.
double ionosphere_delay(const IonoParameters& iono, const Geodetic& receiver, const LookAngles& look,
                        double sow);
// Zenith-mapped tropospheric delay in metres.
double troposphere_delay(const Geodetic& receiver, double elevation);

}  // namespace sim
