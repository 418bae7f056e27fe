// The dump kind: each decoded record as one text line, from its catalogue line's plan, its
// own function, or its bytes in hex.
#include "dump/dump.h"

#include <charconv>
#include <cstring>
#include <new>

#include "codec/status.h"
#include "dump/catalogue_lines.h"
#include "dump/custom_lines.h"
#include "dump/format_line.h"

namespace skytrawl {

namespace {

// The MID (and SID), then ",%02X" for every byte of the record's image.
uint32_t build_raw_bytes_line(MessageKey key, const uint8_t* record, int32_t record_length, bool with_sid,
                              char* line, size_t* length) {
    // Keeps the loop below within the record's image; a length of 0 or less passes and gives the
    // head alone.
    if (record_length > static_cast<int32_t>(kMessageRecordSize)) return kStatusCountTooLarge;
    static constexpr char hex[] = "0123456789ABCDEF";
    // The last byte is held back for the NUL.
    char* end = line + kDumpLineSize - 1;
    char* p = std::to_chars(line, end, key_mid(key)).ptr;
    auto put_byte = [&](uint32_t b) {
        if (end - p < 3) {
            p = end;
            return;
        }
        *p++ = ',';
        *p++ = hex[b >> 4];
        *p++ = hex[b & 15];
    };
    // For key 225/0 and the record bytes 0A FF the line becomes "225,00,0A,FF".
    if (with_sid) put_byte(key_sid(key));
    for (int32_t i = 0; i < record_length && p < end; ++i) put_byte(record[i]);
    *p = '\0';
    *length = p - line;
    return kStatusOk;
}

// A message the catalogue does not know is still dumped, as raw bytes; 225/0 is the one such key
// that shows its SID as well.
LineKind line_kind_of(MessageKey key, const CatalogueEntry* entry) {
    if (entry) return entry->line.kind;
    return key == message_key(225, 0) ? LineKind::RawBytesWithSid : LineKind::RawBytes;
}

// Whether the message's line is known to fit the dump's output without formatting it: a
// planned line by the longest text its plan prints (every planned line prints at least
// two characters, dump/catalogue_lines.cpp), a line of bytes by the record's length.
// Custom lines and those formatted piece by piece are known only once formatted.
bool line_always_fits(MessageKey key, const CatalogueLine* item, int32_t record_length) {
    const CatalogueEntry* entry = item ? item->entry : nullptr;
    const LineKind kind = line_kind_of(key, entry);
    if (kind == LineKind::Own)
        return !item->plan.steps.empty() && item->plan.max_length <= kLongestWrittenLine;
    if (kind == LineKind::Custom || record_length < 1 ||
        record_length > static_cast<int32_t>(kMessageRecordSize))
        return false;
    const size_t mid_digits = key_mid(key) < 10 ? 1 : key_mid(key) < 100 ? 2 : 3;
    const size_t bytes = static_cast<size_t>(record_length) + (kind == LineKind::RawBytesWithSid ? 1 : 0);
    return mid_digits + 3 * bytes <= kLongestWrittenLine;
}

// The dump's line of a message with its "\r\n" in `text`; false when it has none that fits.
bool format_written_line(const DecodedMessage& message, char (&text)[kDumpOutputSize], uint32_t* length) {
    *length = sizeof text;
    return format_dump_line(message.key, message.record.bytes, message.record_length, text, length) ==
           kStatusOk;
}

}  // namespace

bool dump_form_writes_line(const DecodedMessage& message) {
    if (line_always_fits(message.key, catalogue_line(message.key, message.record_length),
                         message.record_length))
        return true;
    char text[kDumpOutputSize];
    uint32_t length = 0;
    return format_written_line(message, text, &length);
}

uint32_t format_dump_line(MessageKey key, const void* record_ptr, int32_t record_length, char* output,
                          uint32_t* capacity) {
    if (!record_ptr || !output || !capacity) return kStatusCountTooLarge;
    const uint8_t* record = static_cast<const uint8_t*>(record_ptr);
    const CatalogueLine* item = catalogue_line(key, record_length);
    const CatalogueEntry* entry = item ? item->entry : nullptr;

    char line[kDumpLineSize];
    line[0] = '\0';
    size_t length = 0;
    LineKind kind = line_kind_of(key, entry);
    if (kind == LineKind::Own) {
        length = build_planned_line(item->plan, record, line);
        if (length == 0) {
            build_table_line(entry->line, record, line);
            length = std::strlen(line);
        }
    } else if (kind == LineKind::Custom) {
        CustomLineFn custom = custom_line_for(key);
        if (!custom) return kStatusCountTooLarge;
        uint32_t status = custom(record, record_length, line, sizeof line);
        if (status != kStatusOk) return status;
        length = std::strlen(line);
    } else {
        uint32_t status = build_raw_bytes_line(key, record, record_length, kind == LineKind::RawBytesWithSid,
                                               line, &length);
        if (status != kStatusOk) {
            *capacity = 0;
            return status;
        }
    }

    // A line is handed back whole with its "\r\n", or not at all: one that would not fit
    // the output with its line end is dropped rather than written cut.
    if (length < 2 || *capacity < 3 || length > *capacity - 3) return kStatusTooShort;
    std::memcpy(output, line, length);
    std::memcpy(output + length, "\r\n", 3);
    *capacity = static_cast<uint32_t>(length + 2);
    return kStatusOk;
}

void* dump_context_create(const KindSetup&) {
    // Gives nullptr when memory runs out instead of throwing.
    return new (std::nothrow) DumpContext{};
}

void dump_context_release(void* context) {
    delete static_cast<DumpContext*>(context);
}

void dump_handle_message(void* context, const DecodedMessage& message, FILE* output) {
    char text[kDumpOutputSize];
    uint32_t length = 0;
    if (!format_written_line(message, text, &length)) return;
    std::fwrite(text, 1, length, output);
    if (context != nullptr) ++static_cast<DumpContext*>(context)->lines_written;
}

// Unlike dump_handle_message, this needs a context that is not null.
KindOutcome dump_outcome(void* context) {
    return {static_cast<const DumpContext*>(context)->lines_written, false};
}

}  // namespace skytrawl
