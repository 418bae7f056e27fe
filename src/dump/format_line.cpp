#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "dump/format_line.h"
#include "text/number_text.h"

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

struct Value {
    bool floating;
    int64_t integer;
    double real;
    const char* text;
};

Value load_value(const LineArg& arg, const uint8_t* field) {
    Value v{false, 0, 0, nullptr};
    switch (arg.type) {
    case WireType::U8: v.integer = *field; break;
    case WireType::I8: v.integer = static_cast<int8_t>(*field); break;
    case WireType::U16: {
        uint16_t x;
        std::memcpy(&x, field, 2);
        v.integer = x;
        break;
    }
    case WireType::I16: {
        int16_t x;
        std::memcpy(&x, field, 2);
        v.integer = x;
        break;
    }
    case WireType::U32: {
        uint32_t x;
        std::memcpy(&x, field, 4);
        v.integer = x;
        break;
    }
    case WireType::I32: {
        int32_t x;
        std::memcpy(&x, field, 4);
        v.integer = x;
        break;
    }
    case WireType::F32: {
        float x;
        std::memcpy(&x, field, 4);
        v.floating = true;
        v.real = x;
        break;
    }
    case WireType::F64:
    case WireType::F64BE: {
        std::memcpy(&v.real, field, 8);
        v.floating = true;
        break;
    }
    case WireType::TEXT: v.text = reinterpret_cast<const char*>(field); return v;
    }
    double x = v.floating ? v.real : static_cast<double>(v.integer);
    switch (arg.transform) {
    case ArgTransform::None: break;
    case ArgTransform::Scale:
        v.floating = true;
        v.real = x * arg.factor;
        break;
    case ArgTransform::ScaleFloat:
        v.floating = true;
        v.real = static_cast<float>(x) * static_cast<float>(arg.factor);
        break;
    case ArgTransform::ScaleTruncate:
        v.floating = false;
        v.integer = static_cast<int64_t>(std::trunc(x * arg.factor));
        break;
    case ArgTransform::DivideFloat:
        v.floating = true;
        v.real = static_cast<float>(x) / static_cast<float>(arg.factor);
        break;
    }
    return v;
}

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
void put_conversion(BoundedText& t, const char* conversion_text, size_t conversion_length, const Value& v) {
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

}  // namespace

namespace {

bool is_conversion_char(char c) {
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

// Formats a format by reading it as it goes; used for formats the cache below cannot
// hold, and the reference for what a compiled format must print.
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
        Value v = load_value(*arg, record + base + arg->image_offset);
        put_conversion(t, p, q - p + 1, v);
        ++arg;
        p = q + 1;
    }
}

// A format read once into steps: each step is the literal text before a conversion,
// then the conversion, classified so that the common ones print without looking at
// the format again.
enum class Conversion : uint8_t {
    None,        // literal text only
    Stop,        // a conversion without its conversion character: nothing more is printed
    Signed,      // %d %i %ld, optionally zero-padded to `width`
    Unsigned,    // %u %lu, optionally zero-padded to `width`
    Hex,         // %x %lx, optionally zero-padded
    HexUpper,    // %X
    Fixed,       // %f %.Nf
    Scientific,  // %e %.Ne
    Text,        // %s
    Other,       // anything else, printed from its text by put_conversion
};

// A conversion together with the kind of field it was first used with: how the field
// is loaded and printed, decided once.
enum class Op : uint8_t {
    General,  // through the conversion and load_value
    Literal,  // a step of literal text only
    UnsignedU8,
    UnsignedU16,
    UnsignedI8,
    UnsignedI16,
    Unsigned32,  // %u (a signed field widened first)
    SignedU8,
    SignedU16,
    SignedI8,
    SignedI16,
    Signed32,  // %d
    HexU8,
    Hex32,  // %x %X %0Nx of a byte or a word
    ScientificF64,
    ScientificF32,
    Converted,  // in a line's plan only: loaded by load_value from the step's own argument
};

struct Step {
    char literal[8];         // the literal text when it is this short
    uint16_t literal_begin;  // offsets into the format
    uint16_t literal_length;
    uint16_t conversion_begin;  // the conversion's text, from its '%'
    uint8_t conversion_length;
    Conversion conversion;
    uint8_t width;
    uint8_t precision;
    Op op;  // valid for an argument whose signature matches
    uint32_t signature;
    uint16_t field_offset;  // in a line's plan: the field's offset in the record
    // Op::Converted: how the argument is loaded (plain members, so that the pools stay
    // zero-initialised storage that costs no memory until used)
    WireType arg_type;
    ArgTransform arg_transform;
    double arg_factor;
};
static_assert(std::is_trivially_default_constructible_v<Step>);

