// The dump lines' formatter against the C library's printf: every conversion the
// catalogue's lines use, with every kind of field it may print, over edge and random
// values; and every table-built line of the catalogue against a line assembled from
// snprintf and append_text as the dump lines are defined (first format bounded by the
// 4096-byte line, each repeated part by the 250-byte piece).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "codec/catalogue.h"
#include "codec/message_record.h"
#include "codec/status.h"
#include "dump/append_text.h"
#include "dump/dump.h"
#include "dump/format_line.h"

using namespace skytrawl;

namespace {

bool is_conversion_char(char c) {
    return std::strchr("diuxXocsfFeEgG", c) != nullptr;
}
bool is_integer_conversion(char c) {
    return std::strchr("diuxXoc", c) != nullptr;
}
bool is_integer_type(WireType t) {
    return !is_float_type(t) && t != WireType::TEXT;
}

// A format cut into literal text and conversions ("%%" stays literal text).
struct Segment {
    std::string literal;     // printed before the conversion
    std::string conversion;  // from '%' to the conversion character; empty at the end
};

std::vector<Segment> segments_of(const char* format) {
    std::vector<Segment> segments{{}};
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            segments.back().literal += *p;
            continue;
        }
        if (p[1] == '%') {
            segments.back().literal += '%';
            ++p;
            continue;
        }
        const char* q = p + 1;
        while (*q && !is_conversion_char(*q)) ++q;
        segments.back().conversion.assign(p, q + 1);
        segments.push_back({});
        p = q;
    }
    return segments;
}

// What printf prints for `conversion` given the field as the system defines its
// value: integers widened to 32 bits (signed ones sign-extended), %ld and %lu 32-bit,
// floats widened to double, the argument's scaling applied first.
std::string printf_of(const std::string& conversion, const LineArg& arg, const uint8_t* field) {
    std::string format;
    for (char c : conversion)
        if (c != 'l' && c != 'h') format += c;
    const char conv = format.back();

    int64_t integer = 0;
    double real = 0;
    bool floating = false;
    switch (arg.type) {
    case WireType::U8: integer = *field; break;
    case WireType::I8: integer = static_cast<int8_t>(*field); break;
    case WireType::U16: {
        uint16_t v;
        std::memcpy(&v, field, 2);
        integer = v;
        break;
    }
    case WireType::I16: {
        int16_t v;
        std::memcpy(&v, field, 2);
        integer = v;
        break;
    }
    case WireType::U32: {
        uint32_t v;
        std::memcpy(&v, field, 4);
        integer = v;
        break;
    }
    case WireType::I32: {
        int32_t v;
        std::memcpy(&v, field, 4);
        integer = v;
        break;
    }
    case WireType::F32: {
        float v;
        std::memcpy(&v, field, 4);
        real = v;
        floating = true;
        break;
    }
    case WireType::F64:
    case WireType::F64BE:
        std::memcpy(&real, field, 8);
        floating = true;
        break;
    case WireType::TEXT: break;
    }
    const double x = floating ? real : static_cast<double>(integer);
    switch (arg.transform) {
    case ArgTransform::None: break;
    case ArgTransform::Scale:
        real = x * arg.factor;
        floating = true;
        break;
    case ArgTransform::ScaleFloat:
        real = static_cast<float>(x) * static_cast<float>(arg.factor);
        floating = true;
        break;
    case ArgTransform::DivideFloat:
        real = static_cast<float>(x) / static_cast<float>(arg.factor);
        floating = true;
        break;
    case ArgTransform::ScaleTruncate:
        integer = static_cast<int64_t>(std::trunc(x * arg.factor));
        floating = false;
        break;
    }

    char text[1024];
    int n;
    if (conv == 's')
        n = std::snprintf(text, sizeof text, format.c_str(), reinterpret_cast<const char*>(field));
    else if (conv == 'd' || conv == 'i' || conv == 'c')
        n = std::snprintf(text, sizeof text, format.c_str(), static_cast<int32_t>(integer));
    else if (is_integer_conversion(conv))
        n = std::snprintf(text, sizeof text, format.c_str(), static_cast<uint32_t>(integer));
    else
        n = std::snprintf(text, sizeof text, format.c_str(), floating ? real : x);
    return std::string(text, n < 0 ? 0 : n);
}

// One conversion with one kind of argument, as the catalogue pairs them.
struct Pairing {
    std::string conversion;
    WireType type;
    ArgTransform transform;
    double factor;
    bool operator<(const Pairing& o) const {
        return std::tie(conversion, type, transform, factor) <
               std::tie(o.conversion, o.type, o.transform, o.factor);
    }
};

void collect(const char* format, std::initializer_list<LineArg> args, std::set<Pairing>& out) {
    const LineArg* arg = args.begin();
    for (const Segment& s : segments_of(format)) {
        if (s.conversion.empty() || arg == args.end()) continue;
        out.insert({s.conversion, arg->type, arg->transform, arg->factor});
        ++arg;
    }
}

