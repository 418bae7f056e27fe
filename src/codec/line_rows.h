// The catalogue's dump lines as data, beside each message's fields: a line is its
// formats, each with the record fields it prints, in order. The dump kind lays them out
// and prints them (dump/line_layout.h, dump/line_plan.h).
#pragma once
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

struct DumpLine {
    LineKind kind = LineKind::RawBytes;
    LinePiece head = {nullptr, {}};               // first format, bounded by the line buffer
    std::initializer_list<LineBlock> parts = {};  // each piece bounded by the piece buffer
};

}  // namespace skytrawl
