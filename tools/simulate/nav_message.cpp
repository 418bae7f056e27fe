/*
 * Builds the data bits of GPS navigation subframes from broadcast integers, and makes those
 * integers from physical values. Conversion comes first: quantise scales, rounds and clamps each
 * value for make_utc_iono and almanac_from_ephemeris, whose results a caller places in a
 * SystemMessage. The two subframe builders then start from head, which clears the subframe and
 * writes words 1 and 2, and add fields by word and bit position, both counted from 1. No state is
 * kept between calls. Words 2 and 10 are filled no further than bit 22, because GPS uses their
 * last two data bits to solve the parity.
 */
#include "simulate/nav_message.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "simulate/constants.h"

namespace sim {

namespace {

// The bit pattern 10001011 that opens every GPS subframe and lets a receiver find where one
// begins.
constexpr uint32_t kPreamble = 0x8B;
// Scale exponents of the ionosphere coefficients on page 18.
constexpr int kAlphaExp[4] = {-30, -27, -24, -24};
constexpr int kBetaExp[4] = {11, 14, 16, 16};
constexpr uint32_t kDataIdGps = 1;

// Divides by the scale, rounds to a whole number and clamps to what the field can hold: -128 to
// 127 for 8 signed bits, 0 to 255 for 8 unsigned. A time of 345600 s with exponent 12 gives 345600
// / 4096 = 84.375, so 84 is returned.
int32_t quantise(double value, int exponent, int bits, bool is_signed) {
    const double q = std::nearbyint(value / scale_pow2(exponent));
    const double hi = is_signed ? std::ldexp(1.0, bits - 1) - 1 : std::ldexp(1.0, bits) - 1;
    const double lo = is_signed ? -std::ldexp(1.0, bits - 1) : 0;
    return static_cast<int32_t>(static_cast<int64_t>(std::clamp(q, lo, hi)));
}

// Brings an angle into -1 (included) to 1 (excluded), the range of a signed 24-bit field scaled by
// 2^-23. fmod keeps the sign and leaves a value between -2 and 2, so one correction is enough:
// 3.25 becomes 1.25, then -0.75. Without it, quantise would clamp the angle to a wrong direction.
double wrap_semicircles(double sc) {
    sc = std::fmod(sc, 2.0);
    if (sc >= 1.0) sc -= 2.0;
    if (sc < -1.0) sc += 2.0;
    return sc;
}

// The empty initialiser zeroes the whole subframe, so any field a builder does not write goes out
// as zero bits.
SubframeData head(int subframe_id, uint32_t tow_count) {
    SubframeData d{};
    put_bits(d, 1, 1, 8, kPreamble);
    put_bits(d, 2, 1, 17, tow_count);
    put_bits(d, 2, 19, 1, 1);  // anti-spoofing on
    put_bits(d, 2, 20, 3, static_cast<uint32_t>(subframe_id));
    return d;
}

// A 32-bit field: the top 8 bits end word `word`, the low 24 fill the next word.
void put32(SubframeData& d, int word, uint32_t value) {
    // For 0x12345678, 0x12 goes into bits 17 to 24 of this word and 0x345678 into the next. The
    // second call passes the whole value and relies on put_bits taking only its low 24 bits;
    // negative values cast to unsigned elsewhere rely on the same.
    put_bits(d, word, 17, 8, value >> 24);
    put_bits(d, word + 1, 1, 24, value);
}

// Starts at bit 9 of word 3, because system_subframe puts the data ID and SV ID in bits 1 to 8.
void put_almanac(SubframeData& d, const AlmanacEntry& a) {
    put_bits(d, 3, 9, 16, a.e_raw);
    put_bits(d, 4, 1, 8, a.toa_raw);
    put_bits(d, 4, 9, 16, static_cast<uint32_t>(a.delta_i_raw));
    put_bits(d, 5, 1, 16, static_cast<uint32_t>(a.omega_dot_raw));
    put_bits(d, 5, 17, 8, a.health);
    put_bits(d, 6, 1, 24, a.sqrt_a_raw);
    put_bits(d, 7, 1, 24, static_cast<uint32_t>(a.omega0_raw));
    put_bits(d, 8, 1, 24, static_cast<uint32_t>(a.omega_raw));
    put_bits(d, 9, 1, 24, static_cast<uint32_t>(a.m0_raw));
    const uint32_t af0 = static_cast<uint32_t>(a.af0_raw);
    // The 11 bits of af0 are split around af1: the upper 8 come first and the lower 3 end the
    // word. A raw value of -5 is 11111111011 in 11 bits, so 11111111 and 011 are written.
    put_bits(d, 10, 1, 8, af0 >> 3);
    put_bits(d, 10, 9, 11, static_cast<uint32_t>(a.af1_raw));
    put_bits(d, 10, 20, 3, af0);
}

void put_page18(SubframeData& d, const UtcIono& u) {
    put_bits(d, 3, 9, 8, static_cast<uint32_t>(u.alpha_raw[0]));
    put_bits(d, 3, 17, 8, static_cast<uint32_t>(u.alpha_raw[1]));
    put_bits(d, 4, 1, 8, static_cast<uint32_t>(u.alpha_raw[2]));
    put_bits(d, 4, 9, 8, static_cast<uint32_t>(u.alpha_raw[3]));
    put_bits(d, 4, 17, 8, static_cast<uint32_t>(u.beta_raw[0]));
    put_bits(d, 5, 1, 8, static_cast<uint32_t>(u.beta_raw[1]));
    put_bits(d, 5, 9, 8, static_cast<uint32_t>(u.beta_raw[2]));
    put_bits(d, 5, 17, 8, static_cast<uint32_t>(u.beta_raw[3]));
    put_bits(d, 6, 1, 24, static_cast<uint32_t>(u.a1_raw));
    const uint32_t a0 = static_cast<uint32_t>(u.a0_raw);
    // a0 is split 24 and 8 bits here, the reverse of put32, so that helper cannot be used.
    put_bits(d, 7, 1, 24, a0 >> 8);
    put_bits(d, 8, 1, 8, a0);
    put_bits(d, 8, 9, 8, u.tot_raw);
    put_bits(d, 8, 17, 8, u.wnt);
    put_bits(d, 9, 1, 8, static_cast<uint32_t>(u.leap_seconds));
    put_bits(d, 9, 9, 8, u.wn_lsf);
    put_bits(d, 9, 17, 8, u.dn);
    put_bits(d, 10, 1, 8, static_cast<uint32_t>(u.leap_seconds_future));
}

// Page 17: 22 characters of special message.
void put_text(SubframeData& d, const char* text) {
    char chars[22];
    std::memset(chars, ' ', sizeof chars);
    // Copies no terminator; longer text is cut at 22 characters and shorter text keeps its
    // trailing spaces.
    std::memcpy(chars, text, std::min<size_t>(std::strlen(text), sizeof chars));
    int k = 0;
    put_bits(d, 3, 9, 8, static_cast<uint8_t>(chars[k++]));
    put_bits(d, 3, 17, 8, static_cast<uint8_t>(chars[k++]));
    // Two characters in word 3, three in each of words 4 to 9 and two in word 10 use up all 22.
    for (int w = 4; w <= 9; ++w)
        for (int c = 0; c < 3; ++c) put_bits(d, w, 1 + 8 * c, 8, static_cast<uint8_t>(chars[k++]));
    put_bits(d, 10, 1, 8, static_cast<uint8_t>(chars[k++]));
    put_bits(d, 10, 9, 8, static_cast<uint8_t>(chars[k++]));
}

// The page of a satellite missing from the constellation: SV ID 0 and alternating bits.
void put_dummy(SubframeData& d) {
    put_bits(d, 3, 9, 16, 0xAAAA);
    for (int w = 4; w <= 9; ++w) put_bits(d, w, 1, 24, 0xAAAAAA);
    put_bits(d, 10, 1, 22, 0x2AAAAA);
}

}  // namespace

UtcIono make_utc_iono(const IonoParameters& iono, double a0, double a1, double tot, int32_t wnt_full,
                      int32_t leap_seconds) {
    UtcIono u;
    for (int i = 0; i < 4; ++i) {
        u.alpha_raw[i] = quantise(iono.alpha[i], kAlphaExp[i], 8, true);
        u.beta_raw[i] = quantise(iono.beta[i], kBetaExp[i], 8, true);
    }
    u.a1_raw = quantise(a1, -50, 24, true);
    u.a0_raw = quantise(a0, -30, 32, true);
    u.tot_raw = static_cast<uint32_t>(quantise(tot, 12, 8, false));
    // Only the low 8 bits of the week are broadcast, so week 2300 becomes 252.
    u.wnt = static_cast<uint32_t>(wnt_full) & 0xFF;
    u.leap_seconds = leap_seconds;
    // The same week and an unchanged leap second count announce no coming leap second.
    u.wn_lsf = u.wnt;
    u.leap_seconds_future = leap_seconds;
    return u;
}

// Reverses the scaling only, so the rounding and clamping done by make_utc_iono remain in the
// result.
IonoParameters iono_from_broadcast(const UtcIono& utc) {
    IonoParameters p;
    for (int i = 0; i < 4; ++i) {
        p.alpha[i] = utc.alpha_raw[i] * scale_pow2(kAlphaExp[i]);
        p.beta[i] = utc.beta_raw[i] * scale_pow2(kBetaExp[i]);
    }
    return p;
}

// Moves the ephemeris elements to toa, because an almanac has no fields for some of their rates.
// toa must be counted from the same week start as toe and toc, since no week rollover is handled.
// It should also be a multiple of 4096 s: the elements are moved to the exact toa, but the
// broadcast toa is rounded to that step.
AlmanacEntry almanac_from_ephemeris(const BroadcastEphemeris& eph, double toa) {
    const EphemerisValues v = ephemeris_values(eph);
    const double dt = toa - v.toe;
    const double a = v.sqrt_a * v.sqrt_a;
    // Kepler's mean motion plus the ephemeris correction. The almanac has no delta_n, so its
    // effect up to toa is folded into m0.
    const double n = std::sqrt(kEarthGm / (a * a * a)) + v.delta_n;
    AlmanacEntry al;
    al.e_raw = static_cast<uint32_t>(quantise(v.e, -21, 16, false));
    al.toa_raw = static_cast<uint32_t>(quantise(toa, 12, 8, false));
    // An inclination of 55 degrees is 0.30556 semicircles; less 0.3 and divided by 2^-19 this
    // gives 2913.
    al.delta_i_raw = quantise((v.i0 + v.idot * dt) / kPi - 0.3, -19, 16, true);
    al.omega_dot_raw = quantise(v.omega_dot / kPi, -38, 16, true);
    al.health = eph.health;
    al.sqrt_a_raw = static_cast<uint32_t>(quantise(v.sqrt_a, -11, 24, false));
    // Only omega_dot is applied over dt. Earth's rotation is left out because the receiver's
    // almanac formula accounts for it from toa itself.
    al.omega0_raw = quantise(wrap_semicircles((v.omega0 + v.omega_dot * dt) / kPi), -23, 24, true);
    al.omega_raw = quantise(wrap_semicircles(v.omega / kPi), -23, 24, true);
    al.m0_raw = quantise(wrap_semicircles((v.m0 + n * dt) / kPi), -23, 24, true);
    al.af0_raw = quantise(v.af0 + v.af1 * (toa - v.toc), -20, 11, true);
    al.af1_raw = quantise(v.af1, -38, 11, true);
    return al;
}

// A subframe_id other than 1, 2 or 3 yields only the two header words.
SubframeData ephemeris_subframe(const BroadcastEphemeris& e, int subframe_id, uint32_t tow_count) {
    SubframeData d = head(subframe_id, tow_count);
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    switch (subframe_id) {
    case 1:
        put_bits(d, 3, 1, 10, static_cast<uint32_t>(e.week));
        put_bits(d, 3, 11, 2, e.l2_code);
        put_bits(d, 3, 13, 4, e.ura_index);
        put_bits(d, 3, 17, 6, e.health);
        // The 10-bit iodc is split: its top two bits go here and the low eight into word 8. For
        // 0x1A5 these are 1 and 0xA5.
        put_bits(d, 3, 23, 2, e.iodc >> 8);
        put_bits(d, 4, 1, 1, e.l2p_flag);
        put_bits(d, 7, 17, 8, u(e.tgd_raw));
        put_bits(d, 8, 1, 8, e.iodc);
        put_bits(d, 8, 9, 16, e.toc_raw);
        put_bits(d, 9, 1, 8, u(e.af2_raw));
        put_bits(d, 9, 9, 16, u(e.af1_raw));
        put_bits(d, 10, 1, 22, u(e.af0_raw));
        break;
    case 2:
        put_bits(d, 3, 1, 8, e.iode);
        put_bits(d, 3, 9, 16, u(e.crs_raw));
        put_bits(d, 4, 1, 16, u(e.delta_n_raw));
        put32(d, 4, u(e.m0_raw));
        put_bits(d, 6, 1, 16, u(e.cuc_raw));
        put32(d, 6, e.e_raw);
        put_bits(d, 8, 1, 16, u(e.cus_raw));
        put32(d, 8, e.sqrt_a_raw);
        put_bits(d, 10, 1, 16, e.toe_raw);
        put_bits(d, 10, 17, 1, e.fit_interval_flag);
        put_bits(d, 10, 18, 5, e.aodo);
        break;
    case 3:
        put_bits(d, 3, 1, 16, u(e.cic_raw));
        put32(d, 3, u(e.omega0_raw));
        put_bits(d, 5, 1, 16, u(e.cis_raw));
        put32(d, 5, u(e.i0_raw));
        put_bits(d, 7, 1, 16, u(e.crc_raw));
        put32(d, 7, u(e.omega_raw));
        put_bits(d, 9, 1, 24, u(e.omega_dot_raw));
        // The same iode as in word 3 of subframe 2; receivers compare the two to avoid mixing
        // halves of different ephemerides.
        put_bits(d, 10, 1, 8, e.iode);
        put_bits(d, 10, 9, 14, u(e.idot_raw));
        break;
    default: break;
    }
    return d;
}

// The almanac runs use different offsets because page 6 lies between them: page 5 gives 28 and
// page 7 gives 29.
uint32_t subframe4_page_sv_id(int page) {
    switch (page) {
    case 2:
    case 3:
    case 4:
    case 5: return static_cast<uint32_t>(23 + page);  // PRN 25-28
    case 7:
    case 8:
    case 9:
    case 10: return static_cast<uint32_t>(22 + page);  // PRN 29-32
    case 12:
    case 24: return 62;
    case 13: return 52;
    case 14: return 53;
    case 15: return 54;
    case 17: return 55;
    case 18: return 56;
    case 19: return 58;
    case 20: return 59;
    case 22: return 60;
    case 23: return 61;
    case 25: return 63;
    default: return 57;  // pages 1, 6, 11, 16, 21
    }
}

SubframeData system_subframe(const SystemMessage& msg, int subframe_id, int page, uint32_t tow_count) {
    SubframeData d = head(subframe_id, tow_count);
    uint32_t sv_id = subframe_id == 5 ? static_cast<uint32_t>(page) : subframe4_page_sv_id(page);
    if (subframe_id == 5 && page == 25) sv_id = 51;
    // Decided before sv_id may be set to 0 for an absent satellite; tested afterwards, such a page
    // would no longer count as an almanac page and would miss put_dummy.
    const bool almanac_page = sv_id >= 1 && sv_id <= 32;
    if (almanac_page && msg.almanac[sv_id] == nullptr) sv_id = 0;
    put_bits(d, 3, 1, 2, kDataIdGps);
    put_bits(d, 3, 3, 6, sv_id);
    if (almanac_page) {
        if (sv_id == 0)
            put_dummy(d);
        else
            put_almanac(d, *msg.almanac[sv_id]);
    } else if (sv_id == 56) {
        put_page18(d, msg.utc);
    } else if (sv_id == 55) {
        put_text(d, "SKYTRAWL SIMULATED LOG");
    } else if (sv_id == 51) {
        put_bits(d, 3, 9, 8, msg.almanac_toa_raw);
        put_bits(d, 3, 17, 8, msg.almanac_week);
        // Words 4 to 9: six health bits for each of PRN 1 to 24; 0 means all signals good,
        // 0x3F marks a satellite that is not in the constellation.
        for (int prn = 1; prn <= 24; ++prn) {
            const uint32_t health = msg.almanac[prn] ? msg.almanac[prn]->health : 0x3F;
            // Four satellites share a word. PRN 6 lands in word 5, bits 7 to 12, and PRN 24 in
            // word 9, bits 19 to 24.
            put_bits(d, 4 + (prn - 1) / 4, 1 + 6 * ((prn - 1) % 4), 6, health);
        }
    }
    return d;
}

}  // namespace sim
