#include "driver/split_outputs.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "codec/decode_packet.h"
#include "codec/records_navigation.h"
#include "codec/status.h"
#include "driver/consumers.h"
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/gzip_output.h"
#include "driver/name_template.h"
#include "driver/output_kinds.h"
#include "driver/output_names.h"
#include "driver/raw_copy.h"
#include "epoch/time_window.h"
#include "platform/file_access.h"

namespace skytrawl {

namespace {

constexpr double kSecondsPerDay = 86400.0;
constexpr double kSecondsPerWeek = 604800.0;
// A measurement a receiver clock's bias puts just before a whole second belongs to it.
constexpr double kClockBias = 0.001;
// A measurement time this far from the last clock is a damaged one, not a new piece.
constexpr double kFarestMeasurement = 3600.0;
constexpr uint8_t kClockMinimumSatellites = 1;

// The time of a MID 7 or MID 28 in s since the GPS epoch; false for other frames and for
// times that cannot be placed.
bool frame_time(RunContext* context, const DecodedMessage& message, double* seconds) {
    SplitState& split = context->outputs.split;
    if (message.key == message_key(7)) {
        const ClockStatusRecord clock = record_as<ClockStatusRecord>(message.record);
        if (clock.sv_count < kClockMinimumSatellites || clock.gps_week < 1024) return false;
        split.clock = gps_seconds(clock.gps_week, clock.gps_tow / 100.0);
        split.clock_known = true;
        split.measurement_seen = false;
        *seconds = split.clock;
        return true;
    }
    if (!split.clock_known) return false;
    const NavLibMeasurementRecord measurement = record_as<NavLibMeasurementRecord>(message.record);
    const double week_start = std::floor(split.clock / kSecondsPerWeek) * kSecondsPerWeek;
    double time = week_start + measurement.gps_software_time;
    if (time < split.clock - kSecondsPerWeek / 2) time += kSecondsPerWeek;  // into the next week
    if (!(time >= split.clock && time < split.clock + kFarestMeasurement)) return false;
    split.measurement_seen = true;
    *seconds = time;
    return true;
}

// Whether the raw copy is cut too (see split_outputs.h).
bool raw_copy_is_split(RunContext* context) {
    return context->outputs.raw_copy != nullptr && context->options.raw_path != nullptr &&
           names_wait_for_data(context, &context->outputs.raw_copy) &&
           name_has_time_keywords(raw_copy_name(context)) && context->input.form == InputForm::Binary &&
           context->input.gzip == nullptr && !names_gzip_file(raw_copy_name(context));
}

// Ends the raw copy's piece before `frame`: the bytes read from it on were written into
// this piece already and are taken back, to begin the next one. False when it failed.
bool end_raw_piece(RunContext* context, const uint8_t* frame, size_t* tail) {
    *tail = static_cast<size_t>(context->reader.read_buffer + context->reader.read_end - frame);
    FILE* copy = context->outputs.raw_copy;
    if (std::fflush(copy) != 0 || !drop_file_end(fileno(copy), *tail)) {
        report_error(context->options.raw_path, errno);
        return false;
    }
    if (close_raw_copy(context) != 0) {
        report_error(context->options.raw_path, context->outputs.raw_errno);
        return false;
    }
    name_piece(context, &context->outputs.raw_copy);
    return true;
}

bool begin_raw_piece(RunContext* context, const uint8_t* frame, size_t tail) {
    const char* part = next_piece_part(context, &context->outputs.raw_copy);
    context->outputs.raw_copy =
        part != nullptr ? open_output_file(context, part, OutputRole::RawCopy) : nullptr;
    return context->outputs.raw_copy != nullptr && write_raw_copy(context, frame, tail);
}

// Ends every cut output's piece and begins the next.
bool begin_next_pieces(RunContext* context, const uint8_t* frame) {
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        if (!consumer_is_split(context, i)) continue;
        FILE** stream = i == 0 ? &context->outputs.main : &context->outputs.consumers[i].output;
        end_consumer_piece(context, i);
        name_piece(context, stream);
    }
    const bool raw_split = raw_copy_is_split(context);
    size_t tail = 0;
    if (raw_split && !end_raw_piece(context, frame, &tail)) {
        fail_naming(context);
        return false;
    }
    start_piece_names(context,
                      static_cast<double>(context->outputs.split.piece) * context->outputs.split.span);
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        if (!consumer_is_split(context, i)) continue;
        FILE** stream = i == 0 ? &context->outputs.main : &context->outputs.consumers[i].output;
        const char* part = next_piece_part(context, stream);
        FILE* output =
            part != nullptr
                ? open_output_file(context, part, i == 0 ? OutputRole::Output : OutputRole::SideOutput)
                : nullptr;
        if (output == nullptr || !begin_consumer_piece(context, i, output)) {
            fail_naming(context);  // said already; the run ends with status 1
            return false;
        }
    }
    if (raw_split && !begin_raw_piece(context, frame, tail)) {
        fail_naming(context);
        return false;
    }
    return true;
}

}  // namespace

