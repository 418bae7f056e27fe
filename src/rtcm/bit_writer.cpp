#include "rtcm/bit_writer.h"

namespace skytrawl {

namespace {

// Fields of 0 to 32 bits gathered in a 64-bit register and stored 32 bits at a time.
// The first byte starts with the buffer's own bits before the start position and the
// last byte keeps the buffer's bits after the end, so the bytes written are those that
// setting or clearing every target bit on its own gives.
struct BitAccumulator {
    uint8_t* buffer;
    uint32_t byte;     // index of the next byte to store
    uint64_t pending;  // the low `count` bits are the next bits of the stream
    uint32_t count;    // below 32 between fields
};

BitAccumulator start_at(uint8_t* buffer, uint32_t position) {
    const uint32_t kept = position % 8;
    const uint32_t byte = position / 8;
    const uint64_t before = kept == 0 ? 0u : static_cast<uint64_t>(buffer[byte] >> (8 - kept));
    return BitAccumulator{buffer, byte, before, kept};
}

void store_byte(BitAccumulator& bits) {
    bits.count -= 8;
    bits.buffer[bits.byte++] = static_cast<uint8_t>(bits.pending >> bits.count);
}

void add_field(BitAccumulator& bits, uint32_t width, uint32_t value) {
    bits.pending = (bits.pending << width) | (value & ((uint64_t{1} << width) - 1));
    bits.count += width;
    if (bits.count >= 32) {
        bits.count -= 32;
        const uint32_t word = static_cast<uint32_t>(bits.pending >> bits.count);
        uint8_t* out = bits.buffer + bits.byte;
        out[0] = static_cast<uint8_t>(word >> 24);
        out[1] = static_cast<uint8_t>(word >> 16);
        out[2] = static_cast<uint8_t>(word >> 8);
        out[3] = static_cast<uint8_t>(word);
        bits.byte += 4;
    }
}

// Stores the whole bytes left, then the bits of a last, partial byte in front of the
// buffer's bits after them.
void finish(BitAccumulator& bits) {
    while (bits.count >= 8) store_byte(bits);
    if (bits.count == 0) return;
    const uint32_t after = 8 - bits.count;
    const uint8_t keep = static_cast<uint8_t>((1u << after) - 1);
    uint8_t& target = bits.buffer[bits.byte];
    target = static_cast<uint8_t>((target & keep) | ((bits.pending << after) & ~keep & 0xFFu));
}

}  // namespace

int32_t put_bits(uint8_t* buffer, uint32_t position, int32_t count, uint32_t value) {
    if (count <= 0) return count;
    BitAccumulator bits = start_at(buffer, position);
    // Bits of a field wider than 32 above the value's bit 31 are zeros.
    for (int32_t zeros = count - 32; zeros > 0; zeros -= 8) add_field(bits, zeros < 8 ? zeros : 8, 0);
    add_field(bits, count < 32 ? static_cast<uint32_t>(count) : 32u, value);
    finish(bits);
    return count;
}

uint32_t put_fields(uint8_t* buffer, uint32_t position, const BitField* fields, uint32_t count) {
    BitAccumulator bits = start_at(buffer, position);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t width = fields[i].width;
        if (width >= 0 && width <= 32) {
            add_field(bits, static_cast<uint32_t>(width), fields[i].value);
            position += static_cast<uint32_t>(width);
            continue;
        }
        // Wider fields and negative counts, rare: through put_bits from the bits so far.
        finish(bits);
        position += static_cast<uint32_t>(put_bits(buffer, position, width, fields[i].value));
        bits = start_at(buffer, position);
    }
    finish(bits);
    return position;
}

}  // namespace skytrawl
