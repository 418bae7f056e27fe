// How the catalogue's dump lines are printed: the buffers a line is formatted within, and
// the compile-time check that every format of a line fits its fields.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "codec/line_rows.h"

namespace skytrawl {

// The buffers a line is formatted within: the whole line, and each piece of its parts
// (a piece is cut at the piece buffer, the line at the line buffer).
inline constexpr size_t kDumpLineSize = 4096;
inline constexpr size_t kDumpPieceSize = 250;

// The output a line is written from, whole or not at all: the line, its "\r\n" and a NUL.
inline constexpr size_t kDumpOutputSize = 1024;
inline constexpr size_t kLongestWrittenLine = kDumpOutputSize - 3;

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
