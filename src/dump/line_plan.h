// A dump line laid out when the program is compiled: its formats read once, at compile
// time, into the steps its printing walks (a short literal, then one field printed by
// one conversion), with the head and every repetition of every piece in order and each
// field's offset in the record resolved. Only for lines that can never reach a bound of
// the line or piece buffers, so that walking the steps prints exactly what the pieces
// formatted one by one print. The walk itself is in dump/format_line.h; the catalogue's
// lines are laid out in dump/catalogue_lines.cpp.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "dump/line_layout.h"

namespace skytrawl {

// What a step's conversion prints.
enum class StepConversion : uint8_t {
    None,        // literal text only
    Signed,      // %d %i %ld, or %0Nd
    Unsigned,    // %u %lu, or %0Nu
    Hex,         // %x %lx, or %0Nx
    HexUpper,    // %X, or %0NX
    Fixed,       // %f %.Nf
    Scientific,  // %e %.Ne
};

// How a step loads its field and prints it: for the common pairs of a field type and a
// conversion, both at once; Converted loads the value with its transform first.
enum class StepOp : uint8_t {
    Literal,
    UnsignedU8,
    UnsignedU16,
    UnsignedI8,
    UnsignedI16,
    Unsigned32,
    SignedU8,
    SignedU16,
    SignedI8,
    SignedI16,
    Signed32,
    HexU8,
    Hex32,
    ScientificF64,
    ScientificF32,
    Converted,
};

struct LineStep {
    char literal[8];  // copied as all 8 bytes: a run has room for that much beyond its text
    uint8_t literal_length;
    StepOp op;
    StepConversion conversion;
    uint8_t width;  // zero padding of %0Nd and %0Nu, least digits of %0Nx
    uint8_t precision;
    WireType type;  // Converted: how the field is loaded
    ArgTransform transform;
    uint16_t field_offset;  // in the record
    double factor;
};

// Bytes a run of steps may write beyond its text.
inline constexpr size_t kStepSlack = sizeof(LineStep::literal);

// The steps of a line; empty when the line cannot be laid out (it is then formatted piece
// by piece, within the bounds).
struct LinePlan {
    std::span<const LineStep> steps;
    uint32_t max_length = 0;  // the longest text the steps print
};

namespace line_plan_build {

struct Conversion {
    StepConversion conversion = StepConversion::None;
    uint8_t width = 0;
    uint8_t precision = 0;
    bool plannable = false;
};

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the conversion text text[0, length) ('%' to the conversion character). Only the
// forms a step prints as printf does are plannable; any other keeps its line formatted
// piece by piece.
constexpr Conversion classify(const char* text, size_t length) {
    Conversion c;
    const char conv = text[length - 1];
    size_t end = length - 1;  // flags, width, precision and modifiers: text[1, end)
    if (end > 1 && text[end - 1] == 'l') --end;
    if (end > 1 && text[end - 1] == 'l') return c;  // %lld and the like
    const char* body = text + 1;
    const size_t body_length = end - 1;
    switch (conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
        if (body_length == 2 && body[0] == '0' && body[1] >= '1' && body[1] <= '8')
            c.width = static_cast<uint8_t>(body[1] - '0');
        else if (body_length != 0)
            return c;
        c.conversion = conv == 'u'   ? StepConversion::Unsigned
                       : conv == 'x' ? StepConversion::Hex
                       : conv == 'X' ? StepConversion::HexUpper
                                     : StepConversion::Signed;
        c.plannable = true;
        return c;
    case 'f':
    case 'e': {
        int precision = 6;
        if (body_length >= 2 && body_length <= 3 && body[0] == '.' && is_digit(body[1]) &&
            (body_length == 2 || is_digit(body[2])))
            precision = body_length == 2 ? body[1] - '0' : (body[1] - '0') * 10 + (body[2] - '0');
        else if (body_length != 0)
            return c;
        if (precision > 40) return c;
        c.precision = static_cast<uint8_t>(precision);
        c.conversion = conv == 'f' ? StepConversion::Fixed : StepConversion::Scientific;
        c.plannable = true;
        return c;
    }
    default: return c;
    }
}

// Whether the conversion prints the argument's loaded value as printf would.
constexpr bool fits(StepConversion c, const LineArg& a) {
    if (a.type == WireType::TEXT) return false;
    switch (c) {
    case StepConversion::Signed:
    case StepConversion::Unsigned:
    case StepConversion::Hex:
    case StepConversion::HexUpper: return !prints_real(a);
    case StepConversion::Fixed:
    case StepConversion::Scientific: return prints_real(a);
    case StepConversion::None: return false;
    }
    return false;
}

constexpr StepOp op_for(const Conversion& c, const LineArg& a) {
    if (a.transform != ArgTransform::None) return StepOp::Converted;
    auto by_type = [&](StepOp u8, StepOp u16, StepOp i8, StepOp i16, StepOp w32) {
        switch (a.type) {
        case WireType::U8: return u8;
        case WireType::U16: return u16;
        case WireType::I8: return i8;
        case WireType::I16: return i16;
        case WireType::U32:
        case WireType::I32: return w32;
        default: return StepOp::Converted;
        }
    };
    switch (c.conversion) {
    case StepConversion::Unsigned:
        if (c.width) return StepOp::Converted;
        return by_type(StepOp::UnsignedU8, StepOp::UnsignedU16, StepOp::UnsignedI8, StepOp::UnsignedI16,
                       StepOp::Unsigned32);
    case StepConversion::Signed:
        if (c.width) return StepOp::Converted;
        return by_type(StepOp::SignedU8, StepOp::SignedU16, StepOp::SignedI8, StepOp::SignedI16,
                       StepOp::Signed32);
    case StepConversion::Hex:
    case StepConversion::HexUpper:
        return a.type == WireType::U8                               ? StepOp::HexU8
               : a.type == WireType::U32 || a.type == WireType::I32 ? StepOp::Hex32
                                                                    : StepOp::Converted;
    case StepConversion::Scientific:
        return a.type == WireType::F64 || a.type == WireType::F64BE ? StepOp::ScientificF64
               : a.type == WireType::F32                            ? StepOp::ScientificF32
                                                                    : StepOp::Converted;
    default: return StepOp::Converted;
    }
}

constexpr size_t at_least(size_t n, size_t width) {
    return n > width ? n : width;
}

// Digits before the point of a real no larger than `bound`.
constexpr size_t whole_digits(double bound) {
    size_t n = 1;
    for (double limit = 10; bound >= limit && n < 309; limit *= 10) ++n;
    return n;
}

// The longest text a conversion prints of the argument's values: by the field's type for
// the integers, by the type and the transform's factor for the reals (with a margin for
// single-precision rounding), up to 309 whole digits for a double field.
constexpr size_t longest_text(const Conversion& c, const LineArg& a) {
    const bool plain = a.transform == ArgTransform::None;
    const bool narrow_unsigned = plain && (a.type == WireType::U8 || a.type == WireType::U16);
    const size_t unsigned_digits = !narrow_unsigned ? 10 : a.type == WireType::U8 ? 3 : 5;
    switch (c.conversion) {
    case StepConversion::Unsigned: return at_least(unsigned_digits, c.width);
    case StepConversion::Signed: {
        size_t n = 11;  // -2147483648
        if (plain && a.type == WireType::U8) n = 3;
        if (plain && a.type == WireType::I8) n = 4;
        if (plain && a.type == WireType::U16) n = 5;
        if (plain && a.type == WireType::I16) n = 6;
        return at_least(n, c.width);
    }
    case StepConversion::Hex:
    case StepConversion::HexUpper:
        return at_least(!narrow_unsigned ? 8 : a.type == WireType::U8 ? 2 : 4, c.width);
    case StepConversion::Scientific: return c.precision + 8u;  // -d.ddde+ddd
    case StepConversion::Fixed: {
        size_t whole = 309;
        const double factor = a.factor < 0 ? -a.factor : a.factor;
        if (a.type == WireType::F32 && a.transform == ArgTransform::None) whole = 39;
        if (!is_float_type(a.type) &&
            (a.transform == ArgTransform::Scale || a.transform == ArgTransform::ScaleFloat))
            whole = whole_digits(4294967296.0 * factor * 1.001 + 1);
        if (!is_float_type(a.type) && a.transform == ArgTransform::DivideFloat && factor >= 1)
            whole = whole_digits(4294967296.0 / factor * 1.001 + 1);
        return whole + c.precision + 2u;  // sign, digits, point, decimals ("-nan" and "inf" are shorter)
    }
    case StepConversion::None: return 0;
    }
    return 0;
}

struct Plan {
    std::vector<LineStep> steps;
    size_t max_length = 0;
    size_t min_length = 0;  // the shortest text: the literals and a character per conversion
    bool plannable = true;
};

// Literal text in steps of at most 8 characters; the last piece of it stays `pending`
// for the conversion that follows.
constexpr void add_literal(Plan& plan, LineStep& pending, char c) {
    if (pending.literal_length == sizeof pending.literal) {
        plan.steps.push_back(pending);
        pending = LineStep{};
    }
    pending.literal[pending.literal_length++] = c;
    ++plan.max_length;
    ++plan.min_length;
}

// Adds the steps of one repetition of a format, its fields `base` bytes into the record;
// returns the longest text of that repetition.
constexpr size_t add_format(Plan& plan, const char* format, std::initializer_list<LineArg> args,
                            uint32_t base) {
    const size_t before = plan.max_length;
    const LineArg* arg = args.begin();
    LineStep pending{};
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            add_literal(plan, pending, *p++);
            continue;
        }
        if (p[1] == '%') {  // printed as one '%'
            add_literal(plan, pending, '%');
            p += 2;
            continue;
        }
        const char* q = p + 1;
        while (*q && !is_conversion_char(*q)) ++q;
        const Conversion c = *q ? classify(p, static_cast<size_t>(q - p + 1)) : Conversion{};
        if (!c.plannable || arg == args.end() || !fits(c.conversion, *arg) ||
            base + arg->image_offset > UINT16_MAX) {
            plan.plannable = false;
            return 0;
        }
        pending.op = op_for(c, *arg);
        pending.conversion = c.conversion;
        pending.width = c.width;
        pending.precision = c.precision;
        pending.type = arg->type;
        pending.transform = arg->transform;
        pending.factor = arg->factor;
        pending.field_offset = static_cast<uint16_t>(base + arg->image_offset);
        plan.steps.push_back(pending);
        plan.max_length += longest_text(c, *arg);
        ++plan.min_length;
        pending = LineStep{};
        ++arg;
        p = q + 1;
    }
    if (pending.literal_length) plan.steps.push_back(pending);
    if (arg != args.end()) plan.plannable = false;
    return plan.max_length - before;
}

