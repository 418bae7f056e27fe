// How lines are built, where the builder takes shortcuts: pieces repeated until they
// fill the piece and the line buffers, lines laid out when the program is compiled, and
// the part of the record the dump handler clears. The model: one snprintf per conversion (length
// modifiers dropped, so %ld prints 32 bits), the head bounded by the 4096-byte line
// buffer, each repeated piece bounded by the 250-byte piece buffer and appended with
// append_text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "codec/catalogue.h"
#include "codec/decode.h"
#include "codec/message_record.h"
#include "codec/status.h"
#include "codec/table_macros.h"
#include "dump/append_text.h"
#include "dump/catalogue_lines.h"
#include "dump/dump.h"
#include "dump/format_line.h"

using namespace skytrawl;

namespace {

struct Loaded {
    bool floating = false;
    int64_t integer = 0;
    double real = 0;
    const char* text = nullptr;
};

template <class T>
T read(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

Loaded load(const LineArg& arg, const uint8_t* field) {
    Loaded v;
    switch (arg.type) {
    case WireType::U8: v.integer = read<uint8_t>(field); break;
    case WireType::I8: v.integer = read<int8_t>(field); break;
    case WireType::U16: v.integer = read<uint16_t>(field); break;
    case WireType::I16: v.integer = read<int16_t>(field); break;
    case WireType::U32: v.integer = read<uint32_t>(field); break;
    case WireType::I32: v.integer = read<int32_t>(field); break;
    case WireType::F32:
        v.floating = true;
        v.real = read<float>(field);
        break;
    case WireType::F64:
    case WireType::F64BE:
        v.floating = true;
        v.real = read<double>(field);
        break;
    case WireType::TEXT: v.text = reinterpret_cast<const char*>(field); return v;
    }
    double x = v.floating ? v.real : static_cast<double>(v.integer);
    switch (arg.transform) {
    case ArgTransform::None: break;
    case ArgTransform::Scale: v = {true, 0, x * arg.factor}; break;
    case ArgTransform::ScaleFloat:
        v = {true, 0, static_cast<float>(x) * static_cast<float>(arg.factor)};
        break;
    case ArgTransform::ScaleTruncate: v = {false, static_cast<int64_t>(std::trunc(x * arg.factor))}; break;
    case ArgTransform::DivideFloat:
        v = {true, 0, static_cast<float>(x) / static_cast<float>(arg.factor)};
        break;
    }
    return v;
}

// What one bounded snprintf of the format would write (at most limit - 1 characters).
std::string model_format(const char* format, std::initializer_list<LineArg> args, const uint8_t* record,
                         uint32_t base, size_t limit) {
    std::string out;
    const LineArg* arg = args.begin();
    for (const char* p = format; *p;) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const char* q = p + 1;
        while (*q && !std::strchr("diuxXocsfFeEgG", *q)) ++q;
        if (!*q || arg == args.end()) break;
        std::string conversion_text;
        for (const char* c = p; c <= q; ++c)
            if (*c != 'l' && *c != 'h') conversion_text += *c;
        Loaded v = load(*arg, record + base + arg->image_offset);
        ++arg;
        char buf[kMessageRecordSize + 512];  // a %s may run to the end of the record
        switch (*q) {
        case 'd':
        case 'i':
        case 'c':
            std::snprintf(buf, sizeof buf, conversion_text.c_str(), static_cast<int32_t>(v.integer));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            std::snprintf(buf, sizeof buf, conversion_text.c_str(), static_cast<uint32_t>(v.integer));
            break;
        case 's': std::snprintf(buf, sizeof buf, conversion_text.c_str(), v.text); break;
        default: std::snprintf(buf, sizeof buf, conversion_text.c_str(), v.real); break;
        }
        out += buf;
        p = q + 1;
    }
    return out.substr(0, limit - 1);
}

std::string model_line(const DumpLine& line_table, const uint8_t* record) {
    char line[kDumpLineSize];
    std::string head = model_format(line_table.head.format, line_table.head.args, record, 0, kDumpLineSize);
    std::memcpy(line, head.c_str(), head.size() + 1);
    for (const LineBlock& block : line_table.parts)
        for (uint32_t b = 0; b < block.repeat; ++b)
            for (const LinePiece& piece : block.pieces)
                for (uint32_t k = 0; k < piece.repeat; ++k) {
                    std::string text = model_format(piece.format, piece.args, record,
                                                    b * block.stride + k * piece.stride, kDumpPieceSize);
                    append_text(line, text.c_str(), kDumpLineSize);
                }
    return line;
}

std::string built_line(const DumpLine& line_table, const uint8_t* record) {
    char line[kDumpLineSize];
    build_table_line(line_table, record, line);
    return line;
}

// Random record bytes (all bit patterns of the floats: NaN, infinities, huge and tiny
// values), text fields ended within the record.
void fill_random(MessageRecord& record, std::mt19937_64& random) {
    for (uint8_t& b : record.bytes) b = static_cast<uint8_t>(random());
    record.bytes[kMessageRecordSize - 1] = 0;
}

// Lines with pieces that fill the piece buffer and the line buffer, and many repetitions.
struct R {
    uint8_t bytes[64];
    double reals[8];
    char text[300];
};
const DumpLine kLongLines[] = {
    {.kind = LineKind::Own,
     .head = {"%u", {ARG(R, bytes[0])}},
     .parts = {{{{",%02X", {ARG(R, bytes[0])}, 64, 1}}, 40, 0}}},
    {.kind = LineKind::Own,
     .head = {"%d", {ARG(R, bytes[1])}},
     .parts = {{{{",%.10e,%.11e", {ARG(R, reals[0]), ARG(R, reals[1])}, 7, 8}}, 30, 0}}},
    {.kind = LineKind::Own,
     .head = {"%.3f|%.1f", {ARG(R, reals[2]), ARG(R, reals[3])}},
     .parts = {{{{"%s", {ARG(R, text)}}, {"<%.3f>", {ARG(R, reals[0])}, 8, 8}}, 20, 0}}},
    {.kind = LineKind::Own,
     .head = {"a literal of more than eight characters %lu %ld %x %08lx %03d %02u 100%%",
              {ARG(R, bytes[0]), ARG(R, bytes[4]), ARG(R, bytes[8]), ARG(R, bytes[12]), ARG(R, bytes[16]),
               ARG(R, bytes[20])}},
     .parts = {{{{" and a second literal, also longer than eight: %u;", {ARG(R, bytes[2])}, 30, 1}}, 5, 0}}},
};

}  // namespace