// Every pairing of the catalogue's table lines; each integer conversion also with
// every integer field type unscaled (the texts of error messages print 32-bit words
// with %ld, %02ld, %lu and %lx), each floating one with both float types.
std::set<Pairing> catalogue_pairings() {
    std::set<Pairing> found;
    for (const CatalogueEntry* entry : catalogue_all()) {
        const DumpLine& line = entry->line;
        if (line.head.format) collect(line.head.format, line.head.args, found);
        for (const LineBlock& block : line.parts)
            for (const LinePiece& piece : block.pieces) collect(piece.format, piece.args, found);
    }
    std::set<std::string> conversions{"%02ld", "%ld", "%lu", "%lx"};
    for (const Pairing& p : found) conversions.insert(p.conversion);
    std::set<Pairing> all = found;
    for (const std::string& c : conversions) {
        if (c.back() == 's') continue;
        const bool integer = is_integer_conversion(c.back());
        for (WireType t : {WireType::U8, WireType::I8, WireType::U16, WireType::I16, WireType::U32,
                           WireType::I32, WireType::F32, WireType::F64})
            if (is_integer_type(t) == integer) all.insert({c, t, ArgTransform::None, 0});
    }
    return all;
}

// Formats live for the whole run at fixed addresses, as the catalogue's literals do.
const char* lasting_format(const std::string& text) {
    static std::deque<std::string> formats;
    static std::map<std::string, const char*> known;
    auto it = known.find(text);
    if (it != known.end()) return it->second;
    formats.push_back(text);
    return known[text] = formats.back().c_str();
}

// Field values worth printing for a field type: edges of the type, of the widths and
// paddings in use, and of the rounding of each precision.
std::vector<std::vector<uint8_t>> edge_fields(WireType type) {
    std::vector<std::vector<uint8_t>> fields;
    auto add = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        fields.emplace_back(b, b + n);
    };
    if (is_integer_type(type)) {
        for (int64_t v :
             {0LL,          1LL,          -1LL,         5LL,        9LL,         10LL,    99LL,
              100LL,        101LL,        127LL,        128LL,      255LL,       999LL,   1000LL,
              -5LL,         -99LL,        -100LL,       32767LL,    32768LL,     65535LL, -32768LL,
              0x7FFFFFFFLL, 0x80000000LL, 0xFFFFFFFFLL, 12345678LL, 0x8B0000A0LL}) {
            const uint32_t bits = static_cast<uint32_t>(v);
            add(&bits, storage_size(type));  // the low bytes: the value cut to the type
        }
    } else {
        const double d = std::numeric_limits<double>::max();
        for (double v : {0.0,
                         -0.0,
                         0.05,
                         0.125,
                         0.5,
                         1.5,
                         2.5,
                         -2.5,
                         0.25,
                         1.4,
                         99.95,
                         0.0005,
                         -0.00049,
                         1e-300,
                         5e-324,
                         12e6,
                         2.2e7,
                         -1234.5,
                         123456789.0125,
                         1e15,
                         1e16,
                         9.999999999995e14,
                         1e300,
                         d,
                         -d,
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::nan(""),
                         -std::nan("")}) {
            if (type == WireType::F32) {
                const float f = static_cast<float>(v);
                add(&f, 4);
            } else {
                add(&v, 8);
            }
        }
    }
    return fields;
}

LineArg arg_of(const Pairing& p) {
    return LineArg{0, p.type, p.transform, p.factor};
}

std::string piece_of(const char* format, const LineArg& arg, const uint8_t* record, size_t size) {
    char out[1200];
    std::memset(out, '#', sizeof out);
    const size_t length = format_piece(out, size, format, {arg}, record, 0);
    const size_t kept = size == 0 ? 0 : std::min(length, size - 1);
    EXPECT_TRUE(size == 0 || out[kept] == '\0') << format << ": not terminated";
    EXPECT_EQ(out[size], '#') << format << ": wrote past the size " << size;
    return std::string(out, kept) + "|" + std::to_string(length);
}

std::string snprintf_of(const std::string& expected_text, size_t size) {
    const size_t kept = size == 0 ? 0 : std::min(expected_text.size(), size - 1);
    return expected_text.substr(0, kept) + "|" + std::to_string(expected_text.size());
}

void expect_like_printf(const Pairing& p, const uint8_t* record) {
    const LineArg arg = arg_of(p);
    const std::string value = printf_of(p.conversion, arg, record);
    // Alone, between literal text, and in the bounds of a short buffer and the piece buffer.
    const char* alone = lasting_format(p.conversion);
    const char* framed = lasting_format("<" + p.conversion + ">%%");
    for (size_t size : {size_t{1}, size_t{3}, size_t{8}, size_t{250}, size_t{1100}}) {
        ASSERT_EQ(piece_of(alone, arg, record, size), snprintf_of(value, size))
            << p.conversion << " type " << int(p.type) << " size " << size;
        ASSERT_EQ(piece_of(framed, arg, record, size), snprintf_of("<" + value + ">%", size))
            << p.conversion << " type " << int(p.type) << " size " << size;
    }
}