// The parts of an argument that an Op depends on.
inline uint32_t signature_of(const LineArg& a) {
    return a.image_offset | static_cast<uint32_t>(a.type) << 16 | static_cast<uint32_t>(a.transform) << 24;
}

Op op_for(const Step& s, const LineArg& a) {
    if (a.transform != ArgTransform::None) return Op::General;
    auto by_type = [&](Op u8, Op u16, Op i8, Op i16, Op w32) {
        switch (a.type) {
        case WireType::U8: return u8;
        case WireType::U16: return u16;
        case WireType::I8: return i8;
        case WireType::I16: return i16;
        case WireType::U32:
        case WireType::I32: return w32;
        default: return Op::General;
        }
    };
    switch (s.conversion) {
    case Conversion::Unsigned:
        if (s.width) return Op::General;
        return by_type(Op::UnsignedU8, Op::UnsignedU16, Op::UnsignedI8, Op::UnsignedI16, Op::Unsigned32);
    case Conversion::Signed:
        if (s.width) return Op::General;
        return by_type(Op::SignedU8, Op::SignedU16, Op::SignedI8, Op::SignedI16, Op::Signed32);
    case Conversion::Hex:
    case Conversion::HexUpper:
        return a.type == WireType::U8                               ? Op::HexU8
               : a.type == WireType::U32 || a.type == WireType::I32 ? Op::Hex32
                                                                    : Op::General;
    case Conversion::Scientific:
        return a.type == WireType::F64 || a.type == WireType::F64BE ? Op::ScientificF64
               : a.type == WireType::F32                            ? Op::ScientificF32
                                                                    : Op::General;
    default: return Op::General;
    }
}

// Bytes a step may write beyond its text: a short literal is copied as all 8 bytes.
constexpr size_t kStepSlack = sizeof(Step::literal);
constexpr size_t kUnbounded = SIZE_MAX / 4;

struct CompiledFormat {
    const char* format;   // nullptr: free slot
    const LineArg* args;  // with the format, the key of the slot
    uint16_t first_step;
    uint16_t step_count;
    bool compiled;  // false: too large for the step pool, interpreted each time
    bool bound;     // every step has an Op for the arguments it was read with
    uint16_t conversions;
    size_t max_length;  // longest text the format can print, or kUnbounded
};

// Formats are the catalogue's string literals, so a format's address names its text
// for the whole run. A slot is keyed by the format and the address of its argument
// list; the arguments themselves are checked at every use (by signature), so an argument
// list that changes under the same address is printed correctly, only more slowly. The
// cache is filled at first use and never freed; the program is single-threaded.
constexpr size_t kFormatSlots = 2048;  // a power of two, well above the catalogue's formats
constexpr size_t kStepPool = 16384;
CompiledFormat format_slots[kFormatSlots];
Step step_pool[kStepPool];
size_t steps_used = 0;
size_t formats_used = 0;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the conversion text conversion_text[0..length) ('%' to the conversion character).
void classify(const char* conversion_text, size_t length, Step& step) {
    step.conversion = Conversion::Other;
    char conv = conversion_text[length - 1];
    size_t end = length - 1;  // the flags, width, precision and modifiers: conversion_text[1..end)
    if (end > 1 && conversion_text[end - 1] == 'l') --end;
    if (end > 1 && conversion_text[end - 1] == 'l') return;  // %lld and the like: printed as written
    const char* body = conversion_text + 1;
    size_t body_length = end - 1;
    switch (conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': {
        uint8_t width = 0;
        if (body_length == 2 && body[0] == '0' && body[1] >= '1' && body[1] <= '8')
            width = body[1] - '0';
        else if (body_length != 0)
            return;
        step.width = width;
        step.conversion = conv == 'u'   ? Conversion::Unsigned
                          : conv == 'x' ? Conversion::Hex
                          : conv == 'X' ? Conversion::HexUpper
                                        : Conversion::Signed;
        return;
    }
    case 'f':
    case 'e': {
        int precision;
        if (body_length == 0)
            precision = 6;
        else if (body_length >= 2 && body_length <= 3 && body[0] == '.' && is_digit(body[1]) &&
                 (body_length == 2 || is_digit(body[2])))
            precision = body_length == 2 ? body[1] - '0' : (body[1] - '0') * 10 + (body[2] - '0');
        else
            return;
        if (precision > 40) return;
        step.precision = static_cast<uint8_t>(precision);
        step.conversion = conv == 'f' ? Conversion::Fixed : Conversion::Scientific;
        return;
    }
    case 's':
        if (length == 2) step.conversion = Conversion::Text;
        return;
    default: return;
    }
}