TEST(FormatLine, PiecesAndLinesCutAtTheirBuffers) {
    std::mt19937_64 random(250);
    MessageRecord record;
    for (const DumpLine& line : kLongLines) {
        for (int i = 0; i < 30; ++i) {
            fill_random(record, random);
            // A text of random length up to past the piece buffer.
            size_t text_length = random() % 280;
            std::memset(record.bytes + offsetof(R, text), 'x', text_length);
            record.bytes[offsetof(R, text) + text_length] = 0;
            std::string model = model_line(line, record.bytes);
            ASSERT_EQ(built_line(line, record.bytes), model) << line.head.format;
        }
    }
}

// A format is read once and remembered by its address and that of its arguments; an
// argument list built afresh at the same address with other fields must still print
// those fields.
TEST(FormatLine, ArgumentsBuiltAtTheSameAddressWithOtherFieldsAreHonoured) {
    static const char* const kFormat = "%u,%d,%x,%.10e";
    std::mt19937_64 random(99);
    MessageRecord record;
    fill_random(record, random);
    const WireType types[] = {WireType::U8,  WireType::I8,  WireType::U16,
                              WireType::I16, WireType::U32, WireType::I32};
    for (int i = 0; i < 60; ++i) {
        uint16_t at = static_cast<uint16_t>(8 * (random() % 32));
        WireType t = types[random() % 6];
        std::initializer_list<LineArg> args = {LineArg{at, t}, LineArg{static_cast<uint16_t>(at + 4), t},
                                               LineArg{static_cast<uint16_t>(at + 8), t},
                                               LineArg{static_cast<uint16_t>(at + 16), WireType::F64}};
        char text[kDumpPieceSize];
        format_piece(text, sizeof text, kFormat, args, record.bytes, 0);
        ASSERT_EQ(std::string(text), model_format(kFormat, args, record.bytes, 0, sizeof text)) << i;
    }
}

