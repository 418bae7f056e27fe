// The contents of the five subframes a satellite broadcasts: ephemeris (1 to 3), and
// the 25 pages of subframes 4 and 5 (almanac, ionosphere and UTC, health, text).
#pragma once
#include <cstdint>

#include "simulate/atmosphere.h"
#include "simulate/ephemeris.h"
#include "simulate/subframe_words.h"

namespace sim {

// Page 18 of subframe 4 as broadcast: ionosphere and UTC parameters.
struct UtcIono {
    int32_t alpha_raw[4] = {};  // 8 bits each: 2^-30, 2^-27, 2^-24, 2^-24
    int32_t beta_raw[4] = {};   // 8 bits each: 2^11, 2^14, 2^16, 2^16
    int32_t a1_raw = 0;         // 24 bits, 2^-50 s/s
    int32_t a0_raw = 0;         // 32 bits, 2^-30 s
    uint32_t tot_raw = 0;       // 8 bits, 2^12 s
    uint32_t wnt = 0;           // 8 bits of the UTC reference week
    int32_t leap_seconds = 0;   // delta t_LS
    uint32_t wn_lsf = 0;        // 8 bits
    uint32_t dn = 7;            // day of the week of the next leap second
    int32_t leap_seconds_future = 0;
};

// Rounds physical values to the broadcast integers (values out of range are clamped).
UtcIono make_utc_iono(const IonoParameters& iono, double a0, double a1, double tot, int32_t wnt_full,
                      int32_t leap_seconds);
// The ionosphere coefficients a receiver reads back from page 18.
IonoParameters iono_from_broadcast(const UtcIono& utc);

// One satellite's almanac entry as broadcast (subframe 5 pages 1-24, subframe 4 pages 2-10).
struct AlmanacEntry {
    uint32_t e_raw = 0;         // 16 bits, 2^-21
    uint32_t toa_raw = 0;       // 8 bits, 2^12 s
    int32_t delta_i_raw = 0;    // 16 bits, 2^-19 semicircles, relative to 0.3 semicircles
    int32_t omega_dot_raw = 0;  // 16 bits, 2^-38 semicircles/s
    uint32_t health = 0;        // 8 bits
    uint32_t sqrt_a_raw = 0;    // 24 bits, 2^-11 sqrt(m)
    int32_t omega0_raw = 0;     // 24 bits, 2^-23 semicircles
    int32_t omega_raw = 0;
    int32_t m0_raw = 0;
    int32_t af0_raw = 0;  // 11 bits, 2^-20 s
    int32_t af1_raw = 0;  // 11 bits, 2^-38 s/s
};

// The almanac a control segment would derive from an ephemeris, for reference time toa.
AlmanacEntry almanac_from_ephemeris(const BroadcastEphemeris& eph, double toa);

// What the satellites broadcast at one moment beside their own ephemeris.
struct SystemMessage {
    UtcIono utc;
    const AlmanacEntry* almanac[33] = {};  // by PRN; nullptr: no such satellite
    uint32_t almanac_week = 0;             // 8 bits
    uint32_t almanac_toa_raw = 0;
};

// Subframe 1, 2 or 3 of an ephemeris, with the handover word's TOW count (the
// seconds of week of the next subframe's start, divided by 6).
SubframeData ephemeris_subframe(const BroadcastEphemeris& eph, int subframe_id, uint32_t tow_count);
// Page `page` (1 to 25) of subframe 4 or 5.
SubframeData system_subframe(const SystemMessage& msg, int subframe_id, int page, uint32_t tow_count);

// The SV ID that IS-GPS-200 gives page `page` of subframe 4.
uint32_t subframe4_page_sv_id(int page);

}  // namespace sim
