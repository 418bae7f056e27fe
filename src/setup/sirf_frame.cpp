/*
 * Wraps a payload in SiRF framing, with length and checksum sent high byte first.
 */
#include "setup/sirf_frame.h"

#include <cstring>

#include "codec/payload_checksum.h"

namespace skytrawl {

uint32_t write_sirf_frame(const uint8_t* payload, uint32_t length, uint8_t* frame, uint32_t capacity) {
    // Tested before the first write, so a refusal leaves `frame` untouched. A 9-byte payload needs
    // 17 bytes.
    if (length == 0 || length > 1016 || length + kFrameOverhead > capacity) return 0;
    const uint32_t checksum = payload_checksum(payload, length);
    frame[0] = 0xA0;
    frame[1] = 0xA2;
    // A length of 300 (0x012C) becomes 01 2C.
    frame[2] = static_cast<uint8_t>(length >> 8);
    frame[3] = static_cast<uint8_t>(length);
    std::memcpy(frame + 4, payload, length);
    frame[4 + length] = static_cast<uint8_t>(checksum >> 8);
    frame[5 + length] = static_cast<uint8_t>(checksum);
    frame[6 + length] = 0xB0;
    frame[7 + length] = 0xB3;
    return length + kFrameOverhead;
}

}  // namespace skytrawl