// The longest text a step prints.
size_t step_max_length(const Step& s) {
    size_t n = s.literal_length;
    switch (s.conversion) {
    case Conversion::None:
    case Conversion::Stop: return n;
    case Conversion::Signed: return n + (s.width > 11 ? s.width : 11);
    case Conversion::Unsigned: return n + (s.width > 10 ? s.width : 10);
    case Conversion::Hex:
    case Conversion::HexUpper: return n + 8;
    case Conversion::Scientific: return n + s.precision + 8;  // -d.ddde+ddd
    case Conversion::Fixed: return n + s.precision + 311;     // up to 309 whole digits
    default: return kUnbounded;
    }
}

// Reads a format into steps at the end of the pool; false when the pool is full or
// the format too long for the offsets.
bool compile_format(const char* format, std::initializer_list<LineArg> args, CompiledFormat& slot) {
    if (std::strlen(format) > UINT16_MAX) return false;
    size_t first = steps_used, used = steps_used;
    auto add = [&](const char* literal, const char* literal_end, Conversion conversion) -> Step* {
        if (used == kStepPool) return nullptr;
        Step& s = step_pool[used++];
        s = Step{{},
                 static_cast<uint16_t>(literal - format),
                 static_cast<uint16_t>(literal_end - literal),
                 0,
                 0,
                 conversion,
                 0,
                 0,
                 Op::General,
                 0,
                 0,
                 WireType::U8,
                 ArgTransform::None,
                 0};
        if (s.literal_length <= sizeof s.literal) std::memcpy(s.literal, literal, s.literal_length);
        return &s;
    };
    const char* p = format;
    while (*p) {
        const char* literal = p;
        while (*p && *p != '%') ++p;
        if (!*p) {
            if (!add(literal, p, Conversion::None)) return false;
            break;
        }
        if (p[1] == '%') {  // the first '%' is printed as literal text, the second skipped
            if (!add(literal, p + 1, Conversion::None)) return false;
            p += 2;
            continue;
        }
        const char* q = p + 1;
        while (*q && !is_conversion_char(*q)) ++q;
        Step* step = add(literal, p, Conversion::Stop);
        if (!step) return false;
        if (!*q) break;
        if (q - p + 1 > UINT8_MAX) return false;
        step->conversion_begin = static_cast<uint16_t>(p - format);
        step->conversion_length = static_cast<uint8_t>(q - p + 1);
        classify(p, q - p + 1, *step);
        p = q + 1;
    }
    if (used - first > UINT16_MAX) return false;
    const LineArg* arg = args.begin();
    bool bound = true;
    uint16_t conversions = 0;
    for (size_t i = first; i < used; ++i) {
        Step& s = step_pool[i];
        if (s.literal_length > sizeof s.literal) bound = false;
        if (s.conversion == Conversion::None) {
            s.op = Op::Literal;
            continue;
        }
        if (s.conversion == Conversion::Stop || arg == args.end()) {
            bound = false;
            break;
        }
        s.op = op_for(s, *arg);
        s.signature = signature_of(*arg);
        if (s.op == Op::General) bound = false;
        ++arg;
        ++conversions;
    }
    slot.bound = bound && arg == args.end();
    slot.conversions = conversions;
    size_t max_length = 0;
    for (size_t i = first; i < used; ++i) {
        max_length += step_max_length(step_pool[i]);
        if (max_length > kUnbounded) max_length = kUnbounded;
    }
    slot.first_step = static_cast<uint16_t>(first);
    slot.step_count = static_cast<uint16_t>(used - first);
    slot.max_length = max_length;
    steps_used = used;
    return true;
}

[[gnu::noinline]] const CompiledFormat* add_format(CompiledFormat& slot, const char* format,
                                                   std::initializer_list<LineArg> args) {
    if (formats_used >= kFormatSlots / 2) return nullptr;
    ++formats_used;
    slot.format = format;
    slot.args = args.begin();
    slot.compiled = compile_format(format, args, slot);
    return slot.compiled ? &slot : nullptr;
}

// The cached steps of a format, read at its first use; nullptr when it cannot be cached.
inline const CompiledFormat* compiled_format(const char* format, std::initializer_list<LineArg> args) {
    uint64_t hash = (reinterpret_cast<uintptr_t>(format) ^ reinterpret_cast<uintptr_t>(args.begin()) << 1) *
                    0x9E3779B97F4A7C15ull;
    size_t index = static_cast<size_t>(hash >> 53) & (kFormatSlots - 1);
    for (size_t probe = 0; probe < kFormatSlots; ++probe, index = (index + 1) & (kFormatSlots - 1)) {
        CompiledFormat& slot = format_slots[index];
        if (slot.format == format && slot.args == args.begin()) return slot.compiled ? &slot : nullptr;
        if (slot.format == nullptr) return add_format(slot, format, args);
    }
    return nullptr;
}

