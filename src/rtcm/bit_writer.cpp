#include "rtcm/bit_writer.h"

int32_t put_bits(uint8_t* buffer, uint32_t position, int32_t count, uint32_t value) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t shift = count - 1 - i;  // bit of `value` that lands here
        const uint32_t bit = shift < 32 ? (value >> shift) & 1u : 0u;
        const uint32_t target = position + static_cast<uint32_t>(i);
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (target % 8));
        if (bit) {
            buffer[target / 8] |= mask;
        } else {
            buffer[target / 8] &= static_cast<uint8_t>(~mask);
        }
    }
    return count;
}

uint32_t put_fields(uint8_t* buffer, uint32_t position, const BitField* fields, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        position += static_cast<uint32_t>(put_bits(buffer, position, fields[i].width, fields[i].value));
    }
    return position;
}
