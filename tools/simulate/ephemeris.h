// A broadcast ephemeris as the satellite sends it: the integers of subframes 1 to 3
// in their broadcast scale, and the physical values the receiver derives from them.
#pragma once
#include <cstdint>

#include "simulate/gps_time.h"

namespace sim {

struct BroadcastEphemeris {
    uint8_t prn = 0;
    int32_t week = 0;  // full GPS week of toe and toc
    // Subframe 1
    uint16_t iodc = 0;  // 10 bits; the low 8 bits equal iode
    uint8_t l2_code = 1;
    uint8_t l2p_flag = 0;
    uint8_t ura_index = 0;
    uint8_t health = 0;
    int32_t tgd_raw = 0;   // 8 bits, 2^-31 s
    uint16_t toc_raw = 0;  // 2^4 s
    int32_t af2_raw = 0;   // 8 bits, 2^-55 s/s^2
    int32_t af1_raw = 0;   // 16 bits, 2^-43 s/s
    int32_t af0_raw = 0;   // 22 bits, 2^-31 s
    // Subframe 2
    uint8_t iode = 0;
    int32_t crs_raw = 0;      // 16 bits, 2^-5 m
    int32_t delta_n_raw = 0;  // 16 bits, 2^-43 semicircles/s
    int32_t m0_raw = 0;       // 32 bits, 2^-31 semicircles
    int32_t cuc_raw = 0;      // 16 bits, 2^-29 rad
    uint32_t e_raw = 0;       // 32 bits, 2^-33
    int32_t cus_raw = 0;      // 16 bits, 2^-29 rad
    uint32_t sqrt_a_raw = 0;  // 32 bits, 2^-19 sqrt(m)
    uint16_t toe_raw = 0;     // 2^4 s
    uint8_t fit_interval_flag = 0;
    uint8_t aodo = 0;  // 5 bits
    // Subframe 3
    int32_t cic_raw = 0;        // 16 bits, 2^-29 rad
    int32_t omega0_raw = 0;     // 32 bits, 2^-31 semicircles
    int32_t cis_raw = 0;        // 16 bits, 2^-29 rad
    int32_t i0_raw = 0;         // 32 bits, 2^-31 semicircles
    int32_t crc_raw = 0;        // 16 bits, 2^-5 m
    int32_t omega_raw = 0;      // 32 bits, 2^-31 semicircles
    int32_t omega_dot_raw = 0;  // 24 bits, 2^-43 semicircles/s
    int32_t idot_raw = 0;       // 14 bits, 2^-43 semicircles/s
    // From when the satellite broadcasts this issue (taken at the next frame start).
    GpsTime broadcast_from;
};

// The physical values of an ephemeris, angles in radians.
struct EphemerisValues {
    double toc, toe;  // seconds of week
    double af0, af1, af2, tgd;
    double crs, delta_n, m0, cuc, e, cus, sqrt_a;
    double cic, omega0, cis, i0, crc, omega, omega_dot, idot;
};

EphemerisValues ephemeris_values(const BroadcastEphemeris& eph);

// Scale factors of the broadcast integers.
double scale_pow2(int exponent);
// A physical value as the nearest broadcast integer in units of 2^exponent.
int32_t broadcast_signed(double value, int exponent);
uint32_t broadcast_unsigned(double value, int exponent);

}  // namespace sim