// Writes `v` zero-padded to `width` characters (a sign counts), as %0Nd and %0Nu do.
char* put_padded(char* out, uint32_t magnitude, bool negative, unsigned width) {
    char digits[12];
    char* end = put_decimal(digits, magnitude);
    unsigned n = static_cast<unsigned>(end - digits) + (negative ? 1 : 0);
    if (negative) *out++ = '-';
    for (; n < width; ++n) *out++ = '0';
    std::memcpy(out, digits, end - digits);
    return out + (end - digits);
}

char* put_hex_digits(char* out, uint32_t v, unsigned min_digits, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    if (min_digits == 2 && v < 256) {  // %02X of a byte
        out[0] = digits[v >> 4];
        out[1] = digits[v & 15];
        return out + 2;
    }
    if (min_digits == 8) {  // %08lx: every digit, no search for the first
        for (int i = 7; i >= 0; --i, v >>= 4) out[i] = digits[v & 15];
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

// An integer field as the integer conversions print it: widened to 32 bits, signed
// fields sign-extended. Only for arguments without a transform.
uint32_t load_integer(WireType type, const uint8_t* field) {
    switch (type) {
    case WireType::U8: return *field;
    case WireType::I8: return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*field)));
    case WireType::U16: {
        uint16_t x;
        std::memcpy(&x, field, 2);
        return x;
    }
    case WireType::I16: {
        int16_t x;
        std::memcpy(&x, field, 2);
        return static_cast<uint32_t>(static_cast<int32_t>(x));
    }
    default: {
        uint32_t x;
        std::memcpy(&x, field, 4);
        return x;
    }
    }
}

uint16_t load_u16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
int16_t load_i16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
uint32_t load_u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
double load_f32(const uint8_t* p) {
    float v;
    std::memcpy(&v, p, 4);
    return v;
}
double load_f64(const uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}

bool is_integer_type(WireType type) {
    return type != WireType::TEXT && !is_float_type(type);
}

