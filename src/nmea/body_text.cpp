#include "nmea/body_text.h"

#include <cstring>

#include "text/number_text.h"

namespace {

uint32_t room_left(const BodyText& body) {
    return kBodyTextSize - body.length;
}

}  // namespace

void put_zero_padded(BodyText& body, uint32_t value, uint32_t width) {
    char digits[10];  // 4294967295
    uint32_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (; width > count && room_left(body) > 0; --width) body.text[body.length++] = '0';
    put_text(body, std::string_view(digits + sizeof digits - count, count));
}

void put_one_decimal(BodyText& body, double value) {
    if (room_left(body) < kNumberTextMax) return;
    const char* end = put_fixed(body.text + body.length, value, 1);
    body.length = static_cast<uint32_t>(end - body.text);
}

void finish_body(const BodyText& body, char* out, uint32_t* capacity) {
    if (*capacity == 0) return;
    const uint32_t length = body.length < *capacity ? body.length : *capacity - 1;
    std::memcpy(out, body.text, length);
    out[length] = '\0';
    *capacity = length;
}
