#include "driver/hex_text_input.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "driver/hex_text_line.h"
#include "driver/run_context.h"

namespace skytrawl {

struct HexTextInput {
    uint8_t text[kHexTextLineCapacity];  // text read and not yet spelled
    size_t text_pos;
    size_t text_end;
    // The bytes of the last line spelled that are not yet handed on: a line holds at
    // most half its length in bytes, plus the framing a payload gets.
    uint8_t spelled[kHexTextLineCapacity / 2 + 8];
    size_t spelled_pos;
    size_t spelled_end;
    bool text_ended;    // the source gave its last byte
    bool passing_over;  // inside a line longer than the text buffer
};

namespace {

void spell_line(RunContext* context, HexTextInput* hex, const uint8_t* line, size_t length) {
    size_t count = 0;
    const HexLine form = spell_hex_line(line, length, hex->spelled, sizeof hex->spelled, &count);
    if (form == HexLine::NotHex) ++context->reader.frame_counts.text_lines_skipped;
    hex->spelled_pos = 0;
    hex->spelled_end = count;
}

// Spells the next whole line of the buffer (or the last one, cut by the end of the
// text); false when no whole line is buffered.
bool spell_next_line(RunContext* context, HexTextInput* hex) {
    const uint8_t* start = hex->text + hex->text_pos;
    const size_t buffered = hex->text_end - hex->text_pos;
    const void* newline = std::memchr(start, '\n', buffered);
    if (newline == nullptr && !(hex->text_ended && buffered > 0)) return false;
    const size_t length =
        newline != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(newline) - start) + 1 : buffered;
    hex->text_pos += length;
    if (hex->passing_over) {
        hex->passing_over = false;  // the rest of a line too long to read
    } else {
        spell_line(context, hex, start, length);
    }
    return true;
}

// Reads more text behind what is buffered; the count, 0 at its end, -1 on a failure.
int64_t read_more_text(RunContext* context, HexTextInput* hex, TextSource read_text) {
    if (hex->text_pos > 0) {
        std::memmove(hex->text, hex->text + hex->text_pos, hex->text_end - hex->text_pos);
        hex->text_end -= hex->text_pos;
        hex->text_pos = 0;
    }
    if (hex->text_end == sizeof hex->text) {
        // A line longer than the buffer is no capture's: passed over up to its end.
        if (!hex->passing_over) ++context->reader.frame_counts.text_lines_skipped;
        hex->passing_over = true;
        hex->text_end = 0;
    }
    const int64_t count = read_text(context, hex->text + hex->text_end, sizeof hex->text - hex->text_end);
    if (count > 0) hex->text_end += static_cast<size_t>(count);
    if (count == 0) hex->text_ended = true;
    return count;
}

}  // namespace

HexTextInput* hex_text_input_create(const uint8_t* head, size_t count) {
    HexTextInput* hex = new (std::nothrow) HexTextInput;
    if (hex == nullptr) return nullptr;
    std::memcpy(hex->text, head, count);
    hex->text_pos = 0;
    hex->text_end = count;
    hex->spelled_pos = hex->spelled_end = 0;
    hex->text_ended = hex->passing_over = false;
    return hex;
}

int64_t hex_text_input_read(RunContext* context, HexTextInput* hex, TextSource read_text, uint8_t* into,
                            size_t room) {
    size_t given = 0;
    while (given < room) {
        if (hex->spelled_pos < hex->spelled_end) {
            const size_t count = std::min(room - given, hex->spelled_end - hex->spelled_pos);
            std::memcpy(into + given, hex->spelled + hex->spelled_pos, count);
            hex->spelled_pos += count;
            given += count;
            continue;
        }
        if (spell_next_line(context, hex)) continue;
        // Hand on what is spelled before a read that may wait for more.
        if (given > 0 || hex->text_ended) break;
        if (read_more_text(context, hex, read_text) < 0) return -1;
    }
    return static_cast<int64_t>(given);
}

void hex_text_input_release(HexTextInput* hex) {
    delete hex;
}

}  // namespace skytrawl
