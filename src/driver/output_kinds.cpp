#include "driver/output_kinds.h"

#include <cstring>

#include "dump/dump.h"
#include "nmea/nmea.h"
#include "qc/qc.h"
#include "report/report.h"
#include "rinex/rinex_nav.h"
#include "rinex/rinex_obs.h"
#include "rtcm/rtcm.h"
#include "table/csv.h"
#include "track/track.h"

namespace skytrawl {

namespace {

// The report kind always writes its page, which says itself what the log lacks.
KindOutcome page_written(void*) {
    // The outcome is fixed and the state unused, so even a log without a usable message does not
    // count as nothing written.
    return {1, false};
}

// This text is printed after "needs " by report_nothing_written, so it has to read on from that
// word.
constexpr const char* kRawMeasurementsNeeded = "MID 28 and MID 7, the receiver's raw measurements";
constexpr const char* kSubframesNeeded = "complete subframes 1 to 3 in MID 8";

// What --setup turns on for each kind (the raw measurements are turned on for every kind).
constexpr ReceiverMessages kNoRates = {{}, 0};
constexpr ReceiverMessages kFixMessages = {{2, 4, 41}, 3};
constexpr ReceiverMessages kMeasurementMessages = {{2, 7, 28}, 3};
constexpr ReceiverMessages kSubframeMessages = {{7, 8}, 2};
constexpr ReceiverMessages kStreamMessages = {{2, 7, 8, 28}, 4};
constexpr ReceiverMessages kTrackMessages = {{2, 41}, 2};
constexpr const char* kFixNeeded = "a fix in MID 41, MID 2 or MID 67 SID 1";

// The row of a track kind: its format is its context's.
constexpr OutputKind track_kind(const char* name, void* (*create)(const KindSetup&)) {
    return {.name = name,
            .keys = kTrackKeys,
            .create = create,
            .handle = track_handle_message,
            .finish = track_finish,
            .outcome = track_outcome,
            .release = track_context_release,
            .needs = kFixNeeded,
            .setup_messages = kTrackMessages};
}

// One row per kind; an entry point left out is absent. A new kind is its row here, its
// entry under OUTPUT KINDS in man/skytrawl.1 and its line in the README's table of
// kinds (a test holds both to this table); the options it takes name it in their rows
// (option_rows.cpp), and the usage text follows.
constexpr OutputKind kOutputKinds[] = {
    {.name = "dump",
     .keys = kDumpKeys,
     .whole_record = true,
     .create = dump_context_create,
     .handle = dump_handle_message,
     .outcome = dump_outcome,
     .release = dump_context_release,
     .needs = "a message of the catalogue",
     .setup_messages = kNoRates},
    {.name = "nmea",
     .keys = kNmeaKeys,
     .create = nmea_context_create,
     .handle = nmea_handle_message,
     .finish = nmea_write_held,
     .outcome = nmea_outcome,
     .release = nmea_context_release,
     .needs = "MID 41, MID 2, MID 67 or MID 4",
     .setup_messages = kFixMessages},
    // The header's INTERVAL and TIME OF LAST OBS are filled in when the input ends.
    {.name = "rinex",
     .keys = kRinexObsKeys,
     .create = rinex_obs_context_create,
     .handle = rinex_handle_message,
     .finish = rinex_obs_fill_header,
     .outcome = rinex_obs_outcome,
     .carry = rinex_obs_carry,
     .release = rinex_obs_context_release,
     .needs = kRawMeasurementsNeeded,
     .setup_messages = kMeasurementMessages},
    {.name = "rinex-nav",
     .keys = kRinexNavKeys,
     .create = rinex_nav_context_create,
     .handle = rinex_nav_handle_message,
     .outcome = rinex_nav_outcome,
     .carry = rinex_nav_carry,
     .release = rinex_nav_context_release,
     .needs = kSubframesNeeded,
     .setup_messages = kSubframeMessages},
    {.name = "rtcm",
     .keys = kRtcmKeys,
     .create = rtcm_context_create,
     .handle = rtcm_handle_message,
     .outcome = rtcm_outcome,
     .carry = rtcm_carry,
     .release = rtcm_context_release,
     .needs = kRawMeasurementsNeeded,
     .setup_messages = kStreamMessages},
    // Takes stock of every frame, decoded or not, and writes its page when the input ends.
    {.name = "report",
     .keys = kEveryKey,
     .create = report_context_create,
     .count_frame = report_count_frame,
     .handle = report_handle_message,
     .take_counts = report_take_counts,
     .finish = report_finish,
     .outcome = page_written,
     .release = report_context_release,
     .needs = "its input",
     .setup_messages = kNoRates},
    {.name = "rinex3",
     .keys = kRinexObsKeys,
     .create = rinex3_obs_context_create,
     .handle = rinex_handle_message,
     .finish = rinex_obs_fill_header,
     .outcome = rinex_obs_outcome,
     .carry = rinex_obs_carry,
     .release = rinex_obs_context_release,
     .needs = kRawMeasurementsNeeded,
     .setup_messages = kMeasurementMessages},
    {.name = "rinex3-nav",
     .keys = kRinexNavKeys,
     .create = rinex3_nav_context_create,
     .handle = rinex_nav_handle_message,
     .outcome = rinex_nav_outcome,
     .carry = rinex_nav_carry,
     .release = rinex_nav_context_release,
     .needs = kSubframesNeeded,
     .setup_messages = kSubframeMessages},
    // The header row goes out with the first row, or alone at the end.
    {.name = "csv",
     .keys = kCsvKeys,
     .create = csv_context_create,
     .handle = csv_handle_message,
     .finish = csv_finish,
     .outcome = csv_outcome,
     .carry = csv_carry,
     .release = csv_context_release,
     .needs = kRawMeasurementsNeeded,
     .setup_messages = kMeasurementMessages},
    // The track kinds close their documents when the input ends or the run is stopped.
    track_kind("gpx", gpx_context_create),
    track_kind("kml", kml_context_create),
    track_kind("geojson", geojson_context_create),
    // Gathers its figures from every epoch and writes them when the input ends.
    {.name = "qc",
     .keys = kQcKeys,
     .create = qc_context_create,
     .handle = qc_handle_message,
     .finish = qc_finish,
     .outcome = qc_outcome,
     .release = qc_context_release,
     .needs = kRawMeasurementsNeeded,
     .setup_messages = kStreamMessages},
};

}  // namespace

const OutputKind* find_output_kind(const char* name) {
    for (const OutputKind& kind : kOutputKinds) {
        // The whole name has to match, so "rinex" does not find "rinex3", nor does "NMEA" find
        // "nmea".
        if (std::strcmp(kind.name, name) == 0) return &kind;
    }
    // parse_options turns this null into WrongOutputType.
    return nullptr;
}

uint32_t output_kind_count() {
    return sizeof kOutputKinds / sizeof kOutputKinds[0];
}

const OutputKind* output_kind_at(uint32_t index) {
    return &kOutputKinds[index];
}

void print_output_kind_names(FILE* stream) {
    // Empty for the first name only, which gives "dump, nmea, rinex" and so on with no comma at
    // either end. No newline is written; the caller ends the line.
    const char* separator = "";
    for (const OutputKind& kind : kOutputKinds) {
        std::fprintf(stream, "%s%s", separator, kind.name);
        separator = ", ";
    }
}

const OutputKind* default_output_kind() {
    // Found by name and not by position, so rows may be reordered; renaming the nmea row without
    // changing this string would make the result null. The usage text names the same default.
    return find_output_kind("nmea");
}

}  // namespace skytrawl
