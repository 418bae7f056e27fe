#include "rtcm/crc24q.h"

#include <array>
#include <cstddef>

namespace skytrawl {

namespace {

// x^24 + x^23 + x^18 + x^17 + x^14 + x^11 + x^10 + x^7 + x^6 + x^5 + x^4 + x^3 + x + 1,
// processed most significant bit first, initial value 0, no reflection, no final XOR.
constexpr uint32_t kPolynomial = 0x1864CFBu;

// The CRC runs in the top 24 bits of a 32-bit register, so that four message bytes line
// up with the register. tables[k][b] is the register after byte b followed by k zero
// bytes, from a zero register; eight bytes at a time then take eight lookups.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables make_tables() {
    Tables tables{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000u) crc ^= kPolynomial;
        }
        tables[0][byte] = (crc & 0xFFFFFFu) << 8;
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            const uint32_t previous = tables[k - 1][byte];
            tables[k][byte] = (previous << 8) ^ tables[0][previous >> 24];
        }
    }
    return tables;
}

constexpr Tables kTables = make_tables();

uint32_t big_endian_word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t update(uint32_t reg, const uint8_t* bytes, uint32_t length) {
    const auto& t = kTables;
    for (; length >= 8; length -= 8, bytes += 8) {
        const uint32_t high = reg ^ big_endian_word(bytes);
        const uint32_t low = big_endian_word(bytes + 4);
        reg = t[7][high >> 24] ^ t[6][(high >> 16) & 0xFFu] ^ t[5][(high >> 8) & 0xFFu] ^ t[4][high & 0xFFu] ^
              t[3][low >> 24] ^ t[2][(low >> 16) & 0xFFu] ^ t[1][(low >> 8) & 0xFFu] ^ t[0][low & 0xFFu];
    }
    for (; length > 0; --length, ++bytes) reg = (reg << 8) ^ t[0][(reg >> 24) ^ *bytes];
    return reg;
}

}  // namespace

uint32_t crc24q(const ByteRange* ranges, uint32_t count) {
    uint32_t reg = 0;
    for (uint32_t r = 0; r < count; ++r) reg = update(reg, ranges[r].start, ranges[r].length);
    return reg >> 8;
}

}  // namespace skytrawl
