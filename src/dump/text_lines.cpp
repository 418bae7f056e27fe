// The dump lines of the text messages and of MID 18: words and texts rather than fields.
#include <cstdio>
#include <cstring>

#include "codec/records_status.h"
#include "codec/records_text.h"
#include "codec/status.h"
#include "dump/custom_lines.h"
#include "dump/error_text.h"

namespace skytrawl {

using R10 = ErrorRecord;
using R18 = OkToSendRecord;
using R255 = DevelopmentTextRecord;

namespace {

// Replaces every `c` among the first `n` characters of `text` with a space.
void blank_every(char* text, size_t n, char c) {
    char* end = text + n;
    for (char* at = text; (at = static_cast<char*>(std::memchr(at, c, end - at))) != nullptr; ++at) *at = ' ';
}

}  // namespace

void keep_on_one_line(char* text, size_t n) {
    blank_every(text, n, '\r');
    blank_every(text, n, '\n');
}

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
    size_t limit = record_length > 0 ? static_cast<size_t>(record_length) : 0;
    if (limit > size - 1) limit = size - 1;
    // Copied whole, then the few line ends found and blanked (a test per byte was 3 % of
    // the dump kind's instructions on the SiRFstarIV phone logs, rich in MID 255 text).
    const void* nul = std::memchr(text, 0, limit);
    const size_t n = nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - text) : limit;
    std::memcpy(line, text, n);
    line[n] = '\0';
    keep_on_one_line(line, n);
    return kStatusOk;
}

}  // namespace skytrawl