// Runs the steps of a format `repeat` times, the fields `stride` bytes further each time.
// Checked: as one bounded formatted write into t (snprintf's rules; repeat is 1).
// Unchecked: the caller has made sure that t has room for repeat x max_length +
// kStepSlack characters and the terminator, so no write needs a bound.
// The output position is kept in locals: stores through a char pointer could alias the
// writer's fields and would make the compiler reload them after every character.
template <bool Checked>
void run_steps(BoundedText& t, const char* format, const CompiledFormat& compiled,
               std::initializer_list<LineArg> args, const uint8_t* record, uint32_t base, uint32_t repeat = 1,
               uint32_t stride = 0) {
    char* const out = t.out;
    const size_t size = t.size;
    size_t length = t.length;
    char scratch[kNumberTextMax];
    // Where to write a text of at most n characters: in place when it fits whole with
    // room left for the terminator, else the scratch buffer, copied by commit.
    auto reserve = [&](size_t n) { return !Checked || length + n < size ? out + length : scratch; };
    auto commit = [&](char* begin, char* end) {
        if (!Checked || begin != scratch) {
            length += end - begin;
        } else {
            t.length = length;
            t.put(scratch, end - scratch);
            length = t.length;
        }
    };
    auto put = [&](const char* text, size_t n) {
        if (Checked) {
            t.length = length;
            t.put(text, n);
            length = t.length;
        } else {
            std::memcpy(out + length, text, n);
            length += n;
        }
    };
    auto slow = [&](const Step* step, const Value& v) {
        t.length = length;
        put_conversion(t, format + step->conversion_begin, step->conversion_length, v);
        length = t.length;
    };

    const Step* const first = step_pool + compiled.first_step;
    const Step* const last = first + compiled.step_count;
    for (uint32_t k = 0; k < repeat; ++k, base += stride) {
        const LineArg* arg = args.begin();
        for (const Step* step = first; step != last; ++step) {
            if (step->literal_length <= sizeof step->literal &&
                (!Checked || length + sizeof step->literal < size)) {
                // Short literals are kept in the step and copied whole; what lies past
                // their end is overwritten by what follows or cut by the terminator.
                std::memcpy(out + length, step->literal, sizeof step->literal);
                length += step->literal_length;
            } else {
                put(format + step->literal_begin, step->literal_length);
            }
            if (step->conversion == Conversion::None) continue;
            if (step->conversion == Conversion::Stop || arg == args.end()) break;
            const LineArg& a = *arg++;
            const uint8_t* field = record + base + a.image_offset;
            if (step->op > Op::Literal && signature_of(a) == step->signature) {
                char* const begin = reserve(step->precision + 12);  // covers every Op's text
                char* at = begin;
                switch (step->op) {
                case Op::UnsignedU8: at = put_decimal(at, uint32_t{*field}); break;
                case Op::UnsignedU16: at = put_decimal(at, uint32_t{load_u16(field)}); break;
                case Op::UnsignedI8:
                    at = put_decimal(at, static_cast<uint32_t>(int32_t{static_cast<int8_t>(*field)}));
                    break;
                case Op::UnsignedI16:
                    at = put_decimal(at, static_cast<uint32_t>(int32_t{load_i16(field)}));
                    break;
                case Op::Unsigned32: at = put_decimal(at, load_u32(field)); break;
                case Op::SignedU8: at = put_decimal(at, int32_t{*field}); break;
                case Op::SignedU16: at = put_decimal(at, int32_t{load_u16(field)}); break;
                case Op::SignedI8: at = put_decimal(at, int32_t{static_cast<int8_t>(*field)}); break;
                case Op::SignedI16: at = put_decimal(at, int32_t{load_i16(field)}); break;
                case Op::Signed32: at = put_decimal(at, static_cast<int32_t>(load_u32(field))); break;
                case Op::HexU8:
                    at = put_hex_digits(at, *field, step->width, step->conversion == Conversion::HexUpper);
                    break;
                case Op::Hex32:
                    at = put_hex_digits(at, load_u32(field), step->width,
                                        step->conversion == Conversion::HexUpper);
                    break;
                case Op::ScientificF64: at = put_scientific(at, load_f64(field), step->precision); break;
                case Op::ScientificF32: at = put_scientific(at, load_f32(field), step->precision); break;
                case Op::General:
                case Op::Literal:
                case Op::Converted: break;
                }
                commit(begin, at);
                continue;
            }
            bool plain_integer = a.transform == ArgTransform::None && is_integer_type(a.type);
            if (plain_integer) {
                if (step->conversion == Conversion::Unsigned && step->width == 0) {
                    char* at = reserve(10);
                    commit(at, put_decimal(at, load_integer(a.type, field)));
                    continue;
                }
                if (step->conversion == Conversion::Signed && step->width == 0) {
                    char* at = reserve(11);
                    commit(at, put_decimal(at, static_cast<int32_t>(load_integer(a.type, field))));
                    continue;
                }
                if (step->conversion == Conversion::Hex || step->conversion == Conversion::HexUpper) {
                    char* at = reserve(8);
                    commit(at, put_hex_digits(at, load_integer(a.type, field), step->width,
                                              step->conversion == Conversion::HexUpper));
                    continue;
                }
            }
            Value v = load_value(a, field);
            switch (step->conversion) {
            case Conversion::Signed: {
                int32_t x = static_cast<int32_t>(v.integer);
                char* at = reserve(12);
                commit(at, step->width
                               ? put_padded(at, x < 0 ? 0u - static_cast<uint32_t>(x) : x, x < 0, step->width)
                               : put_decimal(at, x));
                break;
            }
            case Conversion::Unsigned: {
                uint32_t x = static_cast<uint32_t>(v.integer);
                char* at = reserve(12);
                commit(at, step->width ? put_padded(at, x, false, step->width) : put_decimal(at, x));
                break;
            }
            case Conversion::Hex:
            case Conversion::HexUpper: {
                char* at = reserve(8);
                commit(at, put_hex_digits(at, static_cast<uint32_t>(v.integer), step->width,
                                          step->conversion == Conversion::HexUpper));
                break;
            }
            case Conversion::Scientific:
                if (v.floating) {
                    char* at = reserve(step->precision + 10);
                    commit(at, put_scientific(at, v.real, step->precision));
                } else {
                    slow(step, v);
                }
                break;
            case Conversion::Fixed:
                if (v.floating) {
                    // numbers of up to 15 whole digits go straight into the output
                    char* at = !Checked || std::fabs(v.real) < 1e15 ? reserve(step->precision + 18) : scratch;
                    commit(at, put_fixed(at, v.real, step->precision));
                } else {
                    slow(step, v);
                }
                break;
            case Conversion::Text: put(v.text, std::strlen(v.text)); break;
            default: slow(step, v); break;
            }
        }
    }
    t.length = length;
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
// three are the number (a step always has room for more).
[[gnu::always_inline]] inline char* put_byte_decimal(char* at, uint8_t v) {
    uint32_t text = kByteText.v[v];
    std::memcpy(at, &text, 4);
    return at + (text >> 24);
}

// Prints one field by its Op.
[[gnu::always_inline]] inline char* put_field(char* at, const Step& step, const uint8_t* field) {
    switch (step.op) {
    case Op::UnsignedU8: return put_byte_decimal(at, *field);
    case Op::UnsignedU16: return put_decimal(at, uint32_t{load_u16(field)});
    case Op::UnsignedI8: return put_decimal(at, static_cast<uint32_t>(int32_t{static_cast<int8_t>(*field)}));
    case Op::UnsignedI16: return put_decimal(at, static_cast<uint32_t>(int32_t{load_i16(field)}));
    case Op::Unsigned32: return put_decimal(at, load_u32(field));
    case Op::SignedU8: return put_byte_decimal(at, *field);
    case Op::SignedU16: return put_decimal(at, int32_t{load_u16(field)});
    case Op::SignedI8: return put_decimal(at, int32_t{static_cast<int8_t>(*field)});
    case Op::SignedI16: return put_decimal(at, int32_t{load_i16(field)});
    case Op::Signed32: return put_decimal(at, static_cast<int32_t>(load_u32(field)));
    case Op::HexU8: return put_hex_digits(at, *field, step.width, step.conversion == Conversion::HexUpper);
    case Op::Hex32:
        return put_hex_digits(at, load_u32(field), step.width, step.conversion == Conversion::HexUpper);
    case Op::ScientificF64: return put_scientific(at, load_f64(field), step.precision);
    case Op::ScientificF32: return put_scientific(at, load_f32(field), step.precision);
    case Op::Converted: {
        // as run_steps prints a loaded value of these conversions
        Value v = load_value(LineArg{0, step.arg_type, step.arg_transform, step.arg_factor}, field);
        switch (step.conversion) {
        case Conversion::Signed: {
            int32_t x = static_cast<int32_t>(v.integer);
            return step.width ? put_padded(at, x < 0 ? 0u - static_cast<uint32_t>(x) : x, x < 0, step.width)
                              : put_decimal(at, x);
        }
        case Conversion::Unsigned: {
            uint32_t x = static_cast<uint32_t>(v.integer);
            return step.width ? put_padded(at, x, false, step.width) : put_decimal(at, x);
        }
        case Conversion::Hex:
        case Conversion::HexUpper:
            return put_hex_digits(at, static_cast<uint32_t>(v.integer), step.width,
                                  step.conversion == Conversion::HexUpper);
        case Conversion::Scientific: return put_scientific(at, v.real, step.precision);
        case Conversion::Fixed: return put_fixed(at, v.real, step.precision);
        default: return at;
        }
    }
    case Op::General:
    case Op::Literal: break;
    }
    return at;
}

// True when `args` are the arguments the format's Ops were chosen for.
bool arguments_match(const CompiledFormat& compiled, std::initializer_list<LineArg> args) {
    if (!compiled.bound || args.size() != compiled.conversions) return false;
    const LineArg* arg = args.begin();
    const Step* const last = step_pool + compiled.first_step + compiled.step_count;
    for (const Step* step = step_pool + compiled.first_step; step != last; ++step)
        if (step->op != Op::Literal && signature_of(*arg++) != step->signature) return false;
    return true;
}

// The steps of a bound format whose arguments match, where the caller has made sure of
// room as for run_steps<false>: every step is a short literal and an Op, nothing else
// is looked at. Returns the end of the text.
char* run_bound_steps(char* at, const Step* first, const Step* last, const uint8_t* record, uint32_t base,
                      uint32_t repeat, uint32_t stride) {
    for (uint32_t k = 0; k < repeat; ++k, base += stride) {
        for (const Step* step = first; step != last; ++step) {
            std::memcpy(at, step->literal, sizeof step->literal);
            at += step->literal_length;
            if (step->op != Op::Literal)
                at = put_field(at, *step, record + base + (step->signature & 0xFFFF));
        }
    }
    return at;
}

// Runs the steps without bounds, through the bound runner when the arguments allow.
void run_unchecked(BoundedText& t, const char* format, const CompiledFormat& compiled,
                   std::initializer_list<LineArg> args, const uint8_t* record, uint32_t base,
                   uint32_t repeat = 1, uint32_t stride = 0) {
    if (arguments_match(compiled, args)) {
        char* start = t.out + t.length;
        const Step* first = step_pool + compiled.first_step;
        t.length +=
            run_bound_steps(start, first, first + compiled.step_count, record, base, repeat, stride) - start;
        return;
    }
    run_steps<false>(t, format, compiled, args, record, base, repeat, stride);
}

// One bounded formatted write of `format` into t, as snprintf would make it.
void format_into(BoundedText& t, const char* format, std::initializer_list<LineArg> args,
                 const uint8_t* record, uint32_t base) {
    const CompiledFormat* compiled = compiled_format(format, args);
    if (!compiled)
        interpret_format(t, format, args, record, base);
    else if (t.length + compiled->max_length + kStepSlack < t.size)
        run_unchecked(t, format, *compiled, args, record, base);
    else
        run_steps<true>(t, format, *compiled, args, record, base);
}

}  // namespace

