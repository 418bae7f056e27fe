// Walking a line's plan: each step's literal, then its field printed by its conversion.
// The plan was laid out when the program was compiled (dump/line_plan.h) for a line
// that can never reach a bound, so no write here needs one.
#include <bit>
#include <cstring>

#include "dump/field_value.h"
#include "dump/format_line.h"
#include "text/number_text.h"

namespace skytrawl {

namespace {

// Writes `v` zero-padded to `width` characters (a sign counts), as %0Nd and %0Nu do.
char* put_padded(char* out, uint32_t magnitude, bool negative, unsigned width) {
    if (negative) {
        *out++ = '-';
        if (width) --width;
    }
    return put_zero_padded(out, magnitude, width);
}

// The two hex digits of every byte value, in upper and in lower case.
constexpr auto kHexPairs = [] {
    struct {
        char pair[2][256][2];  // [upper][byte]
    } t{};
    for (uint32_t b = 0; b < 256; ++b) {
        t.pair[1][b][0] = "0123456789ABCDEF"[b >> 4];
        t.pair[1][b][1] = "0123456789ABCDEF"[b & 15];
        t.pair[0][b][0] = "0123456789abcdef"[b >> 4];
        t.pair[0][b][1] = "0123456789abcdef"[b & 15];
    }
    return t;
}();

// %02X or %02x of a byte.
[[gnu::always_inline]] inline char* put_hex_byte(char* out, uint32_t v, bool upper) {
    std::memcpy(out, kHexPairs.pair[upper][v], 2);
    return out + 2;
}

char* put_hex_digits(char* out, uint32_t v, unsigned min_digits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    if (min_digits == 2 && v < 256) return put_hex_byte(out, v, upper);
    if (min_digits == 8) {  // %08lx: every digit, no search for the first, a byte at a time
        for (int i = 3; i >= 0; --i, v >>= 8) put_hex_byte(out + 2 * i, v & 0xFF, upper);
        return out + 8;
    }
    char buf[8];
    unsigned n = 0;
    do {
        buf[7 - n++] = digits[v & 15];
        v >>= 4;
    } while (v);
    while (n < min_digits && n < 8) buf[7 - n++] = '0';
    std::memcpy(out, buf + 8 - n, n);
    return out + n;
}

template <class T>
T load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The text of every byte value in its first three characters, its length in the fourth.
constexpr auto kByteText = [] {
    struct {
        uint32_t v[256];
    } t{};
    for (uint32_t b = 0; b < 256; ++b) {
        uint32_t length = b < 10 ? 1 : b < 100 ? 2 : 3;
        uint32_t text = 0;
        for (uint32_t i = 0, rest = b; i < length; ++i, rest /= 10)
            text |= ('0' + rest % 10) << (8 * (length - 1 - i));
        t.v[b] = text | length << 24;
    }
    return t;
}();
static_assert(std::endian::native == std::endian::little, "kByteText is stored as little-endian words");

// Writes a byte value in decimal; writes four characters, of which the first one to
// three are the number (a run always has room for more).
[[gnu::always_inline]] inline char* put_byte_decimal(char* at, uint8_t v) {
    uint32_t text = kByteText.v[v];
    std::memcpy(at, &text, 4);
    return at + (text >> 24);
}

// A field loaded with its transform, printed by the step's conversion.
char* put_converted(char* at, const LineStep& step, const uint8_t* field) {
    FieldValue v = load_field_value(step.type, step.transform, step.factor, field);
    const bool upper = step.conversion == StepConversion::HexUpper;
    switch (step.conversion) {
    case StepConversion::Signed: {
        int32_t x = static_cast<int32_t>(v.integer);
        if (!step.width) return put_decimal(at, x);
        return put_padded(at, x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x), x < 0,
                          step.width);
    }
    case StepConversion::Unsigned: {
        uint32_t x = static_cast<uint32_t>(v.integer);
        return step.width ? put_zero_padded(at, x, step.width) : put_decimal(at, x);
    }
    case StepConversion::Hex:
    case StepConversion::HexUpper:
        return put_hex_digits(at, static_cast<uint32_t>(v.integer), step.width, upper);
    case StepConversion::Scientific: return put_scientific(at, v.real, step.precision);
    case StepConversion::Fixed: return put_fixed(at, v.real, step.precision);
    case StepConversion::None: return at;
    }
    return at;
}

// Prints one step's field.
[[gnu::always_inline]] inline char* put_field(char* at, const LineStep& step, const uint8_t* field) {
    switch (step.op) {
    case StepOp::Literal: return at;
    case StepOp::UnsignedU8: return put_byte_decimal(at, *field);
    case StepOp::UnsignedU16: return put_decimal(at, uint32_t{load<uint16_t>(field)});
    case StepOp::UnsignedI8:
        return put_decimal(at, static_cast<uint32_t>(int32_t{static_cast<int8_t>(*field)}));
    case StepOp::UnsignedI16: return put_decimal(at, static_cast<uint32_t>(int32_t{load<int16_t>(field)}));
    case StepOp::Unsigned32: return put_decimal(at, load<uint32_t>(field));
    case StepOp::SignedU8: return put_byte_decimal(at, *field);
    case StepOp::SignedU16: return put_decimal(at, int32_t{load<uint16_t>(field)});
    case StepOp::SignedI8: return put_decimal(at, int32_t{static_cast<int8_t>(*field)});
    case StepOp::SignedI16: return put_decimal(at, int32_t{load<int16_t>(field)});
    case StepOp::Signed32: return put_decimal(at, load<int32_t>(field));
    case StepOp::HexU8: {
        const bool upper = step.conversion == StepConversion::HexUpper;
        // A message's bytes in hex are most of some lines: no call for each.
        return step.width == 2 ? put_hex_byte(at, *field, upper)
                               : put_hex_digits(at, *field, step.width, upper);
    }
    case StepOp::Hex32:
        return put_hex_digits(at, load<uint32_t>(field), step.width,
                              step.conversion == StepConversion::HexUpper);
    case StepOp::ScientificF64: return put_scientific(at, load<double>(field), step.precision);
    case StepOp::ScientificF32: return put_scientific(at, load<float>(field), step.precision);
    case StepOp::Converted: return put_converted(at, step, field);
    }
    return at;
}

}  // namespace

