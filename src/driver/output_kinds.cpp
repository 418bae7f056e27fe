#include "driver/output_kinds.h"

#include <cstring>
#include <iterator>
#include <new>

#include "codec/decode.h"
#include "dump/dump.h"
#include "nmea/nmea.h"
#include "nmea/nmea_context.h"
#include "report/report.h"
#include "rinex/creation_time.h"
#include "rinex/rinex_nav.h"
#include "rinex/rinex_obs.h"
#include "rtcm/rtcm.h"

namespace {

// The report kind always writes its page, which says itself what the log lacks.
KindOutcome page_written(void*) {
    return {1, false};
}

constexpr const char* kRawMeasurementsNeeded = "MID 28 and MID 7, the receiver's raw measurements";

// What --setup turns on for each kind (the raw measurements are turned on for every kind).
constexpr ReceiverMessages kNoRates = {{}, 0};
constexpr ReceiverMessages kFixMessages = {{2, 4, 41}, 3};
constexpr ReceiverMessages kMeasurementMessages = {{2, 7, 28}, 3};
constexpr ReceiverMessages kSubframeMessages = {{7, 8}, 2};
constexpr ReceiverMessages kStreamMessages = {{2, 7, 8, 28}, 4};

constexpr OutputKind kOutputKinds[] = {
    {"dump", OutputType::dump, dump_handle_packet, dump_finish, "a message of the catalogue", kNoRates},
    {"nmea", OutputType::nmea, nmea_handle_packet, nmea_finish, "MID 41, MID 2, MID 67 or MID 4",
     kFixMessages},
    {"rinex", OutputType::rinex, rinex_handle_packet, rinex_obs_finish, kRawMeasurementsNeeded,
     kMeasurementMessages},
    {"rinex-nav", OutputType::rinex_nav, rinex_nav_handle_packet, rinex_nav_finish,
     "complete subframes 1 to 3 in MID 8", kSubframeMessages},
    {"rtcm", OutputType::rtcm, rtcm_handle_packet, rtcm_finish, kRawMeasurementsNeeded, kStreamMessages},
    {"report", OutputType::report, report_handle_packet, page_written, "its input", kNoRates},
    {"rinex3", OutputType::rinex3, rinex_handle_packet, rinex_obs_finish, kRawMeasurementsNeeded,
     kMeasurementMessages},
    {"rinex3-nav", OutputType::rinex3_nav, rinex_nav_handle_packet, rinex_nav_finish,
     "complete subframes 1 to 3 in MID 8", kSubframeMessages},
};

RinexObsSetup rinex_obs_setup(const RunContext& context, uint32_t version) {
    RinexObsSetup setup;
    setup.gsw230 = context.gsw230;
    setup.version = version;
    setup.station = context.station;
    setup.header = context.rinex;
    setup.window = context.window;
    setup.align = context.align;
    return setup;
}

// The table is indexed by OutputType.
constexpr bool table_follows_output_types() {
    for (uint32_t i = 0; i < std::size(kOutputKinds); ++i) {
        if (static_cast<uint32_t>(kOutputKinds[i].type) != i) return false;
    }
    return true;
}
static_assert(table_follows_output_types());

}  // namespace

const OutputKind* find_output_kind(const char* name) {
    for (const OutputKind& kind : kOutputKinds) {
        if (std::strcmp(kind.name, name) == 0) return &kind;
    }
    return nullptr;
}

void print_output_kind_names(FILE* stream) {
    const char* separator = "";
    for (const OutputKind& kind : kOutputKinds) {
        std::fprintf(stream, "%s%s", separator, kind.name);
        separator = ", ";
    }
}

bool start_output_kind(RunContext* context, int, char**) {
    context->handler = selected_output_kind(context).handler;
    switch (context->output_type) {
    case OutputType::dump:
        dump_options = context->gsw230 ? kAlternateDoubleOrder : 0;
        context->handler_context = new (std::nothrow) DumpContext{};
        return context->handler_context != nullptr;
    case OutputType::nmea: {
        NmeaSettings settings;
        settings.recording_day = context->date_given ? context->recording_day : kNoDay;
        settings.now = creation_time_now();
        settings.window = context->window;
        context->handler_context = nmea_context_create(settings);
        return context->handler_context != nullptr;
    }
    case OutputType::rinex:
    case OutputType::rinex3:
        context->handler_context = rinex_obs_context_create(
            rinex_obs_setup(*context, context->output_type == OutputType::rinex3 ? 3 : 2));
        return context->handler_context != nullptr;
    case OutputType::rinex_nav:
    case OutputType::rinex3_nav:
        context->handler_context =
            rinex_nav_context_create(context->output_type == OutputType::rinex3_nav ? 3 : 2);
        return context->handler_context != nullptr;
    case OutputType::rtcm:
        context->rtcm.align = context->align;
        context->rtcm.window = context->window;
        context->handler_context = rtcm_context_create(&context->rtcm, &context->station, context->gsw230);
        return context->handler_context != nullptr;
    case OutputType::report:
        context->handler_context = report_context_create(context->input_path, context->gsw230);
        return context->handler_context != nullptr;
    }
    return false;
}

void finish_output_kind(RunContext* context) {
    if (context->handler_context == nullptr) return;
    switch (context->output_type) {
    case OutputType::nmea:
        nmea_write_held(static_cast<NmeaContext*>(context->handler_context), context->output);
        break;
    case OutputType::report:
        report_write_page(static_cast<ReportContext*>(context->handler_context), context->output,
                          &context->frame_counts);
        break;
    case OutputType::rinex:
    case OutputType::rinex3:
        rinex_obs_fill_header(static_cast<RinexObsContext*>(context->handler_context), context->output);
        break;
    default: break;
    }
}

void stop_output_kind(RunContext* context) {
    void* kind_context = context->handler_context;
    context->handler_context = nullptr;
    if (kind_context == nullptr) return;
    switch (context->output_type) {
    case OutputType::rinex:
    case OutputType::rinex3: rinex_obs_context_release(static_cast<RinexObsContext*>(kind_context)); break;
    case OutputType::rinex_nav:
    case OutputType::rinex3_nav:
        rinex_nav_context_release(static_cast<RinexNavContext*>(kind_context));
        break;
    case OutputType::rtcm: rtcm_context_release(static_cast<RtcmContext*>(kind_context)); break;
    case OutputType::report: report_context_release(static_cast<ReportContext*>(kind_context)); break;
    case OutputType::dump: delete static_cast<DumpContext*>(kind_context); break;
    case OutputType::nmea: nmea_context_release(static_cast<NmeaContext*>(kind_context)); break;
    }
}

const OutputKind& selected_output_kind(const RunContext* context) {
    return kOutputKinds[static_cast<uint32_t>(context->output_type)];
}

KindOutcome output_kind_outcome(RunContext* context) {
    if (context->handler_context == nullptr) return {0, false};
    return selected_output_kind(context).finish(context->handler_context);
}
