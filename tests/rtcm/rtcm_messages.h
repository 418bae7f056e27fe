// Messages 1002 and 1019 read back field by field, for checking what was sent.
#pragma once
#include <cstdint>
#include <vector>

#include "rtcm_bits.h"

// Reads RTCM payloads back into plain structs, so that a test can compare each field with what was
// sent. Both parsers take the payload without its frame header and CRC, and walk it with a running
// bit offset. The 1002 parser repeats a block per satellite, while the 1019 parser runs through a
// fixed table of widths. Values stay in raw message units.
struct Satellite1002 {
    uint32_t sv_id, code, pseudorange;
    int32_t phase_difference;
    uint32_t lock_time, ambiguity, cnr;
};

struct Message1002 {
    uint32_t number, station, tow_ms, synchronous, count, smoothing, interval;
    std::vector<Satellite1002> satellites;
    bool padding_zero;  // every bit after the last block is 0
};

// The caller must pass at least 8 bytes, because the 64 header bits are read without a look at the
// size.
inline Message1002 parse_1002(const std::vector<uint8_t>& p) {
    Message1002 m{};
    const uint8_t* b = p.data();
    m.number = get_bits(b, 0, 12);
    m.station = get_bits(b, 12, 12);
    m.tow_ms = get_bits(b, 24, 30);
    m.synchronous = get_bits(b, 54, 1);
    m.count = get_bits(b, 55, 5);
    m.smoothing = get_bits(b, 60, 1);
    m.interval = get_bits(b, 61, 3);
    uint32_t at = 64;
    // Stops early when a whole 74-bit block no longer fits, so satellites can be shorter than
    // count; compare both.
    for (uint32_t i = 0; i < m.count && at + 74 <= p.size() * 8; ++i, at += 74) {
        m.satellites.push_back({get_bits(b, at, 6), get_bits(b, at + 6, 1), get_bits(b, at + 7, 24),
                                get_signed_bits(b, at + 31, 20), get_bits(b, at + 51, 7),
                                get_bits(b, at + 58, 8), get_bits(b, at + 66, 8)});
    }
    m.padding_zero = true;
    // One satellite ends at bit 138 of an 18-byte payload, which leaves 6 bits to check.
    for (uint32_t k = at; k < p.size() * 8; ++k) m.padding_zero = m.padding_zero && get_bits(b, k, 1) == 0;
    return m;
}

// The fields of message 1019 in the order of its layout, each as its raw bits.
struct Message1019 {
    uint32_t number, sv_id, week, ura, l2_code, idot, iode, toc, af2, af1, af0, iodc, crs, delta_n, m0, cuc,
        e, cus, sqrt_a, toe, cic, omega0, cis, i0, crc, omega, omega_dot, tgd, health, l2p, fit, last_byte;
};

// Needs 62 bytes, since the widths add up to 496 bits. No field is sign-extended, so negative
// values appear as their unsigned bit patterns.
inline Message1019 parse_1019(const std::vector<uint8_t>& p) {
    static const uint32_t widths[] = {12, 6,  10, 4,  2,  14, 8,  16, 8,  16, 22, 10, 16, 16, 32, 16,
                                      32, 16, 32, 16, 16, 32, 16, 32, 16, 32, 24, 8,  6,  1,  1,  8};
    // Catches a missing or extra entry, but not two swapped ones: widths[i] must belong to the
    // i-th member.
    static_assert(sizeof widths / sizeof widths[0] == sizeof(Message1019) / sizeof(uint32_t));
    Message1019 m{};
    auto* fields = reinterpret_cast<uint32_t*>(&m);
    uint32_t at = 0;
    for (size_t i = 0; i < sizeof widths / sizeof widths[0]; ++i) {
        fields[i] = get_bits(p.data(), at, widths[i]);
        at += widths[i];
    }
    return m;
}
