// Lays fields into an RTCM payload buffer, most significant bit first.
#pragma once
#include <cstdint>

namespace skytrawl {

// Writes the `count` low bits of `value` at bit `position` of `buffer` (bit 0 is the
// most significant bit of byte 0). Each target bit is set or cleared on its own, so
// the buffer need not be cleared and bits outside the field keep their values. A
// signed quantity is passed as its two's-complement pattern; a value too wide for its
// field is cut to its low bits. Returns `count`; a count of 0 or less writes nothing.
int32_t put_bits(uint8_t* buffer, uint32_t position, int32_t count, uint32_t value);

// One field of a message layout: its width in bits and the value to send.
struct BitField {
    int32_t width;
    uint32_t value;
};

// Writes the fields one after another from bit `position`; returns the position after
// the last one.
uint32_t put_fields(uint8_t* buffer, uint32_t position, const BitField* fields, uint32_t count);

}  // namespace skytrawl
