#include "table/csv.h"

#include <cstdio>
#include <new>

#include "codec/message_record.h"
#include "codec/records_gnss.h"
#include "codec/records_navigation.h"
#include "table/csv_context.h"
#include "table/csv_rows.h"
#include "table/fix_rows.h"

namespace skytrawl {

namespace {

void write_header_row(CsvContext* context, FILE* output) {
    std::fputs(context->fixes ? kFixColumns : kObservationColumns, output);
    context->header_written = true;
}

struct FixWriter {
    CsvContext* context;
    FILE* output;
};

// A second with a fix inside the window is a row (the window on the fix's own time, as
// the nmea kind keeps its sentences).
void write_fix_row(void* target, const SecondFix& fix) {
    FixWriter* w = static_cast<FixWriter*>(target);
    CsvContext* context = w->context;
    const GeodeticNavigationRecord& g = fix.solution.geodetic;
    if (!fix.has_fix || !window_keeps(context->window, g.extended_week, g.gps_tow / 1000.0)) return;
    ++context->rows_written;
    const FixRow row = fix_row(fix);
    if (context->row_sink.fix != nullptr) {
        context->row_sink.fix(context->row_sink.target, row);
        return;
    }
    if (!context->header_written) write_header_row(context, w->output);
    char text[kFixRowCapacity];
    std::fwrite(text, 1, format_fix_row(text, row), w->output);
}

void take_fix_message(CsvContext* context, const DecodedMessage& message, FILE* output) {
    FixWriter writer{context, output};
    fix_source_take(&context->fix_source, message.key, message.record, message.record_length,
                    FixSink{write_fix_row, &writer});
}

void close_epoch(CsvContext* context, const ClockStatusRecord& clock, FILE* output) {
    ObservationEpoch& epoch = context->epoch;
    if (!close_kept_epoch(&epoch, clock)) return;
    if (epoch_has_observations(epoch)) count_epoch_seen(&context->epochs, epoch.gps_week, epoch.epoch_time);
    if (context->align) align_epoch(&epoch, &context->alignment);
    if (epoch_has_observations(epoch) &&
        window_keeps_counted(&context->epochs, context->window, epoch.gps_week, epoch.epoch_time)) {
        EpochRows rows;
        take_epoch_rows(epoch, context->directions, &rows);
        context->rows_written += rows.count;
        if (context->row_sink.epoch != nullptr) {
            context->row_sink.epoch(context->row_sink.target, rows);
        } else {
            if (!context->header_written) write_header_row(context, output);
            char text[kEpochRowsCapacity];
            std::fwrite(text, 1, format_epoch_rows(text, rows), output);
        }
    }
    reset_epoch(&epoch);
}

}  // namespace

void* csv_context_create(const KindSetup& setup) {
    CsvContext* context = new (std::nothrow) CsvContext{};
    if (context == nullptr) return nullptr;
    context->window = setup.window;
    context->align = setup.align;
    context->fixes = setup.table.fixes;
    FixSourceSettings fixes;
    fixes.recording_day = setup.date_given ? setup.recording_day : kNoDay;
    fixes.now = setup.now;
    fixes.quiet = setup.quiet;
    fix_source_start(&context->fix_source, fixes);
    return context;
}

void csv_send_rows(void* context, const TableRowSink& sink) {
    static_cast<CsvContext*>(context)->row_sink = sink;
}

void csv_carry(void* previous, void* next, double, FILE*) {
    auto& before = *static_cast<CsvContext*>(previous);
    auto* context = static_cast<CsvContext*>(next);
    context->directions = before.directions;
    context->alignment = before.alignment;
    context->epoch.tally = before.epoch.tally;
    before.epoch.tally = EpochTally{};
}

void csv_context_release(void* context) {
    delete static_cast<CsvContext*>(context);
}

void csv_handle_message(void* opaque_context, const DecodedMessage& message, FILE* output) {
    CsvContext* context = static_cast<CsvContext*>(opaque_context);
    if (context->fixes) {
        take_fix_message(context, message, output);
        return;
    }
    switch (message.key) {
    case message_key(4):
        take_tracker_directions(&context->directions, record_as<TrackerDataRecord>(message.record),
                                tracker_data_channels(message.record_length));
        break;
    case message_key(67, 16):
        take_gnss_directions(&context->directions, record_as<GnssSatelliteDataRecord>(message.record));
        break;
    case message_key(7): close_epoch(context, record_as<ClockStatusRecord>(message.record), output); break;
    case message_key(28):
        store_measurement(&context->epoch, record_as<NavLibMeasurementRecord>(message.record));
        break;
    default: break;
    }
}

void csv_finish(void* opaque_context, FILE* output) {
    CsvContext* context = static_cast<CsvContext*>(opaque_context);
    if (context->fixes) {
        FixWriter writer{context, output};
        fix_source_finish(&context->fix_source, FixSink{write_fix_row, &writer});
    }
    // A table without rows is still a table: its columns.
    if (!context->header_written && context->row_sink.epoch == nullptr) write_header_row(context, output);
}

KindOutcome csv_outcome(void* opaque_context) {
    const CsvContext* context = static_cast<const CsvContext*>(opaque_context);
    report_epoch_diagnostics_left_out(context->epoch.tally);
    return {context->rows_written, byte_order_suspect(context->epoch.tally), context->epochs};
}

}  // namespace skytrawl
