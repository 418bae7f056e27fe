// Assembling a sentence body piece by piece, with the digits printf's conversions would
// give, before it goes into the room the caller offers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "text/number_text.h"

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

// "%0<width>u" of any value and width, piece by piece.
void put_zero_padded_slowly(BodyText& body, uint32_t value, uint32_t width);

// "%0<width>u": at least `width` digits, zeros in front. Also "%02d" of values never negative.
// Inline for the short fields (times, satellites, angles): below 1000, at most 3 wide.
inline void put_zero_padded(BodyText& body, uint32_t value, uint32_t width) {
    if (value < 1000 && width <= 3 && kBodyTextSize - body.length >= 3) {
        const uint32_t digits = value < 10 ? 1 : value < 100 ? 2 : 3;
        const uint32_t count = width > digits ? width : digits;
        body.length += count;
        number_text::write_digits32(body.text + body.length, value, static_cast<int>(count));
        return;
    }
    put_zero_padded_slowly(body, value, width);
}
// "%.1f"
void put_one_decimal(BodyText& body, double value);

// Copies the body into `capacity` bytes as snprintf would leave it (the beginning that
// fits, terminated) and reports the length copied back through `capacity`.
void finish_body(const BodyText& body, char* out, uint32_t* capacity);

}  // namespace skytrawl