size_t format_piece(char* out, size_t size, const char* format, std::initializer_list<LineArg> args,
                    const uint8_t* record, uint32_t base) {
    BoundedText t{out, size};
    format_into(t, format, args, record, base);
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

namespace {

// Appends `repeat` repetitions of a piece to the line, the fields `stride` bytes further
// each time, each as if formatted into the 250-byte piece buffer and appended within the
// line buffer (formatting in place keeps the same characters: at most 249 of the piece,
// and no more than the line has room for). Returns the new line length.
size_t append_repeated(char* line, size_t length, const LinePiece& p, const uint8_t* record, uint32_t base,
                       uint32_t repeat, uint32_t stride) {
    const CompiledFormat* compiled = compiled_format(p.format, p.args);
    uint32_t k = 0;
    if (compiled && compiled->max_length < kDumpPieceSize) {
        // A piece that can never fill the piece buffer is written without bounds for as
        // many repetitions as the line surely has room for, again while that is any.
        while (k < repeat && length + compiled->max_length + kStepSlack + 1 <= kDumpLineSize) {
            size_t room = kDumpLineSize - length - kStepSlack - 1;
            size_t fit = compiled->max_length ? room / compiled->max_length : repeat;
            uint32_t chunk = fit < repeat - k ? static_cast<uint32_t>(fit) : repeat - k;
            BoundedText t{line + length, kDumpLineSize - length};
            run_unchecked(t, p.format, *compiled, p.args, record, base + k * stride, chunk, stride);
            length += t.length;
            line[length] = '\0';
            k += chunk;
        }
    }
    for (; k < repeat && length < kDumpLineSize - 1; ++k) {
        size_t room = kDumpLineSize - length;
        BoundedText t{line + length, room < kDumpPieceSize ? room : kDumpPieceSize};
        format_into(t, p.format, p.args, record, base + k * stride);
        t.finish();
        length += t.length < t.size ? t.length : t.size - 1;
    }
    return length;
}

}  // namespace

void build_table_line(const DumpLine& line_table, const uint8_t* record, char* line) {
    size_t length =
        format_piece(line, kDumpLineSize, line_table.head.format, line_table.head.args, record, 0);
    if (length >= kDumpLineSize) length = kDumpLineSize - 1;
    for (const LineBlock& block : line_table.parts) {
        if (block.pieces.size() == 1 && block.pieces.begin()->repeat == 1) {
            // A block of one piece: its repetitions are the piece's.
            length =
                append_repeated(line, length, *block.pieces.begin(), record, 0, block.repeat, block.stride);
            continue;
        }
        for (uint32_t b = 0; b < block.repeat; ++b)
            for (const LinePiece& p : block.pieces)
                length = append_repeated(line, length, p, record, b * block.stride, p.repeat, p.stride);
    }
}

namespace {

// A catalogue line read once into one run of steps: the head and every repetition of
// every piece laid out in order, each field's offset in the record resolved. Only for
// lines that can never reach a bound (every piece bound to its arguments and shorter
// than the piece buffer, the whole line shorter than the line buffer), so the run
// prints exactly what the pieces printed one by one would.
struct LinePlan {
    const DumpLine* line;  // nullptr: free slot
    bool planned;          // false: printed piece by piece
    uint32_t first_step;
    uint32_t step_count;
};

constexpr size_t kLinePlanSlots = 1024;  // a power of two, well above the catalogue's lines
constexpr size_t kLineStepPool = 32768;
LinePlan line_plans[kLinePlanSlots];
Step line_step_pool[kLineStepPool];
size_t line_steps_used = 0;
size_t line_plans_used = 0;

// True when a step prints its argument the same way from a plan: by its bound Op, or
// through load_value for a conversion that needs no more than the loaded value.
bool plannable_step(const Step& s, const LineArg& a) {
    if (s.op > Op::Literal && signature_of(a) == s.signature) return true;
    bool floating = a.type == WireType::F32 || a.type == WireType::F64 || a.type == WireType::F64BE ||
                    a.transform == ArgTransform::Scale || a.transform == ArgTransform::ScaleFloat ||
                    a.transform == ArgTransform::DivideFloat;
    if (a.type == WireType::TEXT) return false;
    switch (s.conversion) {
    case Conversion::Signed:
    case Conversion::Unsigned:
    case Conversion::Hex:
    case Conversion::HexUpper: return !floating;
    case Conversion::Scientific:
    case Conversion::Fixed: return floating;
    default: return false;
    }
}

// The compiled format of a piece when its steps can be laid out in a plan.
const CompiledFormat* plannable(const char* format, std::initializer_list<LineArg> args) {
    if (!format) return nullptr;
    const CompiledFormat* compiled = compiled_format(format, args);
    if (!compiled || compiled->max_length >= kUnbounded) return nullptr;
    const LineArg* arg = args.begin();
    for (size_t i = 0; i < compiled->step_count; ++i) {
        const Step& s = step_pool[compiled->first_step + i];
        if (s.literal_length > sizeof s.literal) return nullptr;
        if (s.conversion == Conversion::None) continue;
        if (arg == args.end() || !plannable_step(s, *arg++)) return nullptr;
    }
    return arg == args.end() ? compiled : nullptr;
}

bool plan_line(const DumpLine& line, LinePlan& plan) {
    size_t used = line_steps_used;
    size_t length = 0;  // the longest text so far
    auto add = [&](const CompiledFormat& compiled, std::initializer_list<LineArg> args, uint32_t base) {
        length += compiled.max_length;
        if (length + kStepSlack + 1 > kDumpLineSize || used + compiled.step_count > kLineStepPool)
            return false;
        const LineArg* arg = args.begin();
        for (size_t i = 0; i < compiled.step_count; ++i) {
            Step s = step_pool[compiled.first_step + i];
            if (s.conversion != Conversion::None) {
                const LineArg& a = *arg++;
                uint32_t offset = base + a.image_offset;
                if (offset > 0xFFFF) return false;
                if (!(s.op > Op::Literal && signature_of(a) == s.signature)) {
                    s.op = Op::Converted;
                    s.arg_type = a.type;
                    s.arg_transform = a.transform;
                    s.arg_factor = a.factor;
                }
                s.signature = (signature_of(a) & ~0xFFFFu) | offset;
                s.field_offset = static_cast<uint16_t>(offset);
            }
            line_step_pool[used++] = s;
        }
        return true;
    };
    const CompiledFormat* head = plannable(line.head.format, line.head.args);
    if (!head || !add(*head, line.head.args, 0)) return false;
    for (const LineBlock& block : line.parts) {
        for (const LinePiece& p : block.pieces) {
            const CompiledFormat* compiled = plannable(p.format, p.args);
            if (!compiled || compiled->max_length >= kDumpPieceSize) return false;
        }
        // A block of one piece repeats the piece by the block's count and stride alone.
        bool single = block.pieces.size() == 1 && block.pieces.begin()->repeat == 1;
        for (uint32_t b = 0; b < block.repeat; ++b)
            for (const LinePiece& p : block.pieces) {
                const CompiledFormat& compiled = *plannable(p.format, p.args);
                uint32_t repeat = single ? 1 : p.repeat;
                for (uint32_t k = 0; k < repeat; ++k)
                    if (!add(compiled, p.args, b * block.stride + k * p.stride)) return false;
            }
    }
    plan.first_step = static_cast<uint32_t>(line_steps_used);
    plan.step_count = static_cast<uint32_t>(used - line_steps_used);
    line_steps_used = used;
    return true;
}

const LinePlan& line_plan(const DumpLine& line) {
    static const LinePlan unplanned{nullptr, false, 0, 0};
    uint64_t hash = reinterpret_cast<uintptr_t>(&line) * 0x9E3779B97F4A7C15ull;
    size_t index = static_cast<size_t>(hash >> 54) & (kLinePlanSlots - 1);
    for (size_t probe = 0; probe < kLinePlanSlots; ++probe, index = (index + 1) & (kLinePlanSlots - 1)) {
        LinePlan& plan = line_plans[index];
        if (plan.line == &line) return plan;
        if (plan.line == nullptr) {
            if (line_plans_used >= kLinePlanSlots / 2) return unplanned;
            ++line_plans_used;
            plan.line = &line;
            plan.planned = plan_line(line, plan);
            return plan;
        }
    }
    return unplanned;
}

}  // namespace

void build_catalogue_line(const DumpLine& line_table, const uint8_t* record, char* line) {
    const LinePlan& plan = line_plan(line_table);
    if (!plan.planned) {
        build_table_line(line_table, record, line);
        return;
    }
    char* at = line;
    const Step* const last = line_step_pool + plan.first_step + plan.step_count;
    for (const Step* step = line_step_pool + plan.first_step; step != last; ++step) {
        std::memcpy(at, step->literal, sizeof step->literal);
        at += step->literal_length;
        at = put_field(at, *step, record + step->field_offset);
    }
    *at = '\0';
}
