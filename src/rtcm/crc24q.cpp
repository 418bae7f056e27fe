#include "rtcm/crc24q.h"

#include <array>

namespace {

// x^24 + x^23 + x^18 + x^17 + x^14 + x^11 + x^10 + x^7 + x^6 + x^5 + x^4 + x^3 + x + 1,
// processed most significant bit first, initial value 0, no reflection, no final XOR.
constexpr uint32_t kPolynomial = 0x1864CFBu;

constexpr std::array<uint32_t, 256> make_table() {
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000u) crc ^= kPolynomial;
        }
        table[byte] = crc & 0xFFFFFFu;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kTable = make_table();

}  // namespace

uint32_t crc24q(const ByteRange* ranges, uint32_t count) {
    uint32_t crc = 0;
    for (uint32_t r = 0; r < count; ++r) {
        const uint8_t* bytes = ranges[r].start;
        for (uint32_t i = 0; i < ranges[r].length; ++i) {
            // Bits above bit 23 never reach the index, so they are only cut at the end.
            crc = (crc << 8) ^ kTable[bytes[i] ^ ((crc >> 16) & 0xFFu)];
        }
    }
    return crc & 0xFFFFFFu;
}
