#include "rtcm/bit_writer.h"

int32_t put_bits(uint8_t* buffer, uint32_t position, int32_t count, uint32_t value) {
    // A byte at a time: each step fills the bits of one target byte that the field
    // covers and keeps the others, which gives the same bytes as setting or clearing
    // every target bit on its own.
    uint32_t remaining = count > 0 ? static_cast<uint32_t>(count) : 0u;
    while (remaining > 0) {
        const uint32_t offset = position % 8;  // first target bit within the byte
        const uint32_t room = 8 - offset;
        const uint32_t take = remaining < room ? remaining : room;
        const uint32_t shift = remaining - take;  // value bit that lands at the step's last bit
        // Bits of a field wider than 32 above the value's bit 31 are zeros.
        const uint32_t chunk = shift < 32 ? (value >> shift) & ((1u << take) - 1) : 0u;
        const uint32_t low = room - take;  // target bits after the step's last bit
        const uint8_t mask = static_cast<uint8_t>(((1u << take) - 1) << low);
        uint8_t& target = buffer[position / 8];
        target = static_cast<uint8_t>((target & ~mask) | (chunk << low));
        position += take;
        remaining -= take;
    }
    return count;
}

uint32_t put_fields(uint8_t* buffer, uint32_t position, const BitField* fields, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) {
        position += static_cast<uint32_t>(put_bits(buffer, position, fields[i].width, fields[i].value));
    }
    return position;
}