constexpr Plan plan_line(const DumpLine& line) {
    Plan plan;
    if (line.kind != LineKind::Own || !line.head.format) {
        plan.plannable = false;
        return plan;
    }
    add_format(plan, line.head.format, line.head.args, 0);
    for (const LineBlock& block : line.parts)
        for (uint32_t b = 0; b < block.repeat; ++b)
            for (const LinePiece& piece : block.pieces)
                for (uint32_t k = 0; k < piece.repeat; ++k)
                    if (add_format(plan, piece.format, piece.args, b * block.stride + k * piece.stride) >=
                        kDumpPieceSize)
                        plan.plannable = false;
    if (plan.max_length + kStepSlack + 1 > kDumpLineSize) plan.plannable = false;
    return plan;
}

constexpr Plan plan_piece(const LinePiece& piece) {
    Plan plan;
    add_format(plan, piece.format, piece.args, 0);
    return plan;
}

template <size_t N>
constexpr std::array<LineStep, N> copy_steps(const Plan& plan) {
    std::array<LineStep, N> steps{};
    if (plan.plannable)
        for (size_t i = 0; i < N; ++i) steps[i] = plan.steps[i];
    return steps;
}

constexpr Plan plan_of(const DumpLine& line) {
    return plan_line(line);
}
constexpr Plan plan_of(const LinePiece& piece) {
    return plan_piece(piece);
}

