// The SiRF binary frame checksum: the payload bytes summed, kept to 15 bits.
#pragma once
#include <cstdint>

namespace skytrawl {

// Payloads up to 1016 bytes, the longest a frame in the read buffer can carry.
uint32_t payload_checksum(const uint8_t* payload, uint32_t length);

}  // namespace skytrawl
