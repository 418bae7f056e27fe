// SiRF binary framing for what the host sends: 0xA0 0xA2, the payload length, the
// payload, its checksum and 0xB0 0xB3.
#pragma once
#include <cstdint>

namespace skytrawl {

// Bytes of framing around a payload.
constexpr uint32_t kFrameOverhead = 8;

// Frames `payload` into `frame`. Returns the frame's length, or 0 when it does not fit
// `capacity` or the payload is empty or longer than a frame may carry.
uint32_t write_sirf_frame(const uint8_t* payload, uint32_t length, uint8_t* frame, uint32_t capacity);

}  // namespace skytrawl
