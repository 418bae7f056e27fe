/*
 * Turns a receiver error report into readable text. A table pairs known error IDs with a
 * printf-style format and the data words it prints. format_error_text picks the matching entry, or
 * a general hexadecimal one, and hands it with the raw record to format_piece, which loads the
 * words and writes the bounded text.
 */
#include "dump/error_text.h"

#include "codec/table_macros.h"
#include "dump/format_line.h"

namespace skytrawl {

namespace {

#define DATA(i) ARG(ErrorRecord, error_data[i])

struct ErrorText {
    uint16_t error_id;
    LinePiece text;  // the format and the data words it prints
};

// Each word prints as its format says: signed (%ld), unsigned (%lu) or hexadecimal (%lx).
constexpr ErrorText kErrorTexts[] = {
    {0x0002, {"Bad parity from SV %02ld, subframe %ld", {DATA(0), DATA(1)}}},
    {0x0008, {"KFDBG @%ld: Bad altitude = %ld", {DATA(0), DATA(1)}}},
    {0x0009, {"RxM error in getting SV %02ld's position", {DATA(0)}}},
    {0x000A, {"RxM: Pseudo range in seconds exceeds limit: %ld", {DATA(0)}}},
    {0x000B, {"RxM error: tdop=%ld overflow", {DATA(0)}}},
    {0x000C, {"RxM: Ephemeris for SV %02ld exceeds valid time duration by %ld sec", {DATA(0), DATA(1)}}},
    {0x000D, {"SRAM: Bad position during startup, x:%ld y:%ld z:%ld", {DATA(0), DATA(1), DATA(2)}}},
    {0x1001, {"VCO lock lost in %lu msec", {DATA(0)}}},
    {0x1003, {"Assuming false acquisition and reseting receiver at %ld", {DATA(0)}}},
    {0x1004, {"Kalman Filter @%ld: Kill chan %02ld, range res=%ld", {DATA(0), DATA(1), DATA(2)}}},
    {0x1007,
     {"Krause solution poor:\n POS = %ld %ld %ld\n PR = %ld %ld",
      {DATA(0), DATA(1), DATA(2), DATA(3), DATA(4)}}},
    {0x1008, {"SRAM control flags contain bad checksum", {}}},
    {0x1009, {"RTC time or SRAM backup invalid, TOW:%ld, WNUM:%ld", {DATA(0), DATA(1)}}},
    {0x100A, {"SRAM backup not done: Velocity sum exceeds maximum.", {}}},
    {0x100B, {"SRAM backup not done: Too few SVs used in a solution.", {}}},
    {0x2001, {"UART buffer allocation error: %lu", {DATA(0)}}},
    {0x2002, {"OSOR #%ld (%ld ms)", {DATA(0), DATA(1)}}},
    {0x2003, {"Memory test failed at 0x%lx", {DATA(0)}}},
};

// Printed for an ID without an entry: ID 0x0005 with words 1, 2, 3 and 16 gives err_id=5 params: 1
// 2 3 10.
constexpr LinePiece kUnknownError = {"Error in unknown format: err_id=%lx params: %lx %lx %lx %lx",
                                     {ARG(ErrorRecord, error_id), DATA(0), DATA(1), DATA(2), DATA(3)}};

#undef DATA

// Evaluated while compiling, so a format that disagrees with its words stops the build.
consteval bool texts_match_their_words() {
    for (const ErrorText& e : kErrorTexts)
        if (!format_matches(e.text.format, e.text.args)) return false;
    return format_matches(kUnknownError.format, kUnknownError.args);
}
static_assert(texts_match_their_words());

}  // namespace

void format_error_text(char* line, size_t size, const ErrorRecord& record) {
    // Starting at the fallback means an ID that matches nothing needs no further test.
    const LinePiece* text = &kUnknownError;
    for (const ErrorText& e : kErrorTexts)
        if (e.error_id == record.error_id) text = &e.text;
    // Argument offsets count from the record's start, hence its raw bytes and base 0. format_piece
    // caches by the addresses of format and argument list, so both must stay in static storage.
    format_piece(line, size, text->format, text->args, reinterpret_cast<const uint8_t*>(&record), 0);
}

}  // namespace skytrawl
