// Reading RTCM frames back in tests: field extraction and frame splitting.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The `count` bits at `position` (most significant first) as an unsigned value.
inline uint32_t get_bits(const uint8_t* buffer, uint32_t position, uint32_t count) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t p = position + i;
        value = (value << 1) | ((buffer[p / 8] >> (7 - p % 8)) & 1u);
    }
    return value;
}

// The same field read as a two's-complement signed value.
inline int32_t get_signed_bits(const uint8_t* buffer, uint32_t position, uint32_t count) {
    const uint32_t raw = get_bits(buffer, position, count);
    if (count < 32 && (raw >> (count - 1)) & 1u) return static_cast<int32_t>(raw | ~((1u << count) - 1));
    return static_cast<int32_t>(raw);
}

struct RtcmFrame {
    std::vector<uint8_t> payload;
    uint32_t crc;  // as sent
};

// Splits a stream of well-formed frames; an ill-formed stream ends the list early and
// sets `complete` to false.
inline std::vector<RtcmFrame> split_frames(const std::string& stream, bool* complete = nullptr) {
    std::vector<RtcmFrame> frames;
    size_t at = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
    while (at + 3 <= stream.size() && bytes[at] == 0xD3) {
        const uint32_t length = ((bytes[at + 1] & 3u) << 8) | bytes[at + 2];
        if (at + 3 + length + 3 > stream.size()) break;
        RtcmFrame frame;
        frame.payload.assign(bytes + at + 3, bytes + at + 3 + length);
        const uint8_t* c = bytes + at + 3 + length;
        frame.crc = (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
        frames.push_back(std::move(frame));
        at += 3 + length + 3;
    }
    if (complete) *complete = (at == stream.size());
    return frames;
}
