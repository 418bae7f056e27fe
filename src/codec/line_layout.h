// Dump lines as data: a line is its formats, each with the record fields it prints, in order.
// The printing itself is the dump kind's (dump/format_line.h).
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "codec/layout.h"

namespace skytrawl {

// What is done to a field's value before its conversion prints it.
enum class ArgTransform : uint8_t {
    None,
    Scale,          // double product value x factor
    ScaleFloat,     // single-precision product
    ScaleTruncate,  // double product truncated toward zero to a whole number
    DivideFloat,    // single-precision quotient
};

struct LineArg {
    uint16_t image_offset;  // of the field in the record (of its first repetition)
    WireType type;
    ArgTransform transform = ArgTransform::None;
    double factor = 0;
};

// One format and its arguments, printed `repeat` times, the fields `stride` bytes further
// into the record each time.
struct LinePiece {
    const char* format;
    std::initializer_list<LineArg> args;
    uint16_t repeat = 1;
    uint16_t stride = 0;
};

// Pieces printed together for each of `repeat` blocks of the record (`stride` bytes apart).
struct LineBlock {
    std::initializer_list<LinePiece> pieces;
    uint16_t repeat = 1;
    uint16_t stride = 0;
};

enum class LineKind : uint8_t {
    Own,              // the message's own line, from its head and parts
    Custom,           // the message's own line, written by a function of the dump kind
    RawBytes,         // the MID, then each byte of the record's image
    RawBytesWithSid,  // the MID and the SID, then each byte of the image
};

// The buffers a line is formatted within: the whole line, and each piece of its parts
// (a piece is cut at the piece buffer, the line at the line buffer).
inline constexpr size_t kDumpLineSize = 4096;
inline constexpr size_t kDumpPieceSize = 250;

struct DumpLine {
    LineKind kind = LineKind::RawBytes;
    LinePiece head = {nullptr, {}};               // first format, bounded by the line buffer
    std::initializer_list<LineBlock> parts = {};  // each piece bounded by the piece buffer
};

// The characters that end a conversion of a format.
constexpr bool is_conversion_char(char c) {
    switch (c) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'c':
    case 's':
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': return true;
    default: return false;
    }
}

// Whether an argument is printed as a real: a floating field, or one scaled or divided.
constexpr bool prints_real(const LineArg& a) {
    return is_float_type(a.type) || a.transform == ArgTransform::Scale ||
           a.transform == ArgTransform::ScaleFloat || a.transform == ArgTransform::DivideFloat;
}

// Compile-time check that every conversion of a format has an argument of a fitting kind.
consteval bool format_matches(const char* format, std::initializer_list<LineArg> args) {
    const LineArg* arg = args.begin();
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        while (*p == 'l' || *p == 'h') ++p;
        if (arg == args.end()) return false;
        bool floating = prints_real(*arg);
        bool text = arg->type == WireType::TEXT;
        if (!is_conversion_char(*p)) return false;
        const bool wants_text = *p == 's';
        const bool wants_real = *p == 'f' || *p == 'F' || *p == 'e' || *p == 'E' || *p == 'g' || *p == 'G';
        if (text != wants_text || (!text && floating != wants_real)) return false;
        ++arg;
    }
    return arg == args.end();
}

consteval bool line_matches(const DumpLine& line) {
    if (line.head.format && !format_matches(line.head.format, line.head.args)) return false;
    for (const LineBlock& block : line.parts)
        for (const LinePiece& piece : block.pieces)
            if (!format_matches(piece.format, piece.args)) return false;
    return true;
}

}  // namespace skytrawl
