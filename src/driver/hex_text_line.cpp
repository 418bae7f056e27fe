#include "driver/hex_text_line.h"

#include <cstring>

#include "codec/payload_checksum.h"

namespace skytrawl {

namespace {

constexpr size_t kFraming = 8;  // start, length, checksum, end

bool is_blank(uint8_t c) {
    return c == ' ' || c == '\t';
}
bool is_digit(uint8_t c) {
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit, or -1.
int hex_value(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Cursor {
    const uint8_t* at;
    const uint8_t* end;
};

// Passes over `min` to `max` digits; false (cursor unmoved by the caller's copy) when fewer.
bool take_digits(Cursor& c, int min, int max) {
    int n = 0;
    while (c.at < c.end && n < max && is_digit(*c.at)) ++c.at, ++n;
    return n >= min;
}

bool take_char(Cursor& c, uint8_t ch) {
    if (c.at == c.end || *c.at != ch) return false;
    ++c.at;
    return true;
}

// A field of the prefix ends at blanks or the line's end.
bool take_field_end(Cursor& c) {
    if (c.at != c.end && !is_blank(*c.at)) return false;
    while (c.at < c.end && is_blank(*c.at)) ++c.at;
    return true;
}

// MM/DD/YYYY (or M/D/YY), then blanks.
bool take_date(Cursor& c) {
    Cursor t = c;
    if (!take_digits(t, 1, 2) || !take_char(t, '/') || !take_digits(t, 1, 2) || !take_char(t, '/'))
        return false;
    const uint8_t* year = t.at;
    if (!take_digits(t, 2, 4) || t.at - year == 3 || !take_field_end(t)) return false;
    c = t;
    return true;
}

// HH:MM:SS with any fraction, then blanks.
bool take_time(Cursor& c) {
    Cursor t = c;
    if (!take_digits(t, 1, 2) || !take_char(t, ':') || !take_digits(t, 2, 2) || !take_char(t, ':') ||
        !take_digits(t, 2, 2))
        return false;
    if (take_char(t, '.') && !take_digits(t, 1, 9)) return false;
    if (!take_field_end(t)) return false;
    c = t;
    return true;
}

// (N), then blanks.
bool take_channel(Cursor& c) {
    Cursor t = c;
    if (!take_char(t, '(') || !take_digits(t, 1, 3) || !take_char(t, ')') || !take_field_end(t)) return false;
    c = t;
    return true;
}

// Frames a payload in place: it was spelled at frame + 4.
size_t frame_payload(uint8_t* frame, size_t length) {
    frame[0] = 0xA0;
    frame[1] = 0xA2;
    frame[2] = static_cast<uint8_t>(length >> 8);
    frame[3] = static_cast<uint8_t>(length);
    const uint32_t checksum = payload_checksum(frame + 4, static_cast<uint32_t>(length));
    frame[4 + length] = static_cast<uint8_t>(checksum >> 8);
    frame[5 + length] = static_cast<uint8_t>(checksum);
    frame[6 + length] = 0xB0;
    frame[7 + length] = 0xB3;
    return length + kFraming;
}

}  // namespace

HexLine spell_hex_line(const uint8_t* line, size_t length, uint8_t* frame, size_t room, size_t* spelled) {
    *spelled = 0;
    Cursor c{line, line + length};
    while (c.end > c.at && (c.end[-1] == '\n' || c.end[-1] == '\r' || is_blank(c.end[-1]))) --c.end;
    while (c.at < c.end && is_blank(*c.at)) ++c.at;
    if (c.at == c.end) return HexLine::Blank;
    take_date(c);
    take_time(c);
    take_channel(c);
    if (room < kFraming) return HexLine::NotHex;
    // Spelled at frame + 4, where a payload stays; a framed line moves to the front.
    uint8_t* bytes = frame + 4;
    const size_t capacity = room - kFraming;
    size_t count = 0;
    while (c.at < c.end) {
        const int high = hex_value(*c.at);
        const int low = c.at + 1 < c.end ? hex_value(c.at[1]) : -1;
        if (high < 0 || low < 0 || count == capacity) return HexLine::NotHex;
        bytes[count++] = static_cast<uint8_t>(high << 4 | low);
        c.at += 2;
        if (c.at < c.end && is_blank(*c.at)) {
            while (c.at < c.end && is_blank(*c.at)) ++c.at;
        }
    }
    if (count == 0) return HexLine::NotHex;
    if (count >= 2 && bytes[0] == 0xA0 && bytes[1] == 0xA2) {
        std::memmove(frame, bytes, count);
        *spelled = count;
    } else {
        *spelled = frame_payload(frame, count);
    }
    return HexLine::Bytes;
}

bool reads_as_hex_text(const uint8_t* head, size_t count, bool whole) {
    uint32_t hex_lines = 0, other_lines = 0;
    bool long_enough = false;
    uint8_t frame[1024];
    const uint8_t* end = head + count;
    for (const uint8_t* line = head; line < end;) {
        const uint8_t* newline = static_cast<const uint8_t*>(std::memchr(line, '\n', end - line));
        if (newline == nullptr && !whole) break;
        const uint8_t* line_end = newline != nullptr ? newline + 1 : end;
        size_t spelled = 0;
        switch (spell_hex_line(line, line_end - line, frame, sizeof frame, &spelled)) {
        case HexLine::Blank: break;
        case HexLine::Bytes:
            ++hex_lines;
            long_enough |= spelled >= kFraming + 2;
            break;
        case HexLine::NotHex: ++other_lines; break;
        }
        line = line_end;
    }
    return long_enough && hex_lines >= other_lines;
}

bool is_text(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t c = bytes[i];
        if ((c < 0x20 || c > 0x7E) && c != '\t' && c != '\r' && c != '\n') return false;
    }
    return true;
}

}  // namespace skytrawl
