/*
 * Turns a dump line described as data into text, reading the field values out of a record's byte
 * image. build_table_line prints the head, then each repetition of the parts; format_into walks a
 * format, loads one argument per conversion and hands it to put_conversion. The text goes into a
 * BoundedText, which keeps counting after its buffer is full, so callers must clamp its length
 * before using it as a position. Common conversions are printed directly and the rest go through
 * snprintf.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "codec/dump_line.h"
#include "codec/number_format.h"

namespace {

// A bounded writer with snprintf's result: counts everything, stores what fits.
struct BoundedText {
    char* out;
    size_t size;
    // Characters offered so far, not stored: it can pass `size`.
    size_t length = 0;

    void put(const char* s, size_t n) {
        // Adding 1 to `length` rather than subtracting 1 from `size` keeps a size of 0 from
        // wrapping around. The last byte stays reserved for the terminator.
        if (length + 1 < size) {
            size_t room = size - 1 - length;
            std::memcpy(out + length, s, n < room ? n : room);
        }
        length += n;
    }
    void finish() {
        if (size) out[length < size ? length : size - 1] = '\0';
    }
};

// `floating` tells whether `real` or `integer` holds the value; `text` is set for TEXT fields
// alone and points into the record, so it lives no longer than the record does.
struct Value {
    bool floating;
    int64_t integer;
    double real;
    const char* text;
};

// memcpy reads fields at any alignment. F64 and F64BE load alike because the record is read here
// as native doubles, whatever order the wire used.
Value load_value(const LineArg& arg, const uint8_t* field) {
    Value v{false, 0, 0, nullptr};
    switch (arg.type) {
        case WireType::U8: v.integer = *field; break;
        case WireType::I8: v.integer = static_cast<int8_t>(*field); break;
        case WireType::U16: { uint16_t x; std::memcpy(&x, field, 2); v.integer = x; break; }
        case WireType::I16: { int16_t x; std::memcpy(&x, field, 2); v.integer = x; break; }
        case WireType::U32: { uint32_t x; std::memcpy(&x, field, 4); v.integer = x; break; }
        case WireType::I32: { int32_t x; std::memcpy(&x, field, 4); v.integer = x; break; }
        case WireType::F32: { float x; std::memcpy(&x, field, 4); v.floating = true; v.real = x; break; }
        case WireType::F64: case WireType::F64BE: { std::memcpy(&v.real, field, 8); v.floating = true; break; }
        case WireType::TEXT: v.text = reinterpret_cast<const char*>(field); return v;
    }
    double x = v.floating ? v.real : static_cast<double>(v.integer);
    switch (arg.transform) {
        case ArgTransform::None: break;
        case ArgTransform::Scale: v.floating = true; v.real = x * arg.factor; break;
        // Both operands are rounded to float before multiplying, so the printed digits can differ
        // from those of Scale.
        case ArgTransform::ScaleFloat:
            v.floating = true;
            v.real = static_cast<float>(x) * static_cast<float>(arg.factor);
            break;
        // Clears `floating` so that an integer conversion can print the result: -27 with factor
        // 0.1 gives -2.7, stored as -2.
        case ArgTransform::ScaleTruncate: v.floating = false; v.integer = static_cast<int64_t>(std::trunc(x * arg.factor)); break;
        case ArgTransform::DivideFloat:
            v.floating = true;
            v.real = static_cast<float>(x) / static_cast<float>(arg.factor);
            break;
    }
    return v;
}

// Fills the buffer from its end, so the digits need no reversing: 0x2f with min_digits 4 writes
// "f", "2", then two zeros, giving "002f". The do loop makes zero print one digit.
void put_hex(BoundedText& t, uint32_t v, int min_digits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buf[8];
    int n = 0;
    do { buf[7 - n++] = digits[v & 15]; v >>= 4; } while (v && n < 8);
    while (n < min_digits && n < 8) buf[7 - n++] = '0';
    t.put(buf + 8 - n, n);
}

// Prints one conversion `spec` (from '%' to the conversion character) with its value.
void put_conversion(BoundedText& t, const char* spec, size_t spec_length, const Value& v) {
    char conv = spec[spec_length - 1];
    // The plain conversions most lines use, without the C library's formatter.
    bool plain = spec_length == 2 || (spec_length == 3 && spec[1] == 'l');
    // The casts to 32 bits give printf's result for an int argument: an I8 of -1 prints as
    // 4294967295 under %u. The longest text, -2147483648, has 11 characters and fits the buffer.
    if (plain && (conv == 'd' || conv == 'i' || conv == 'u')) {
        char buf[16];
        auto r = conv == 'u' ? std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(v.integer))
                             : std::to_chars(buf, buf + sizeof buf, static_cast<int32_t>(v.integer));
        t.put(buf, r.ptr - buf);
        return;
    }
    if ((conv == 'x' || conv == 'X') && (plain || (spec[1] == '0' && spec[2] >= '1' && spec[2] <= '8' &&
                                                   (spec_length == 4 || (spec_length == 5 && spec[3] == 'l'))))) {
        put_hex(t, static_cast<uint32_t>(v.integer), plain ? 1 : spec[2] - '0', conv == 'X');
        return;
    }
    if ((conv == 'f' || conv == 'e') && v.floating) {
        // "%f", "%e", "%.Nf", "%.Ne" (an 'l' before the conversion changes nothing)
        size_t end = spec_length - 1;
        // `end` is now one past the precision digits: "%.3lf" goes from 4 to 3, leaving ".3" to
        // parse.
        if (end > 1 && spec[end - 1] == 'l') --end;
        int precision = -1;
        if (end == 1) {
            precision = 6;
        } else if (spec[1] == '.' && end > 2 && end <= 4) {
            precision = 0;
            // "%.12f" gives 1, then 12. A character that is no digit drives the precision far
            // below zero, where a following digit can't bring it back, so the format falls through
            // to snprintf.
            for (size_t i = 2; i < end; ++i)
                precision = spec[i] >= '0' && spec[i] <= '9' ? precision * 10 + (spec[i] - '0') : -1000;
        }
        if (precision >= 0) {
            char buf[kNumberTextMax];
            char* e = conv == 'f' ? put_fixed(buf, v.real, precision) : put_scientific(buf, v.real, precision);
            t.put(buf, e - buf);
            return;
        }
    }
    if (conv == 's' && spec_length == 2) {
        t.put(v.text, std::strlen(v.text));
        return;
    }
    // Everything else through snprintf, with the length modifiers dropped: integers are
    // printed as 32-bit values, whatever the platform's long is.
    char format[32];
    size_t n = 0;
    // The modifiers have to go because the arguments below are passed as 32-bit integers, which
    // %ld would not match where long is 64 bits.
    for (size_t i = 0; i < spec_length && n + 1 < sizeof format; ++i)
        if (spec[i] != 'l' && spec[i] != 'h') format[n++] = spec[i];
    format[n] = '\0';
    char buf[512];
    int written;
    switch (conv) {
        case 'd': case 'i': case 'c':
            written = std::snprintf(buf, sizeof buf, format, static_cast<int32_t>(v.integer));
            break;
        case 'u': case 'x': case 'X': case 'o':
            written = std::snprintf(buf, sizeof buf, format, static_cast<uint32_t>(v.integer));
            break;
        case 's':
            written = std::snprintf(buf, sizeof buf, format, v.text);
            break;
        default:
            written = std::snprintf(buf, sizeof buf, format, v.real);
            break;
    }
    // snprintf returns the untruncated length, so it is clamped to the 511 characters that `buf`
    // holds; a negative result prints nothing.
    if (written > 0) t.put(buf, static_cast<size_t>(written) < sizeof buf ? written : sizeof buf - 1);
}

}  // namespace

namespace {

bool is_conversion_char(char c) {
    switch (c) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o': case 'c': case 's':
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            return true;
        default:
            return false;
    }
}

// Arguments are consumed in order, one per conversion; "%%" takes none. `base` moves every field
// offset, which is how repetitions read later parts of the record.
void format_into(BoundedText& t, const char* format, std::initializer_list<LineArg> args, const uint8_t* record,
                 uint32_t base) {
    const LineArg* arg = args.begin();
    const char* p = format;
    while (*p) {
        const char* literal = p;
        while (*p && *p != '%') ++p;
        if (p != literal) t.put(literal, p - literal);
        if (!*p) break;
        if (p[1] == '%') {
            t.put("%", 1);
            p += 2;
            continue;
        }
        const char* q = p + 1;
        while (*q && !is_conversion_char(*q)) ++q;
        if (!*q || arg == args.end()) break;  // tables are checked at compile time
        Value v = load_value(*arg, record + base + arg->image_offset);
        put_conversion(t, p, q - p + 1, v);
        ++arg;
        p = q + 1;
    }
}

}  // namespace

// Returns the full length of the text even when `size` cut it, as snprintf does.
size_t format_piece(char* out, size_t size, const char* format, std::initializer_list<LineArg> args,
                    const uint8_t* record, uint32_t base) {
    BoundedText t{out, size};
    format_into(t, format, args, record, base);
    t.finish();
    return t.length;
}

// `line_length` must be at most kDumpLineSize - 1, or `room` wraps around. Text that doesn't fit
// is dropped, and the result keeps the same limit, so calls can be chained.
size_t append_piece(char* line, size_t line_length, const char* piece, size_t piece_length) {
    size_t room = kDumpLineSize - 1 - line_length;
    size_t n = piece_length < room ? piece_length : room;
    std::memcpy(line + line_length, piece, n);
    line[line_length + n] = '\0';
    return line_length + n;
}

void build_table_line(const DumpLine& spec, const uint8_t* record, char* line) {
    size_t length = format_piece(line, kDumpLineSize, spec.head.format, spec.head.args, record, 0);
    // Restores the count of characters really stored, which keeps `room` below at least 1.
    if (length >= kDumpLineSize) length = kDumpLineSize - 1;
    for (const LineBlock& block : spec.parts) {
        for (uint32_t b = 0; b < block.repeat; ++b) {
            for (const LinePiece& p : block.pieces) {
                for (uint32_t k = 0; k < p.repeat; ++k) {
                    // Formatting the piece in place is the same as formatting it into the
                    // 250-byte piece buffer and appending it: both keep at most 249
                    // characters of it, and no more than the line has room for.
                    size_t room = kDumpLineSize - length;
                    BoundedText t{line + length, room < kDumpPieceSize ? room : kDumpPieceSize};
                    // With a block stride of 20 and a piece stride of 4, block 2 and repetition 1
                    // read their fields 44 bytes further on.
                    format_into(t, p.format, p.args, record, b * block.stride + k * p.stride);
                    t.finish();
                    // Advances by what was stored, so the next piece overwrites this terminator.
                    // At length 4000 the room is 96, so at most 95 characters are added and the
                    // line ends at 4095.
                    length += t.length < t.size ? t.length : t.size - 1;
                }
            }
        }
    }
}