TEST(FormatConversions, EveryCatalogueConversionPrintsWhatPrintfPrints) {
    const std::set<Pairing> pairings = catalogue_pairings();
    std::set<std::string> conversions;
    for (const Pairing& p : pairings) conversions.insert(p.conversion);
    // The lines of the navigation messages alone use these; the catalogue has more.
    for (const char* c : {"%u", "%d", "%ld", "%lu", "%02u", "%08lx", "%.3f", "%.1f", "%.10e", "%02X"})
        EXPECT_TRUE(conversions.count(c)) << c << " not found in the catalogue";

    std::mt19937_64 random(0x5EED);
    alignas(8) uint8_t record[16] = {};
    for (const Pairing& p : pairings) {
        SCOPED_TRACE(p.conversion + " type " + std::to_string(int(p.type)) + " transform " +
                     std::to_string(int(p.transform)) + " factor " + std::to_string(p.factor));
        if (p.type == WireType::TEXT) {
            for (const char* text : {"", "a", "GSW3.5.0_3.5.00.00-SDK-3EP2.01", "0123456789012345"}) {
                char field[40] = {};
                std::strncpy(field, text, sizeof field - 1);
                expect_like_printf(p, reinterpret_cast<const uint8_t*>(field));
            }
            continue;
        }
        // A scaled integer field never holds more than its type: the edges cut to it.
        for (const std::vector<uint8_t>& field : edge_fields(p.type)) {
            std::memcpy(record, field.data(), field.size());
            expect_like_printf(p, record);
        }
        for (int i = 0; i < 300; ++i) {
            const uint64_t bits = random();
            std::memcpy(record, &bits, 8);
            expect_like_printf(p, record);
        }
    }
}

// The line of a record as the dump lines are defined, from snprintf and append_text.
std::string reference_segments(const char* format, std::initializer_list<LineArg> args, const uint8_t* record,
                               uint32_t base) {
    std::string text;
    const LineArg* arg = args.begin();
    for (const Segment& s : segments_of(format)) {
        text += s.literal;
        if (s.conversion.empty() || arg == args.end()) continue;
        text += printf_of(s.conversion, *arg, record + base + arg->image_offset);
        ++arg;
    }
    return text;
}

std::string reference_line(const DumpLine& line, const uint8_t* record) {
    std::string head = reference_segments(line.head.format, line.head.args, record, 0);
    std::vector<char> buffer(kDumpLineSize);
    std::snprintf(buffer.data(), kDumpLineSize, "%s", head.c_str());
    for (const LineBlock& block : line.parts)
        for (uint32_t b = 0; b < block.repeat; ++b)
            for (const LinePiece& piece : block.pieces)
                for (uint32_t k = 0; k < piece.repeat; ++k) {
                    const std::string text = reference_segments(piece.format, piece.args, record,
                                                                b * block.stride + k * piece.stride);
                    char bounded[kDumpPieceSize];
                    std::snprintf(bounded, sizeof bounded, "%s", text.c_str());
                    append_text(buffer.data(), bounded, kDumpLineSize);
                }
    return buffer.data();
}

// Text fields of a record end within their field, as the decoder leaves them.
void terminate_texts(const CatalogueEntry& entry, uint8_t* record) {
    for (const FieldRow& f : entry.fields)
        if (f.type == WireType::TEXT && f.width * f.count > 0)
            record[f.image_offset + f.width * f.count - 1] = '\0';
}

TEST(FormatConversions, EveryTableLineOfTheCatalogueIsItsPrintfLine) {
    std::mt19937_64 random(41);
    alignas(8) uint8_t record[kMessageRecordSize];
    size_t lines_checked = 0;
    for (const CatalogueEntry* entry : catalogue_all()) {
        if (entry->line.kind != LineKind::Own) continue;
        ++lines_checked;
        SCOPED_TRACE(entry->record_name);
        for (int i = 0; i < 200; ++i) {
            // Random images, and images of small values (short numbers, many repetitions).
            for (size_t at = 0; at < entry->record_length; ++at) {
                const uint64_t bits = random();
                record[at] = static_cast<uint8_t>(i % 2 ? bits : bits % 3);
            }
            terminate_texts(*entry, record);
            const std::string expected = reference_line(entry->line, record);
            char out[1024];
            uint32_t capacity = sizeof out;
            const uint32_t status =
                format_dump_line(entry->key, record, entry->record_length, out, &capacity);
            if (expected.size() < 2 || expected.size() > 1021) {
                ASSERT_EQ(status, kStatusTooShort) << expected;
                ASSERT_EQ(capacity, sizeof out);
                continue;
            }
            ASSERT_EQ(status, kStatusOk);
            ASSERT_EQ(std::string(out, capacity), expected + "\r\n");
        }
    }
    EXPECT_GT(lines_checked, 6u);
}

}  // namespace
