#include "navmsg/parity.h"

namespace skytrawl {

const uint32_t parity_masks[6] = {
    0xBB1F3480u,  // D25: D29*, d1 d2 d3 d5 d6 d10 d11 d12 d13 d14 d17 d18 d20 d23
    0x5D8F9A40u,  // D26: D30*, d2 d3 d4 d6 d7 d11 d12 d13 d14 d15 d18 d19 d21 d24
    0xAEC7CD00u,  // D27: D29*, d1 d3 d4 d5 d7 d8 d12 d13 d14 d15 d16 d19 d20 d22
    0x5763E680u,  // D28: D30*, d2 d4 d5 d6 d8 d9 d13 d14 d15 d16 d17 d20 d21 d23
    0x6BB1F340u,  // D29: D30*, d1 d3 d5 d6 d7 d9 d10 d14 d15 d16 d17 d18 d21 d22 d24
    0x8B7A89C0u,  // D30: D29*, d3 d5 d6 d8 d9 d10 d11 d13 d15 d19 d22 d23 d24
};

const uint8_t byte_parity_table[256] = {
    0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1,
    1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0,
    1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0,
    0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1,
    1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0,
    0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1,
    0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1,
    1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0,
};

namespace {

constexpr uint32_t kPreamble = 0x8B;
constexpr uint32_t kPreambleInverted = 0x74;
constexpr uint32_t kD30Star = 1u << 30;
constexpr uint32_t kDataBits = 0x3FFFFFC0u;

uint32_t odd_parity(uint32_t v) {
    return byte_parity_table[v & 0xFF] ^ byte_parity_table[(v >> 8) & 0xFF] ^
           byte_parity_table[(v >> 16) & 0xFF] ^ byte_parity_table[v >> 24];
}

uint32_t data_bits(uint32_t word) {
    return (word >> 6) & 0xFFFFFF;
}

}  // namespace

uint32_t word_parity(uint32_t word) {
    uint32_t parity = 0;
    for (uint32_t mask : parity_masks) parity = (parity << 1) | odd_parity(word & mask);
    return parity;
}

bool subframe_words_check(uint32_t words[10]) {
    uint32_t preamble = (words[0] >> 22) & 0xFF;
    if (preamble != kPreamble && preamble != kPreambleInverted) return false;
    // The TLM word's own parity and inversion are not checked: only its preamble counts.
    words[0] = data_bits(words[0]);
    for (int i = 1; i < 10; ++i) {
        uint32_t word = words[i];
        if (word & kD30Star) word ^= kDataBits;
        if (word_parity(word) != (word & 0x3F)) return false;
        words[i] = data_bits(word);
    }
    return true;
}

int32_t interpret_subframe_raw(SubframeRecord* record, uint8_t sv_id, uint32_t words[10]) {
    if (!subframe_words_check(words)) return 0;
    return interpret_subframe(record, sv_id, words);
}

}  // namespace skytrawl
