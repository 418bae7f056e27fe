// Builds SiRF payloads field by field and wraps them in frames, for test fixtures.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

class PayloadBuilder {
  public:
    explicit PayloadBuilder(uint8_t mid) { bytes_.push_back(mid); }
    PayloadBuilder(uint8_t mid, uint8_t sid) {
        bytes_.push_back(mid);
        bytes_.push_back(sid);
    }

    PayloadBuilder& u8(uint32_t v);
    PayloadBuilder& i8(int32_t v) { return u8(static_cast<uint32_t>(v)); }
    PayloadBuilder& u16(uint32_t v);  // big-endian
    PayloadBuilder& i16(int32_t v) { return u16(static_cast<uint32_t>(v)); }
    PayloadBuilder& u32(uint32_t v);  // big-endian
    PayloadBuilder& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    PayloadBuilder& f32(float v);  // big-endian IEEE single
    // A double as the receiver sends it: by default the less significant 32-bit word
    // first (each word big-endian); `alternate` gives the plain big-endian order (-2).
    PayloadBuilder& f64(double v, bool alternate = false);
    PayloadBuilder& raw(std::initializer_list<uint8_t> b);
    PayloadBuilder& raw(const Bytes& b);
    PayloadBuilder& text(const std::string& s);
    PayloadBuilder& zeros(size_t n);
    PayloadBuilder& repeat_u8(uint32_t v, size_t n);

    size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }
    operator const Bytes&() const { return bytes_; }

  private:
    Bytes bytes_;
};

// 0xA0 0xA2, length, payload, 15-bit checksum, 0xB0 0xB3.
Bytes sirf_frame(const Bytes& payload);
// Frames each payload and concatenates them.
Bytes sirf_frames(const std::vector<Bytes>& payloads);
// The receiver's checksum: the payload bytes summed, kept to 15 bits.
uint16_t sirf_checksum(const Bytes& payload);
