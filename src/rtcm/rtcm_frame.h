// RTCM 3 transport frames: preamble, 10-bit length, payload, CRC-24Q.
#pragma once
#include <cstdint>
#include <cstdio>

namespace skytrawl {

inline constexpr uint32_t kRtcmMaxPayload = 1023;

// Frames `payload` and sends the frame to `output` in one write, so that it reaches
// the stream whole. Returns 0 when every byte was written and -1 when the
// write came up short (nothing is retried) or the payload does not fit a frame.
int32_t write_rtcm_frame(FILE* output, const uint8_t* payload, uint32_t length);

}  // namespace skytrawl
