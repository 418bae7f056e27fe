#include "rinex/rinex_obs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "codec/message_record.h"
#include "rinex/creation_time.h"
#include "rinex/rinex_obs_context.h"
#include "rinex/rinex_obs_writer.h"

namespace skytrawl {

namespace {

RinexObsSetup setup_of(const KindSetup& run, uint32_t version) {
    RinexObsSetup setup;
    setup.version = version;
    setup.station = run.station;
    setup.header = run.rinex;
    setup.window = run.window;
    setup.align = run.align;
    return setup;
}

bool is_position_fix(uint8_t mode1) {
    // The low three bits hold the fix kind; the higher bits are ignored, so a mode1 of 0x8C gives
    // 4 and is accepted.
    uint32_t fix_kind = mode1 & 7u;
    return fix_kind >= 3 && fix_kind <= 6;
}

}  // namespace

RinexObsContext* rinex_obs_context_create(const RinexObsSetup& setup, int64_t now) {
    RinexObsContext* context = new (std::nothrow) RinexObsContext{};
    if (context == nullptr) return nullptr;
    context->version = setup.version;
    context->station = setup.station;
    context->header = setup.header;
    context->window = setup.window;
    context->align = setup.align;
    std::snprintf(context->program_name, sizeof context->program_name, "%s", "skytrawl");
    format_creation_date_of(setup.version, now, context->creation_date, sizeof context->creation_date);
    return context;
}

void* rinex_obs_context_create(const KindSetup& setup) {
    return rinex_obs_context_create(setup_of(setup, 2), setup.now);
}

void* rinex3_obs_context_create(const KindSetup& setup) {
    return rinex_obs_context_create(setup_of(setup, 3), setup.now);
}

void rinex_obs_context_release(void* context) {
    delete static_cast<RinexObsContext*>(context);
}

KindOutcome rinex_obs_outcome(void* opaque_context) {
    const RinexObsContext* context = static_cast<const RinexObsContext*>(opaque_context);
    report_epoch_diagnostics_left_out(context->epoch.tally);
    report_left_out(context->phase_error_reports, kPhaseErrorText);
    return {context->epochs_written, byte_order_suspect(context->epoch.tally), context->epochs};
}

void rinex_obs_carry(void* previous, void* next, double, FILE*) {
    auto& before = *static_cast<RinexObsContext*>(previous);
    auto* context = static_cast<RinexObsContext*>(next);
    std::copy(before.approx_position, before.approx_position + 3, context->approx_position);
    std::memcpy(context->receiver_version, before.receiver_version, sizeof context->receiver_version);
    context->alignment = before.alignment;
    context->epoch.tally = before.epoch.tally;
    context->phase_error_reports = before.phase_error_reports;
    before.epoch.tally = EpochTally{};
    before.phase_error_reports = ReportCount{};
}

int32_t update_approx_position(RinexObsContext* context, const MeasuredNavigationRecord& fix) {
    // A damaged fix leaves the last sound one (it would not fit the header's columns either).
    if (is_position_fix(fix.mode1) && position_within_reach(fix)) {
        context->approx_position[0] = static_cast<float>(fix.x_position);
        context->approx_position[1] = static_cast<float>(fix.y_position);
        context->approx_position[2] = static_cast<float>(fix.z_position);
    }
    return 1;
}

int32_t take_receiver_version(RinexObsContext* context, const SoftwareVersionRecord& version) {
    // Once the header is out the text has no place to go, and with a receiver given in the
    // settings the header prints that one's version.
    if (context->header_written != 0 || context->station.has_receiver) return 1;
    size_t n = 0;
    // Stops at 20 characters to leave room for the terminator. Skipped characters take no space,
    // and a line break in the text cannot split the header line.
    for (const char* p = version.sirf_version; *p != '\0' && n + 1 < sizeof context->receiver_version; ++p) {
        if (*p >= ' ' && *p <= '~') context->receiver_version[n++] = *p;
    }
    context->receiver_version[n] = '\0';
    return 1;
}

int32_t close_observation_epoch(RinexObsContext* context, const ClockStatusRecord& clock, FILE* output) {
    ObservationEpoch& epoch = context->epoch;
    if (!close_kept_epoch(&epoch, clock)) return 1;
    if (epoch_has_observations(epoch)) count_epoch_seen(&context->epochs, epoch.gps_week, epoch.epoch_time);
    if (context->align) align_epoch(&epoch, &context->alignment);
    if (epoch_has_observations(epoch) &&
        window_keeps_counted(&context->epochs, context->window, epoch.gps_week, epoch.epoch_time)) {
        if (context->header_written == 0) {
            // The header goes out with the first epoch, naming its time exactly as the
            // epoch line does, and the approximate position known by then.
            gps_time_to_calendar(epoch.gps_week, epoch.epoch_time, &context->first_obs);
            context->first_obs_set = 1;
            write_obs_header(output, context);
            context->header_written = 1;
        }
        if (write_obs_epoch(output, *context, epoch, &context->phase_error_reports) == 0) {
            ++context->epochs_written;
            span_add_epoch(&context->span, epoch.gps_week, epoch.epoch_time);
        }
    }
    reset_epoch(&epoch);
    return 1;
}

void rinex_obs_fill_header(void* opaque_context, FILE* output) {
    RinexObsContext* context = static_cast<RinexObsContext*>(opaque_context);
    // Without a header no lines were reserved and there is no stored position to return to.
    if (context->header_written != 0) fill_reserved_lines(output, context);
}

void rinex_handle_message(void* opaque_context, const DecodedMessage& message, FILE* output) {
    RinexObsContext* context = static_cast<RinexObsContext*>(opaque_context);
    switch (message.key) {
    case message_key(2):
        update_approx_position(context, record_as<MeasuredNavigationRecord>(message.record));
        break;
    case message_key(6):
        take_receiver_version(context, record_as<SoftwareVersionRecord>(message.record));
        break;
    case message_key(7):
        close_observation_epoch(context, record_as<ClockStatusRecord>(message.record), output);
        break;
    case message_key(28):
        store_measurement(&context->epoch, record_as<NavLibMeasurementRecord>(message.record));
        break;
    default: break;
    }
}

}  // namespace skytrawl
