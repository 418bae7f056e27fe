// Builds navigation subframes for test fixtures: data words field by field, then the
// 30-bit words as a satellite transmits them (parity, inversion by D30*).
// The parity here follows the term lists of IS-GPS-200, independently of the masks
// used by the code under test.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "codec/records_navigation.h"
#include "support/frame_builder.h"

using namespace skytrawl;

using TransmittedWords = std::array<uint32_t, 10>;

// Ten 24-bit data words; data bit 1 of a word is value bit 23.
struct NavWords {
    uint32_t w[10] = {0x8B0000, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // TLM preamble 0x8B

    // Sets data bits first..first+count-1 of word `word_no` (1-based) to `value`.
    NavWords& put(int word_no, int first, int count, int64_t value) {
        uint32_t mask = (count >= 32 ? 0xFFFFFFFFu : ((1u << count) - 1u));
        int shift = 25 - first - count;
        uint32_t& word = w[word_no - 1];
        word = (word & ~(mask << shift)) | ((static_cast<uint32_t>(value) & mask) << shift);
        return *this;
    }
    // A 32-bit field whose top 8 bits end word `high_word` and low 24 fill the next.
    NavWords& put32(int high_word, int64_t value) {
        uint32_t v = static_cast<uint32_t>(value);
        put(high_word, 17, 8, v >> 24);
        return put(high_word + 1, 1, 24, v & 0xFFFFFF);
    }
    // Handover word: truncated TOW count and subframe number.
    NavWords& how(uint32_t tow_count, uint32_t subframe_id) {
        put(2, 1, 17, tow_count);
        return put(2, 20, 3, subframe_id);
    }
    // Word 3 bits 1-8 of subframes 4 and 5: data ID 01 and the page's SV ID.
    NavWords& page(uint32_t page_id) {
        put(3, 1, 2, 1);
        return put(3, 3, 6, page_id);
    }
};

inline uint32_t odd_parity_of_terms(uint32_t data24, bool starred, std::initializer_list<int> terms) {
    uint32_t p = starred ? 1 : 0;
    for (int d : terms) p ^= (data24 >> (24 - d)) & 1;
    return p;
}

// D25..D30 of source data bits `data24` given the previous word's D29 and D30.
inline uint32_t reference_parity(uint32_t data24, bool d29s, bool d30s) {
    uint32_t p = 0;
    p = p << 1 | odd_parity_of_terms(data24, d29s, {1, 2, 3, 5, 6, 10, 11, 12, 13, 14, 17, 18, 20, 23});
    p = p << 1 | odd_parity_of_terms(data24, d30s, {2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 19, 21, 24});
    p = p << 1 | odd_parity_of_terms(data24, d29s, {1, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 19, 20, 22});
    p = p << 1 | odd_parity_of_terms(data24, d30s, {2, 4, 5, 6, 8, 9, 13, 14, 15, 16, 17, 20, 21, 23});
    p = p << 1 | odd_parity_of_terms(data24, d30s, {1, 3, 5, 6, 7, 9, 10, 14, 15, 16, 17, 18, 21, 22, 24});
    p = p << 1 | odd_parity_of_terms(data24, d29s, {3, 5, 6, 8, 9, 10, 11, 13, 15, 19, 22, 23, 24});
    return p;
}

// One transmitted word: D29* D30*, the data bits (complemented when D30* is 1), parity.
inline uint32_t transmit_word(uint32_t data24, bool d29s, bool d30s) {
    uint32_t sent = d30s ? (~data24 & 0xFFFFFF) : data24;
    return (d29s ? 1u << 31 : 0) | (d30s ? 1u << 30 : 0) | sent << 6 | reference_parity(data24, d29s, d30s);
}

// The ten words as received, chaining D29/D30 of each word into the next. The
// previous subframe's last two bits are given; D30 = 1 there inverts the TLM word.
inline TransmittedWords transmit(const NavWords& data, bool d29_before = false, bool d30_before = false) {
    TransmittedWords out{};
    bool d29s = d29_before, d30s = d30_before;
    for (int i = 0; i < 10; ++i) {
        out[i] = transmit_word(data.w[i], d29s, d30s);
        d29s = (out[i] >> 1) & 1;
        d30s = out[i] & 1;
    }
    return out;
}

inline SubframeDataRecord subframe_record(uint8_t sv_id, const TransmittedWords& words, uint8_t channel = 1) {
    SubframeDataRecord r{};
    r.channel = channel;
    r.sv_id = sv_id;
    for (int i = 0; i < 10; ++i) r.words[i] = words[i];
    return r;
}

// The MID 8 payload carrying `words`.
inline Bytes mid8_payload(uint8_t sv_id, const TransmittedWords& words, uint8_t channel = 1) {
    PayloadBuilder b(8);
    b.u8(channel).u8(sv_id);
    for (uint32_t w : words) b.u32(w);
    return b.bytes();
}

// The same subframe as SiRFstarIV receivers also send it: MID 56 SID 5, then the bytes
// of a MID 8 after its MID.
inline Bytes as_mid56_sid5(const Bytes& mid8) {
    Bytes out(mid8.size() + 1);
    out[0] = 56;
    out[1] = 5;
    std::copy(mid8.begin() + 1, mid8.end(), out.begin() + 2);
    return out;
}

// Broadcast values as integers, in the units of their scale factors.
struct ClockParams {
    uint32_t week = 697, l2_code = 1, ura_index = 0, health = 0, iodc = 17, l2p_flag = 0;
    int32_t tgd = -11, af2 = 0, af1 = -5, af0 = 12345;
    uint32_t toc_raw = 21600;  // x16 = 345600 s
};
struct OrbitParams {
    uint32_t iode = 17;
    int32_t crs = -1234, delta_n = 12000, m0 = 0x12345678, cuc = -900, cus = 3000;
    uint32_t e = 0x00A0B0C0, sqrt_a = 0xA10CAB12, toe_raw = 21600, fit = 0;
    int32_t cic = 77, omega0 = -0x23456789, cis = -55, i0 = 0x2FEDCBA9, crc = 6000;
    int32_t omega = 0x40302010, omega_dot = -22000, idot = -300;
};
struct IonoUtcParams {
    int32_t alpha[4] = {12, 1, -1, -1};
    int32_t beta[4] = {44, 0, -3, -1};
    int32_t a1 = -4, a0 = -1;
    uint32_t tot = 99, wnt = 208;
    int32_t leap_seconds = 16;
};

inline NavWords subframe1_words(const ClockParams& c, uint32_t tow_count = 100) {
    NavWords d;
    d.how(tow_count, 1);
    d.put(3, 1, 10, c.week).put(3, 11, 2, c.l2_code).put(3, 13, 4, c.ura_index);
    d.put(3, 17, 6, c.health).put(3, 23, 2, c.iodc >> 8).put(4, 1, 1, c.l2p_flag);
    d.put(7, 17, 8, c.tgd).put(8, 1, 8, c.iodc & 0xFF).put(8, 9, 16, c.toc_raw);
    d.put(9, 1, 8, c.af2).put(9, 9, 16, c.af1).put(10, 1, 22, c.af0);
    return d;
}
inline NavWords subframe2_words(const OrbitParams& o, uint32_t tow_count = 101) {
    NavWords d;
    d.how(tow_count, 2);
    d.put(3, 1, 8, o.iode).put(3, 9, 16, o.crs).put(4, 1, 16, o.delta_n).put32(4, o.m0);
    d.put(6, 1, 16, o.cuc).put32(6, o.e).put(8, 1, 16, o.cus).put32(8, o.sqrt_a);
    d.put(10, 1, 16, o.toe_raw).put(10, 17, 1, o.fit);
    return d;
}
inline NavWords subframe3_words(const OrbitParams& o, uint32_t tow_count = 102) {
    NavWords d;
    d.how(tow_count, 3);
    d.put(3, 1, 16, o.cic).put32(3, o.omega0).put(5, 1, 16, o.cis).put32(5, o.i0);
    d.put(7, 1, 16, o.crc).put32(7, o.omega).put(9, 1, 24, o.omega_dot);
    d.put(10, 1, 8, o.iode).put(10, 9, 14, o.idot);
    return d;
}
inline NavWords page18_words(const IonoUtcParams& p, uint32_t tow_count = 103) {
    NavWords d;
    d.how(tow_count, 4).page(56);
    d.put(3, 9, 8, p.alpha[0]).put(3, 17, 8, p.alpha[1]).put(4, 1, 8, p.alpha[2]);
    d.put(4, 9, 8, p.alpha[3]).put(4, 17, 8, p.beta[0]).put(5, 1, 8, p.beta[1]);
    d.put(5, 9, 8, p.beta[2]).put(5, 17, 8, p.beta[3]).put(6, 1, 24, p.a1);
    d.put(7, 1, 24, static_cast<uint32_t>(p.a0) >> 8).put(8, 1, 8, p.a0 & 0xFF);
    d.put(8, 9, 8, p.tot).put(8, 17, 8, p.wnt).put(9, 1, 8, p.leap_seconds);
    return d;
}
