#include "driver/nothing_written.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/output_kinds.h"
#include "epoch/epoch_alignment.h"
#include "epoch/time_window.h"

namespace skytrawl {

namespace {

// A sentence starts with '$' and its address: a talker and a type, or P and a maker
// (GPGGA, GNRMC, PSRF103), in upper-case letters and digits.
bool starts_with_sentence(const uint8_t* head, uint64_t length) {
    if (length < 3 || head[0] != '$') return false;
    // At most five address characters are checked: for "$GPGGA," these are bytes 1 to 5, and the
    // comma is not looked at. A head of four bytes has bytes 1 to 3 checked.
    const uint64_t address_end = std::min<uint64_t>(length, 6);
    for (uint64_t i = 1; i < address_end; ++i) {
        const bool upper = head[i] >= 'A' && head[i] <= 'Z';
        const bool digit = head[i] >= '0' && head[i] <= '9';
        if (!upper && !digit) return false;
    }
    return true;
}

// "the log's epochs run from A to B GPS" (or its fixes).
void describe_span(const EpochsKept& e, const char* noun, char* text, size_t size) {
    char first[40], last[40];
    format_gps_date_time(e.first_week, e.first_tow, first, sizeof first);
    format_gps_date_time(e.last_week, e.last_tow, last, sizeof last);
    std::snprintf(text, size, "the log's %s run from %s to %s GPS", noun, first, last);
}

// When the log had epochs and the settings kept none, the line that names the setting
// and the data; false when the settings did not remove them all.
bool report_settings_kept_none(const RunContext* context, const EpochsKept& e, const char* input) {
    if (e.seen == 0) return false;
    const bool fixes = context->options.kind == find_output_kind("nmea");
    const char* one = fixes ? "fix" : "epoch";
    char span[128];
    describe_span(e, fixes ? "fixes" : "epochs", span, sizeof span);
    const TimeWindow& w = context->options.setup.window;
    if (context->options.setup.align && e.aligned == 0) {
        // Spacings to the millisecond: a receiver's 30 s reads 30, not 30.0000002.
        const double spacing = std::floor(e.least_spacing * 1000.0 + 0.5) / 1000.0;
        if (e.seen == 1) {
            std::fprintf(stderr,
                         "%s: %s: --align left out every epoch: the log has one epoch, and --align needs "
                         "measurements at most %g s apart\n",
                         kProgramName, input, kMaxAccelerationBaseline);
        } else if (spacing > kMaxAccelerationBaseline) {
            std::fprintf(stderr,
                         "%s: %s: --align left out every epoch: the log's epochs are %g s apart, and --align "
                         "needs measurements at most %g s apart\n",
                         kProgramName, input, spacing, kMaxAccelerationBaseline);
        } else {
            std::fprintf(stderr,
                         "%s: %s: --align left out every epoch: no satellite had measurements at most %g s "
                         "apart (%s)\n",
                         kProgramName, input, kMaxAccelerationBaseline, span);
        }
        return true;
    }
    if (e.in_span == 0) {
        const char* between = w.has_start && w.has_end ? "between --start and --end"
                              : w.has_start            ? "from --start on"
                                                       : "before --end";
        std::fprintf(stderr, "%s: %s: no %s %s (%s)\n", kProgramName, input, one, between, span);
        return true;
    }
    if (e.kept == 0 && w.interval > 0.0) {
        std::fprintf(
            stderr,
            "%s: %s: --interval %g kept no %s (%s, none within --tolerance %g s of a multiple of %g s)\n",
            kProgramName, input, w.interval, one, span, w.tolerance, w.interval);
        return true;
    }
    return false;
}

}  // namespace

const char* input_format_hint(const uint8_t* head, uint64_t length) {
    if (starts_with_sentence(head, length)) return " (this is NMEA text, not SiRF binary)";
    return "";
}

void report_nothing_written(const RunContext* context, const KindOutcome& outcome) {
    const char* input = input_name(context);
    if (context->reader.frames_delivered == 0) {
        const uint64_t kept = std::min<uint64_t>(context->reader.bytes_read, kInputHeadSize);
        std::fprintf(stderr, "%s: %s: no SiRF binary frame found%s\n", kProgramName, input,
                     input_format_hint(context->reader.input_head, kept));
        return;
    }
    if (report_settings_kept_none(context, outcome.epochs, input)) return;
    const OutputKind& kind = *context->options.kind;
    const char* byte_order_hint = "";
    if (outcome.byte_order_suspect)
        byte_order_hint = context->options.setup.decode_options != 0 ? "; try without -2" : "; try -2";
    std::fprintf(stderr, "%s: %s: -o %s wrote nothing: needs %s%s\n", kProgramName, input, kind.name,
                 kind.needs, byte_order_hint);
}

}  // namespace skytrawl