char* run_line_steps(char* at, std::span<const LineStep> steps, const uint8_t* record) {
    for (const LineStep& step : steps) {
        std::memcpy(at, step.literal, sizeof step.literal);
        at += step.literal_length;
        at = put_field(at, step, record + step.field_offset);
    }
    return at;
}

size_t build_planned_line(const LinePlan& plan, const uint8_t* record, char* line) {
    if (plan.steps.empty()) return 0;
    char* end = run_line_steps(line, plan.steps, record);
    *end = '\0';
    return static_cast<size_t>(end - line);
}

void build_counted_line(const PlannedPiece& head, const PlannedPiece& piece, uint32_t count, uint16_t stride,
                        const uint8_t* record, char* line) {
    const uint64_t longest = head.plan.max_length + uint64_t{count} * piece.plan.max_length;
    if (!head.plan.steps.empty() && !piece.plan.steps.empty() && piece.plan.max_length < kDumpPieceSize &&
        longest + kStepSlack + 1 <= kDumpLineSize) {
        char* at = run_line_steps(line, head.plan.steps, record);
        for (uint32_t k = 0; k < count; ++k) at = run_line_steps(at, piece.plan.steps, record + k * stride);
        *at = '\0';
        return;
    }
    // A line that may reach a bound is formatted piece by piece within the bounds. The
    // line's lists live until the end of this full expression, which covers the build.
    build_table_line(
        DumpLine{.kind = LineKind::Own,
                 .head = *head.piece,
                 .parts = {LineBlock{
                     .pieces = {*piece.piece}, .repeat = static_cast<uint16_t>(count), .stride = stride}}},
        record, line);
}

}  // namespace skytrawl
