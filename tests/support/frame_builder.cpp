/*
 * Appends fields to a payload as bytes and wraps payloads in frames. The wider integers and the
 * floating-point fields are split into halves and end in u8, which alone fixes the byte order; the
 * builder returns itself so that calls can be chained.
 */
#include "support/frame_builder.h"

#include <algorithm>
#include <cstring>

PayloadBuilder& PayloadBuilder::u8(uint32_t v) {
    // Only the low 8 bits are kept, which the wider fields rely on; i8(-1) gives 0xFF.
    bytes_.push_back(static_cast<uint8_t>(v));
    return *this;
}
PayloadBuilder& PayloadBuilder::u16(uint32_t v) {
    // 0x1234 appends 0x12, then 0x34.
    u8(v >> 8);
    return u8(v);
}
PayloadBuilder& PayloadBuilder::u32(uint32_t v) {
    u16(v >> 16);
    return u16(v);
}
PayloadBuilder& PayloadBuilder::f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
PayloadBuilder& PayloadBuilder::f64(double v, bool alternate) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    uint32_t high = static_cast<uint32_t>(bits >> 32), low = static_cast<uint32_t>(bits);
    if (alternate) return u32(high).u32(low);
    // 1.0 has the words 0x3FF00000 and 0, so it goes out as 00 00 00 00 3F F0 00 00.
    return u32(low).u32(high);
}
PayloadBuilder& PayloadBuilder::raw(std::initializer_list<uint8_t> b) {
    bytes_.insert(bytes_.end(), b);
    return *this;
}
PayloadBuilder& PayloadBuilder::raw(const Bytes& b) {
    bytes_.insert(bytes_.end(), b.begin(), b.end());
    return *this;
}
PayloadBuilder& PayloadBuilder::text(const std::string& s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
}
PayloadBuilder& PayloadBuilder::zeros(size_t n) {
    return repeat_u8(0, n);
}
PayloadBuilder& PayloadBuilder::repeat_u8(uint32_t v, size_t n) {
    bytes_.insert(bytes_.end(), n, static_cast<uint8_t>(v));
    return *this;
}

uint16_t sirf_checksum(const Bytes& payload) {
    uint32_t sum = 0;
    for (uint8_t b : payload) sum += b;
    // The top bit is dropped: a sum of 0x8001 becomes 0x0001.
    return static_cast<uint16_t>(sum & 0x7FFF);
}

Bytes sirf_frame(const Bytes& payload) {
    Bytes frame(4 + payload.size());
    frame[0] = 0xA0;
    frame[1] = 0xA2;
    // The length counts the payload only, high byte first: 300 bytes give 0x01, 0x2C.
    frame[2] = static_cast<uint8_t>(payload.size() >> 8);
    frame[3] = static_cast<uint8_t>(payload.size());
    std::copy(payload.begin(), payload.end(), frame.begin() + 4);
    uint16_t sum = sirf_checksum(payload);
    frame.push_back(static_cast<uint8_t>(sum >> 8));
    frame.push_back(static_cast<uint8_t>(sum));
    frame.push_back(0xB0);
    frame.push_back(0xB3);
    return frame;
}

Bytes sirf_frames(const std::vector<Bytes>& payloads) {
    Bytes all;
    for (const Bytes& p : payloads) {
        Bytes f = sirf_frame(p);
        all.insert(all.end(), f.begin(), f.end());
    }
    return all;
}
