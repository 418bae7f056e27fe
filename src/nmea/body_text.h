// Assembling a sentence body piece by piece, with the digits printf's conversions would
// give, before it goes into the room the caller offers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

namespace skytrawl {

// Far more than any body needs (the longest standard body is under 200 characters), so
// that every number conversion finds the room the fast formatters ask for.
inline constexpr uint32_t kBodyTextSize = 1024;

struct BodyText {
    char text[kBodyTextSize];
    uint32_t length = 0;
};

inline void put_text(BodyText& body, std::string_view text) {
    const uint32_t room = kBodyTextSize - body.length;
    if (text.size() > room) text = text.substr(0, room);
    std::memcpy(body.text + body.length, text.data(), text.size());
    body.length += static_cast<uint32_t>(text.size());
}

inline void put_char(BodyText& body, char c) {
    if (body.length < kBodyTextSize) body.text[body.length++] = c;
}

// "%0<width>u": at least `width` digits, zeros in front. Also "%02d" of values never negative.
void put_zero_padded(BodyText& body, uint32_t value, uint32_t width);
// "%.1f"
void put_one_decimal(BodyText& body, double value);

// Copies the body into `capacity` bytes as snprintf would leave it (the beginning that
// fits, terminated) and reports the length copied back through `capacity`.
void finish_body(const BodyText& body, char* out, uint32_t* capacity);

}  // namespace skytrawl