bool take_split(RunContext* context, const char* value) {
    char* end = nullptr;
    const long count = std::strtol(value, &end, 10);
    double unit = 0.0;
    if (end != value && end[0] != '\0' && end[1] == '\0') {
        switch (*end) {
        case 's': unit = 1.0; break;
        case 'm': unit = 60.0; break;
        case 'h': unit = 3600.0; break;
        case 'd': unit = kSecondsPerDay; break;
        default: break;
        }
    }
    const double span = static_cast<double>(count) * unit;
    const bool fits_days =
        span > 0.0 && (std::fmod(kSecondsPerDay, span) == 0.0 || std::fmod(span, kSecondsPerDay) == 0.0);
    if (count <= 0 || !fits_days) {
        std::fprintf(stderr,
                     "%s: --split %s: a span such as 15m, 1h or 1d that divides a day, or whole days\n",
                     kProgramName, value);
        return false;
    }
    context->outputs.split.span = span;
    return true;
}

bool split_names_agree(const RunContext* context) {
    if (context->outputs.split.span <= 0.0) return true;
    for (uint32_t i = 0; i < context->outputs.consumer_count; ++i) {
        if (!consumer_is_split(context, i)) continue;
        const char* path = i == 0 ? context->options.output_path : context->outputs.consumers[i].path;
        const bool standard = (i == 0 && context->options.standard_names != StandardNames::None) ||
                              (path != nullptr && std::strcmp(path, "+") == 0);
        if (standard || (path != nullptr && name_has_time_keywords(path))) continue;
        std::fprintf(stderr, "%s: --split: %s needs a name with a time keyword (%%Y%%n%%h, ...) or --name\n",
                     kProgramName, path != nullptr ? path : "the output");
        return false;
    }
    return true;
}

bool consumer_is_split(const RunContext* context, uint32_t index) {
    const Consumer& consumer = context->outputs.consumers[index];
    if (context->outputs.split.span <= 0.0 || consumer.counted_only) return false;
    // The page and the quality figures are of the whole run.
    const OutputKind* kind = index == 0 ? context->options.kind : consumer.kind;
    return kind != find_output_kind("report") && kind != find_output_kind("qc");
}

bool split_at_message(RunContext* context, const Packet& packet, const DecodedMessage& message) {
    double seconds = 0.0;
    if (!frame_time(context, message, &seconds)) return true;
    SplitState& split = context->outputs.split;
    const int64_t piece = static_cast<int64_t>(std::floor((seconds + kClockBias) / split.span));
    if (!split.piece_known) {
        split.piece = piece;
        split.piece_known = true;
        note_piece_start(context, static_cast<double>(piece) * split.span);
        return true;
    }
    if (piece <= split.piece) return true;
    split.piece = piece;
    return begin_next_pieces(context, packet.payload - 4);
}

}  // namespace skytrawl
