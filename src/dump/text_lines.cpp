// The dump lines of the text messages and of MID 18: words and texts rather than fields.
#include <cstdio>
#include <cstring>

#include "codec/records_status.h"
#include "codec/records_text.h"
#include "codec/status.h"
#include "dump/custom_lines.h"
#include "dump/error_text.h"

using R10 = ErrorRecord;
using R18 = OkToSendRecord;
using R255 = DevelopmentTextRecord;

uint32_t ok_to_send_line(const uint8_t* record, int32_t, char* line, size_t size) {
    std::snprintf(line, size, "OkToSend: %s", record[offsetof(R18, ok_to_send)] ? "1" : "0");
    return kStatusOk;
}

uint32_t error_line(const uint8_t* record, int32_t, char* line, size_t size) {
    R10 error;
    std::memcpy(&error, record, sizeof error);
    format_error_text(line, size, error);
    return kStatusOk;
}

// The text up to its first NUL, kept on one line: CR and LF become spaces. A length
// beyond the record's text is refused rather than read past the record.
uint32_t development_text_line(const uint8_t* record, int32_t record_length, char* line, size_t size) {
    if (record_length > static_cast<int32_t>(kDevelopmentTextCapacity)) return kStatusCountTooLarge;
    const uint8_t* text = record + offsetof(R255, text);
    size_t n = 0;
    size_t limit = record_length > 0 ? static_cast<size_t>(record_length) : 0;
    if (limit > size - 1) limit = size - 1;
    for (; n < limit && text[n] != 0; ++n) line[n] = text[n] == '\r' || text[n] == '\n' ? ' ' : text[n];
    line[n] = '\0';
    return kStatusOk;
}