// The dump handler clears only the part of its record that a decoder can fill or a line
// can print: the image of the key's layout, and at least 256 bytes. Whatever lies
// beyond must never reach a line.
TEST(FormatLine, LinesNeverPrintBytesBeyondTheLayoutsImage) {
    std::mt19937_64 random(2048);
    int lines_compared = 0;
    for (const CatalogueEntry* entry : catalogue_all()) {
        for (int delta : {0, 0, 0, 1, 7, 60}) {
            uint32_t length = entry->length + delta;
            if (length > 1016) continue;
            std::vector<uint8_t> payload(length);
            for (uint8_t& b : payload) b = static_cast<uint8_t>(random());
            payload[0] = static_cast<uint8_t>(key_mid(entry->key));
            if (length > 1 && mid_carries_sid(key_mid(entry->key)))
                payload[1] = static_cast<uint8_t>(key_sid(entry->key));
            std::string lines[2];
            for (int garbage = 0; garbage < 2; ++garbage) {
                MessageRecord record;
                size_t bound = entry->record_length > 256 ? entry->record_length : 256;
                std::memset(record.bytes, 0, sizeof record.bytes);
                if (garbage) std::memset(record.bytes + bound, 0xA5, sizeof record.bytes - bound);
                MessageKey key = 0;
                int32_t record_length = 0;
                uint32_t options = 0;
                if (decode_message(payload.data(), length, &key, &record, &record_length, &options) !=
                    kStatusOk)
                    break;
                char text[1024];
                uint32_t capacity = sizeof text;
                if (format_dump_line(key, record.bytes, record_length, text, &capacity) == kStatusOk)
                    lines[garbage].assign(text, capacity);
            }
            ASSERT_EQ(lines[0], lines[1]) << entry->record_name << " length " << length;
            lines_compared += !lines[0].empty();
        }
    }
    EXPECT_GT(lines_compared, 200);
}

// Every catalogue line is laid out when the program is compiled where it can never reach
// a buffer's end; its plan must print what the bounded interpreter prints and what the
// pieces printed one by one print, whatever the record holds.
TEST(FormatLine, EveryCatalogueLinesPlanPrintsAsTheInterpreterAndThePieces) {
    std::mt19937_64 random(4096);
    MessageRecord record;
    int lines_compared = 0;
    for (const CatalogueEntry* entry : catalogue_all()) {
        if (entry->line.kind != LineKind::Own) continue;
        const CatalogueLine* item = catalogue_line(entry->key, entry->record_length);
        ASSERT_EQ(item->entry, entry);
        // Only a line that prints a text field has no plan (its length is the text's).
        bool has_text = false;
        auto note_texts = [&](const LinePiece& p) {
            for (const LineArg& a : p.args) has_text |= a.type == WireType::TEXT;
        };
        note_texts(entry->line.head);
        for (const LineBlock& block : entry->line.parts)
            for (const LinePiece& p : block.pieces) note_texts(p);
        EXPECT_EQ(item->plan.steps.empty(), has_text) << entry->record_name;
        for (int i = 0; i < 20; ++i) {
            fill_random(record, random);
            char planned[kDumpLineSize];
            char interpreted[kDumpLineSize];
            build_table_line(entry->line, record.bytes, interpreted);
            ASSERT_EQ(std::string(interpreted), model_line(entry->line, record.bytes)) << entry->record_name;
            const size_t planned_length = build_planned_line(item->plan, record.bytes, planned);
            if (planned_length == 0) break;
            ASSERT_EQ(std::string(planned), std::string(interpreted)) << entry->record_name;
            EXPECT_EQ(planned_length, std::strlen(planned)) << entry->record_name;
            EXPECT_LE(planned_length, item->plan.max_length) << entry->record_name;
        }
        ++lines_compared;
    }
    EXPECT_GT(lines_compared, 60);
}

// Lines that reach the piece or the line buffer are built piece by piece within them.
TEST(FormatLine, LongLinesAreCutAsThePiecesAre) {
    std::mt19937_64 random(4097);
    MessageRecord record;
    for (const DumpLine& line : kLongLines)
        for (int i = 0; i < 20; ++i) {
            fill_random(record, random);
            char built[kDumpLineSize];
            build_table_line(line, record.bytes, built);
            ASSERT_EQ(std::string(built), model_line(line, record.bytes)) << line.head.format;
        }
}

// The formatting functions read the format text at every call: the same buffer holding
// another format prints that format.
TEST(FormatLine, AFormatChangedInTheSameBufferPrintsTheNewFormat) {
    MessageRecord record{};
    record.bytes[0] = 42;
    const std::initializer_list<LineArg> args = {LineArg{0, WireType::U8}};
    char format[16];
    char text[kDumpPieceSize];
    std::strcpy(format, "A=%u");
    format_piece(text, sizeof text, format, args, record.bytes, 0);
    EXPECT_STREQ(text, "A=42");
    std::strcpy(format, "B:%x!");
    format_piece(text, sizeof text, format, args, record.bytes, 0);
    EXPECT_STREQ(text, "B:2a!");
}
