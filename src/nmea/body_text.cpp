#include "nmea/body_text.h"

#include <cstring>

#include "text/number_text.h"

namespace skytrawl {

namespace {

uint32_t room_left(const BodyText& body) {
    return kBodyTextSize - body.length;
}

}  // namespace

void put_zero_padded_slowly(BodyText& body, uint32_t value, uint32_t width) {
    if (room_left(body) >= kNumberTextMax && width <= kNumberTextMax) {
        body.length =
            static_cast<uint32_t>(put_zero_padded(body.text + body.length, value, width) - body.text);
        return;
    }
    char digits[10];  // 4294967295
    const char* end = put_decimal(digits, value);
    const uint32_t count = static_cast<uint32_t>(end - digits);
    for (; width > count && room_left(body) > 0; --width) body.text[body.length++] = '0';
    put_text(body, std::string_view(digits, count));
}

void put_one_decimal(BodyText& body, double value) {
    if (room_left(body) < kNumberTextMax) return;
    const char* end = put_fixed(body.text + body.length, value, 1);
    body.length = static_cast<uint32_t>(end - body.text);
}

void finish_body(const BodyText& body, char* out, uint32_t* capacity) {
    if (*capacity == 0) return;
    // Room for 5 and a body of 8 copies 4 characters plus the terminator and reports 4.
    const uint32_t length = body.length < *capacity ? body.length : *capacity - 1;
    std::memcpy(out, body.text, length);
    out[length] = '\0';
    *capacity = length;
}

}  // namespace skytrawl
