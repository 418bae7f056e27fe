#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "dump/field_value.h"
#include "dump/format_line.h"
#include "text/number_text.h"

namespace skytrawl {

namespace {

// A bounded writer with snprintf's result: counts everything, stores what fits.
struct BoundedText {
    BoundedText(char* text, size_t text_size) : out(text), size(text_size) {}

    char* out;
    size_t size;
    size_t length = 0;

    void put(const char* s, size_t n) {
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

void put_hex(BoundedText& t, uint32_t v, int min_digits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buf[8];
    int n = 0;
    do {
        buf[7 - n++] = digits[v & 15];
        v >>= 4;
    } while (v && n < 8);
    while (n < min_digits && n < 8) buf[7 - n++] = '0';
    t.put(buf + 8 - n, n);
}

// Prints one conversion `conversion_text` (from '%' to the conversion character) with its value.
void put_conversion(BoundedText& t, const char* conversion_text, size_t conversion_length,
                    const FieldValue& v) {
    char conv = conversion_text[conversion_length - 1];
    // The plain conversions most lines use, without the C library's formatter.
    bool plain = conversion_length == 2 || (conversion_length == 3 && conversion_text[1] == 'l');
    if (plain && (conv == 'd' || conv == 'i' || conv == 'u')) {
        char buf[16];
        auto r = conv == 'u' ? std::to_chars(buf, buf + sizeof buf, static_cast<uint32_t>(v.integer))
                             : std::to_chars(buf, buf + sizeof buf, static_cast<int32_t>(v.integer));
        t.put(buf, r.ptr - buf);
        return;
    }
    if ((conv == 'x' || conv == 'X') &&
        (plain || (conversion_text[1] == '0' && conversion_text[2] >= '1' && conversion_text[2] <= '8' &&
                   (conversion_length == 4 || (conversion_length == 5 && conversion_text[3] == 'l'))))) {
        put_hex(t, static_cast<uint32_t>(v.integer), plain ? 1 : conversion_text[2] - '0', conv == 'X');
        return;
    }
    if ((conv == 'f' || conv == 'e') && v.floating) {
        // "%f", "%e", "%.Nf", "%.Ne" (an 'l' before the conversion changes nothing)
        size_t end = conversion_length - 1;
        if (end > 1 && conversion_text[end - 1] == 'l') --end;
        int precision = -1;
        if (end == 1) {
            precision = 6;
        } else if (conversion_text[1] == '.' && end > 2 && end <= 4) {
            precision = 0;
            for (size_t i = 2; i < end; ++i)
                precision = conversion_text[i] >= '0' && conversion_text[i] <= '9'
                                ? precision * 10 + (conversion_text[i] - '0')
                                : -1000;
        }
        if (precision >= 0) {
            char buf[kNumberTextMax];
            char* e =
                conv == 'f' ? put_fixed(buf, v.real, precision) : put_scientific(buf, v.real, precision);
            t.put(buf, e - buf);
            return;
        }
    }
    if (conv == 's' && conversion_length == 2) {
        t.put(v.text, std::strlen(v.text));
        return;
    }
    // Everything else through snprintf, with the length modifiers dropped: integers are
    // printed as 32-bit values, whatever the platform's long is.
    char format[32];
    size_t n = 0;
    for (size_t i = 0; i < conversion_length && n + 1 < sizeof format; ++i)
        if (conversion_text[i] != 'l' && conversion_text[i] != 'h') format[n++] = conversion_text[i];
    format[n] = '\0';
    char buf[512];
    int written;
    switch (conv) {
    case 'd':
    case 'i':
    case 'c': written = std::snprintf(buf, sizeof buf, format, static_cast<int32_t>(v.integer)); break;
    case 'u':
    case 'x':
    case 'X':
    case 'o': written = std::snprintf(buf, sizeof buf, format, static_cast<uint32_t>(v.integer)); break;
    case 's': written = std::snprintf(buf, sizeof buf, format, v.text); break;
    default: written = std::snprintf(buf, sizeof buf, format, v.real); break;
    }
    if (written > 0) t.put(buf, static_cast<size_t>(written) < sizeof buf ? written : sizeof buf - 1);
}

// Formats a format by reading it as it goes, as one bounded formatted write would.
void interpret_format(BoundedText& t, const char* format, std::initializer_list<LineArg> args,
                      const uint8_t* record, uint32_t base) {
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
        FieldValue v =
            load_field_value(arg->type, arg->transform, arg->factor, record + base + arg->image_offset);
        put_conversion(t, p, q - p + 1, v);
        ++arg;
        p = q + 1;
    }
}

// Appends `repeat` repetitions of a piece to the line, the fields `stride` bytes further
// each time, each as if formatted into the 250-byte piece buffer and appended within the
// line buffer (formatting in place keeps the same characters: at most 249 of the piece,
// and no more than the line has room for). Returns the new line length.
size_t append_repeated(char* line, size_t length, const LinePiece& p, const uint8_t* record, uint32_t base,
                       uint32_t repeat, uint32_t stride) {
    for (uint32_t k = 0; k < repeat && length < kDumpLineSize - 1; ++k) {
        size_t room = kDumpLineSize - length;
        BoundedText t{line + length, room < kDumpPieceSize ? room : kDumpPieceSize};
        interpret_format(t, p.format, p.args, record, base + k * stride);
        t.finish();
        length += t.length < t.size ? t.length : t.size - 1;
    }
    return length;
}

}  // namespace

size_t format_piece(char* out, size_t size, const char* format, std::initializer_list<LineArg> args,
                    const uint8_t* record, uint32_t base) {
    BoundedText t{out, size};
    interpret_format(t, format, args, record, base);
    t.finish();
    return t.length;
}

size_t append_piece(char* line, size_t line_length, const char* piece, size_t piece_length) {
    size_t room = kDumpLineSize - 1 - line_length;
    size_t n = piece_length < room ? piece_length : room;
    std::memcpy(line + line_length, piece, n);
    line[line_length + n] = '\0';
    return line_length + n;
}

void build_table_line(const DumpLine& line_table, const uint8_t* record, char* line) {
    size_t length = format_piece(line, kDumpLineSize, line_table.head.format ? line_table.head.format : "",
                                 line_table.head.args, record, 0);
    if (length >= kDumpLineSize) length = kDumpLineSize - 1;
    for (const LineBlock& block : line_table.parts)
        for (uint32_t b = 0; b < block.repeat; ++b)
            for (const LinePiece& p : block.pieces)
                length = append_repeated(line, length, p, record, b * block.stride, p.repeat, p.stride);
}

}  // namespace skytrawl
