// CRC-24Q, the checksum of RTCM 3 frames.
#pragma once
#include <cstdint>

namespace skytrawl {

struct ByteRange {
    const uint8_t* start;
    uint32_t length;
};

// Runs the CRC over `count` ranges in order as one continuous byte stream and returns
// the 24-bit result in the low bits.
uint32_t crc24q(const ByteRange* ranges, uint32_t count);

}  // namespace skytrawl
