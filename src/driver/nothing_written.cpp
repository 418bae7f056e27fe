#include "driver/nothing_written.h"

#include <algorithm>
#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/output_kinds.h"

namespace skytrawl {

namespace {

// A sentence starts with '$' and its address: a talker and a type, or P and a maker
// (GPGGA, GNRMC, PSRF103), in upper-case letters and digits.
bool starts_with_sentence(const uint8_t* head, uint64_t length) {
    if (length < 3 || head[0] != '$') return false;
    const uint64_t address_end = std::min<uint64_t>(length, 6);
    for (uint64_t i = 1; i < address_end; ++i) {
        const bool upper = head[i] >= 'A' && head[i] <= 'Z';
        const bool digit = head[i] >= '0' && head[i] <= '9';
        if (!upper && !digit) return false;
    }
    return true;
}

}  // namespace

const char* input_format_hint(const uint8_t* head, uint64_t length) {
    if (starts_with_sentence(head, length)) return " (this is NMEA text, not SiRF binary)";
    return "";
}

void report_nothing_written(const RunContext* context, const KindOutcome& outcome) {
    const char* input = input_name(context);
    if (context->frames_delivered == 0) {
        const uint64_t kept = std::min<uint64_t>(context->bytes_read, kInputHeadSize);
        std::fprintf(stderr, "%s: %s: no SiRF binary frame found%s\n", kProgramName, input,
                     input_format_hint(context->input_head, kept));
        return;
    }
    const OutputKind& kind = *context->kind;
    const char* byte_order_hint = "";
    if (outcome.byte_order_suspect)
        byte_order_hint = context->setup.decode_options != 0 ? "; try without -2" : "; try -2";
    std::fprintf(stderr, "%s: %s: -o %s wrote nothing: needs %s%s\n", kProgramName, input, kind.name,
                 kind.needs, byte_order_hint);
}

}  // namespace skytrawl
