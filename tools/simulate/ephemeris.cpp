/*
 * Converts between broadcast integers and physical values by powers of two. Rounding happens only
 * on the way to integers: 7200 s with exponent 4 becomes 450, and ephemeris_values turns 450 back
 * into 7200.
 */
#include "simulate/ephemeris.h"

#include <cmath>

#include "simulate/constants.h"

namespace sim {

double scale_pow2(int exponent) {
    return std::ldexp(1.0, exponent);
}

int32_t broadcast_signed(double value, int exponent) {
    // The result is not limited to the width of a broadcast field, so the caller must keep the
    // value within range.
    return static_cast<int32_t>(std::llround(value / scale_pow2(exponent)));
}

uint32_t broadcast_unsigned(double value, int exponent) {
    return static_cast<uint32_t>(std::llround(value / scale_pow2(exponent)));
}

EphemerisValues ephemeris_values(const BroadcastEphemeris& eph) {
    EphemerisValues v{};
    v.toc = eph.toc_raw * 16.0;
    v.toe = eph.toe_raw * 16.0;
    v.af0 = eph.af0_raw * scale_pow2(-31);
    v.af1 = eph.af1_raw * scale_pow2(-43);
    v.af2 = eph.af2_raw * scale_pow2(-55);
    v.tgd = eph.tgd_raw * scale_pow2(-31);
    v.crs = eph.crs_raw * scale_pow2(-5);
    // Angles and angular rates are broadcast in semicircles, hence the factor pi; cuc, cus, cic
    // and cis are already in radians.
    v.delta_n = eph.delta_n_raw * scale_pow2(-43) * kPi;
    v.m0 = eph.m0_raw * scale_pow2(-31) * kPi;
    v.cuc = eph.cuc_raw * scale_pow2(-29);
    v.e = eph.e_raw * scale_pow2(-33);
    v.cus = eph.cus_raw * scale_pow2(-29);
    v.sqrt_a = eph.sqrt_a_raw * scale_pow2(-19);
    v.cic = eph.cic_raw * scale_pow2(-29);
    v.omega0 = eph.omega0_raw * scale_pow2(-31) * kPi;
    v.cis = eph.cis_raw * scale_pow2(-29);
    v.i0 = eph.i0_raw * scale_pow2(-31) * kPi;
    v.crc = eph.crc_raw * scale_pow2(-5);
    v.omega = eph.omega_raw * scale_pow2(-31) * kPi;
    v.omega_dot = eph.omega_dot_raw * scale_pow2(-43) * kPi;
    v.idot = eph.idot_raw * scale_pow2(-43) * kPi;
    return v;
}

}  // namespace sim
