#include "simulate/subframe_words.h"

#include <bit>
#include <cstddef>
#include <initializer_list>

namespace sim {

namespace {

// Mask of source data bits d1..d24 over a 24-bit value (d1 in bit 23).
constexpr uint32_t data_mask(std::initializer_list<int> bits) {
    uint32_t m = 0;
    for (int b : bits) m |= 1u << (24 - b);
    return m;
}

struct ParityEquation {
    bool uses_d30;  // starred term: D30* when true, D29* otherwise
    uint32_t data;  // source data bits in the sum
};

// IS-GPS-200 parity equations of D25 to D30.
constexpr ParityEquation kEquations[6] = {
    {false, data_mask({1, 2, 3, 5, 6, 10, 11, 12, 13, 14, 17, 18, 20, 23})},
    {true, data_mask({2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 19, 21, 24})},
    {false, data_mask({1, 3, 4, 5, 7, 8, 12, 13, 14, 15, 16, 19, 20, 22})},
    {true, data_mask({2, 4, 5, 6, 8, 9, 13, 14, 15, 16, 17, 20, 21, 23})},
    {true, data_mask({1, 3, 5, 6, 7, 9, 10, 14, 15, 16, 17, 18, 21, 22, 24})},
    {false, data_mask({3, 5, 6, 8, 9, 10, 11, 13, 15, 19, 22, 23, 24})},
};

constexpr uint32_t kDataBits = 0xFFFFFF;

}  // namespace

void put_bits(SubframeData& data, int word, int first, int count, uint32_t value) {
    const uint32_t mask = count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
    const int shift = 25 - first - count;
    uint32_t& w = data[static_cast<size_t>(word - 1)];
    w = (w & ~(mask << shift)) | ((value & mask) << shift);
}

uint32_t parity_bits(uint32_t data24, uint32_t prev_d29, uint32_t prev_d30) {
    uint32_t parity = 0;
    for (const ParityEquation& eq : kEquations) {
        const uint32_t starred = eq.uses_d30 ? prev_d30 : prev_d29;
        const uint32_t bit = (starred ^ static_cast<uint32_t>(std::popcount(data24 & eq.data))) & 1u;
        parity = parity << 1 | bit;
    }
    return parity;
}

uint32_t transmit_word(uint32_t data24, uint32_t prev_d29, uint32_t prev_d30) {
    data24 &= kDataBits;
    const uint32_t sent = prev_d30 ? data24 ^ kDataBits : data24;
    return (prev_d29 & 1u) << 31 | (prev_d30 & 1u) << 30 | sent << 6 |
           parity_bits(data24, prev_d29, prev_d30);
}

SubframeWords transmit_subframe(SubframeData data, bool inverted) {
    SubframeWords out{};
    uint32_t d29 = 0, d30 = 0;
    for (size_t i = 0; i < 10; ++i) {
        // Words 2 and 10 end with two bits that carry no data: pick them so that the
        // word's D29 and D30 come out 0.
        if (i == 1 || i == 9) {
            for (uint32_t t = 0; t < 4; ++t) {
                const uint32_t candidate = (data[i] & ~3u) | t;
                if ((transmit_word(candidate, d29, d30) & 3u) == 0) {
                    data[i] = candidate;
                    break;
                }
            }
        }
        out[i] = transmit_word(data[i], d29, d30);
        d29 = (out[i] >> 1) & 1u;
        d30 = out[i] & 1u;
    }
    if (inverted) {
        for (uint32_t& w : out) w = ~w;
    }
    return out;
}

}  // namespace sim
