#include "track/track_text.h"

#include <cstring>

#include "fix/solution_fix.h"
#include "text/number_text.h"

namespace skytrawl {

namespace {

// The magnitude of `value` in units of 10^-`decimals`, with its sign.
char* put_scaled(char* out, int32_t value, uint32_t scale, int decimals) {
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        *out++ = '-';
        magnitude = 0u - magnitude;
    }
    out = put_decimal(out, magnitude / scale);
    *out++ = '.';
    return put_zero_padded(out, magnitude % scale, static_cast<unsigned>(decimals));
}

char* put_two(char* out, uint32_t v) {
    return put_zero_padded(out, v, 2);
}

}  // namespace

char* put_degrees(char* out, int32_t units) {
    return put_scaled(out, units, 10000000, 7);
}

char* put_metres(char* out, int32_t centimetres) {
    return put_scaled(out, centimetres, 100, 2);
}

char* put_dilution(char* out, uint8_t fifths) {
    return put_scaled(out, int32_t{fifths} * 2, 10, 1);
}

bool dilution_known(uint8_t fifths) {
    return fifths != 0 && fifths != kNoDop;
}

char* put_utc(char* out, const PointTime& t) {
    out = put_zero_padded(out, t.year, 4);
    *out++ = '-';
    out = put_two(out, t.month);
    *out++ = '-';
    out = put_two(out, t.day);
    *out++ = 'T';
    out = put_two(out, t.hour);
    *out++ = ':';
    out = put_two(out, t.minute);
    *out++ = ':';
    out = put_two(out, t.millisecond_of_minute / 1000u);
    const uint32_t milliseconds = t.millisecond_of_minute % 1000u;
    if (milliseconds != 0) {
        *out++ = '.';
        out = put_zero_padded(out, milliseconds, 3);
    }
    *out++ = 'Z';
    return out;
}

char* put_literal(char* out, const char* text) {
    const size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace skytrawl