// The number of steps and the longest text of a line's or a piece's plan (0 when it has
// none), and its steps.
template <class Source>
constexpr size_t step_count(const Source& source) {
    Plan plan = plan_of(source);
    return plan.plannable ? plan.steps.size() : 0;
}
template <class Source>
constexpr uint32_t max_length(const Source& source) {
    Plan plan = plan_of(source);
    return plan.plannable ? static_cast<uint32_t>(plan.max_length) : 0;
}
template <size_t N, class Source>
constexpr std::array<LineStep, N> steps_of(const Source& source) {
    return copy_steps<N>(plan_of(source));
}

}  // namespace line_plan_build

// One piece laid out on its own, its fields at offset 0 (for lines that repeat a piece
// by a count the record gives). Empty when a conversion cannot be laid out.
template <const LinePiece& Piece>
inline constexpr auto kPieceSteps = line_plan_build::steps_of<line_plan_build::step_count(Piece)>(Piece);

// A piece with its plan, for the lines that repeat it by a count.
struct PlannedPiece {
    const LinePiece* piece;
    LinePlan plan;
};

template <const LinePiece& Piece>
consteval PlannedPiece planned_piece() {
    return {&Piece, {kPieceSteps<Piece>, line_plan_build::max_length(Piece)}};
}

}  // namespace skytrawl
