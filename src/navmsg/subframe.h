// One navigation subframe after parity removal, decoded into broadcast parameters.
#pragma once
#include <cstdint>

namespace skytrawl {

// Subframe 1: clock correction and satellite health.
struct Subframe1Fields {
    uint16_t week;  // 10-bit broadcast week (modulo 1024)
    uint16_t iodc;  // issue of data, clock (10 bits)
    uint16_t toc_raw;
    int32_t toc;  // toc_raw x 16, seconds of week
    uint8_t l2_code;
    uint8_t l2p_flag;
    int32_t ura_index;
    int32_t health;
    int32_t af0_raw;  // 22-bit value, sign-extended
    double af0;       // s
    int16_t af1_raw;
    double af1;  // s/s
    int8_t af2_raw;
    double af2;  // s/s^2
    int8_t tgd_raw;
    double tgd;  // s
};

// Subframe 2: first half of the ephemeris. `iode` leads, as in subframe 3.
struct Subframe2Fields {
    uint8_t iode;
    uint8_t fit_interval_flag;
    uint16_t toe_raw;
    int32_t toe;  // toe_raw x 16, seconds of week (not reduced into the week)
    int16_t crs_raw;
    double crs;  // m
    int16_t cus_raw;
    double cus;  // rad
    int16_t cuc_raw;
    double cuc;  // rad
    int16_t delta_n_raw;
    double delta_n;  // semicircles/s
    int32_t m0_raw;
    double m0;  // rad (already multiplied by pi)
    uint32_t e_raw;
    double e;
    uint32_t sqrt_a_raw;
    double sqrt_a;  // sqrt(m)
};

// Subframe 3: second half of the ephemeris. Angles stay in semicircles.
struct Subframe3Fields {
    uint8_t iode;
    int16_t idot_raw;  // 14-bit value, sign-extended
    double idot;       // semicircles/s
    int16_t cic_raw;
    double cic;  // rad
    int16_t cis_raw;
    double cis;  // rad
    int16_t crc_raw;
    double crc;  // m
    int32_t i0_raw;
    double i0;  // semicircles
    int32_t omega0_raw;
    double omega0;  // semicircles
    int32_t omega_raw;
    double omega;           // semicircles
    int32_t omega_dot_raw;  // 24-bit value, sign-extended
    double omega_dot;       // semicircles/s
};

// Page 18 of subframe 4: ionosphere and UTC parameters.
struct Page18Fields {
    double a0;  // s
    double a1;  // s/s
    double alpha[4];
    double beta[4];
    int8_t leap_seconds;
    double tot;   // seconds of week
    uint8_t wnt;  // 8-bit UTC reference week
};

inline constexpr uint8_t kPage18Id = 56;  // SV ID field of subframe 4 page 18

// Which variant holds meaning follows from subframe_id (and page_id for subframe 4);
// the others keep whatever the record held before.
struct SubframeRecord {
    uint8_t subframe_id;  // HOW bits 20-22
    uint8_t page_id;      // word 3 bits 3-8 (SV ID of subframes 4 and 5)
    uint8_t sv_id;        // PRN of the sending satellite
    int32_t tow;          // HOW TOW count x 6: seconds of week at the next subframe
    union {
        Subframe1Fields sf1;
        Subframe2Fields sf2;
        Subframe3Fields sf3;
        Page18Fields page18;
    };
};

// Decodes ten 24-bit data words (data bit 1 in value bit 23) into `record`.
// Returns 1 when the subframe (or page) is one we recognise, else 0; the head is
// filled in both cases.
int32_t interpret_subframe(SubframeRecord* record, uint8_t sv_id, const uint32_t words[10]);

}  // namespace skytrawl
