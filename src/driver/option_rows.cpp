#include "driver/option_rows.h"

#include <cstring>

#include "driver/basic_options.h"
#include "driver/output_kinds.h"
#include "driver/output_names.h"
#include "driver/setting_options.h"
#include "driver/several_logs.h"
#include "driver/split_outputs.h"

namespace skytrawl {

namespace {

// A setting's taker, whose refusal has been reported, as a row's taker.
template <bool (*take)(RunContext*, const char*)>
OptionsOutcome setting(RunContext* context, const char* value) {
    return take(context, value) ? OptionsOutcome::Run : OptionsOutcome::BadValue;
}

constexpr const char* kObservationFiles = "rinex rinex3";
constexpr const char* kStation = "rinex rinex3 rtcm";
constexpr const char* kEpochsMoved = "rinex rinex3 rtcm csv";
constexpr const char* kWindowed = "nmea rinex rinex3 rtcm csv gpx kml geojson";
constexpr const char* kSplit = "dump nmea rinex rinex-nav rtcm rinex3 rinex3-nav csv gpx kml geojson";
constexpr const char* kTenBitWeeks = "nmea rinex-nav rinex3-nav report csv gpx kml geojson";

}  // namespace

// To add an option, add its row here, in the place the usage text should show it, and
// its OPTIONS entry in man/skytrawl.1 (with "Applies to" naming its kinds; a test holds
// the page to the rows): the long name, a letter only where one is asked for, the
// value's name, the help line and the kinds it applies to (nullptr: every kind). Its
// code, getopt_long's row, its usage line and its refusal with any other kind follow.
// A new kind that an option serves goes into that option's `kinds`. The usage text
// groups the rows by their kinds, in the order a group first appears here.
const OptionRow kOptionRows[] = {
    {"infile", 'f', "FILE", "Input file (or the operand), default: - (stdin)", nullptr, take_infile},
    {"outfile", 'F', "FILE", "Output file, default: - (stdout)", nullptr, take_outfile},
    {"outtype", 'o', "TYPE", "Output type: %k. default: %d", nullptr, take_outtype},
    {"gsw230", '2', nullptr, "Use alternate byte order that is used on GSW 2.3.0 - 2.9.9 firmwares", nullptr,
     take_gsw230},
    {"baud", 'b', "SPEED", "Line speed of the device named by -f: 4800 ... 921600. default: as set", nullptr,
     take_baud},
    {"raw", 'r', "FILE", "Raw copy of every byte read, default: none", nullptr, take_raw},
    {"setup", 0, nullptr,
     "first set the receiver on -f to SiRF binary at -b (57600)\nwith its raw measurements on", nullptr,
     setting<take_setup>},
    {"setup-only", 0, nullptr, "only that, then exit", nullptr, setting<take_setup_only>},
    {"setup-nmea", 0, nullptr, "only bring the receiver on -f back to NMEA at -b (4800), then exit", nullptr,
     setting<take_setup_nmea>},
    {"report", 0, "FILE", "also write the report page (as -o report) to FILE", nullptr, setting<take_report>},
    {"split", 0, "SPAN", "a file per SPAN of the data's GPS time (15m, 1h, 1d), aligned to the day", kSplit,
     setting<take_split>},
    {"dir", 'd', "DIR", "put every output named by -F, -n, -r, --report or --name in DIR", nullptr,
     setting<take_output_folder>},
    {"jobs", 'j', "N", "several logs: convert up to N at once, default: 1", nullptr, setting<take_jobs>},
    {"help", 'h', nullptr, "Help", nullptr, take_help},
    {"version", 'v', nullptr, "Show version", nullptr, take_version},

    {"nav", 'n', "FILE", "also the navigation file, same pass (+: named as --name names)", kObservationFiles,
     take_nav},
    {"name", 0, "STYLE",
     "the file named from its first epoch: rinex2 (ssssdddh.yyO) or rinex3\n(IGS long name); .gz added: "
     "compressed",
     "rinex rinex3 rinex-nav rinex3-nav", setting<take_standard_names>},
    {"marker", 0, "NAME", "RINEX MARKER NAME (60 characters)", kObservationFiles, setting<take_marker>},
    {"marker-number", 0, "NUMBER", "RINEX MARKER NUMBER (20)", kObservationFiles,
     setting<take_marker_number>},
    {"observer", 0, "NAME", "RINEX OBSERVER (20)", kObservationFiles, setting<take_observer>},
    {"agency", 0, "NAME", "RINEX AGENCY (40)", kObservationFiles, setting<take_agency>},
    {"comment", 0, "TEXT", "a RINEX COMMENT line (60), repeatable", kObservationFiles, setting<take_comment>},
    {"marker-type", 0, "TYPE", "RINEX 3 MARKER TYPE (20), default: NON_GEODETIC", "rinex3",
     setting<take_marker_type>},

    {"receiver", 0, "N,TYPE,VERS", "receiver number, type and version (20 each)", kStation,
     setting<take_receiver>},
    {"antenna", 0, "N,TYPE[,RADOME]",
     "antenna number (20), IGS type (16) and radome (4),\ndefault radome: NONE", kStation,
     setting<take_antenna>},
    {"antenna-delta", 0, "H,E,N", "antenna height, east and north of the marker, m", kStation,
     setting<take_antenna_delta>},
    {"position", 0, "X,Y,Z", "marker position, ECEF m (APPROX POSITION XYZ)", kStation,
     setting<take_position>},

    {"align", 0, nullptr, "epochs moved to the nearest whole second", kEpochsMoved, setting<take_align>},

    {"rtcm", 0, "LIST",
     "RTCM messages and intervals, e.g. '1074,1005(10),1019(60)'\n(1002 1005 1006 1008 1019 1033 1074 1077), "
     "default: 1002,1019",
     "rtcm", setting<take_rtcm>},
    {"station-id", 0, "N", "RTCM reference station ID, 0 - 4095, default: 0", "rtcm",
     setting<take_station_id>},

    {"start", 0, "TIME", "first epoch kept, GPS time \"YYYY-MM-DD HH:MM:SS\"", kWindowed,
     setting<take_start>},
    {"end", 0, "TIME", "epochs kept before this GPS time", kWindowed, setting<take_end>},
    {"interval", 0, "SECONDS", "keep epochs on multiples of SECONDS (RINEX INTERVAL)", kWindowed,
     setting<take_interval>},
    {"tolerance", 0, "SECONDS", "off a multiple by at most this much, default: 0.005", kWindowed,
     setting<take_tolerance>},

    {"date", 0, "YYYY-MM-DD", "day of the recording, for logs with only 10-bit GPS weeks", kTenBitWeeks,
     setting<take_date>},

    {"fixes", 0, nullptr, "a row per fix second instead of the measurements", "csv", setting<take_fixes>},

    {"points", 0, nullptr, "also a Point feature per fix", "geojson", setting<take_points>},

    {"mask", 0, "DEG", "elevation mask of the expected satellites, default: 10", "qc report",
     setting<take_mask>},
};
const uint32_t kOptionRowCount = sizeof kOptionRows / sizeof kOptionRows[0];
static_assert(sizeof kOptionRows / sizeof kOptionRows[0] <= kMaxOptionRows, "more option rows than room");

int option_code(uint32_t index) {
    const char letter = kOptionRows[index].short_name;
    return letter != 0 ? letter : kFirstLongOnlyCode + static_cast<int>(index);
}

int32_t option_row_of_code(int code) {
    for (uint32_t i = 0; i < kOptionRowCount; ++i) {
        if (option_code(i) == code) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t option_row_named(const char* name) {
    for (uint32_t i = 0; i < kOptionRowCount; ++i) {
        if (std::strcmp(kOptionRows[i].name, name) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

bool next_kind_name(const char** p, size_t* length) {
    *p += std::strspn(*p, " ");
    if (**p == '\0') return false;
    *length = std::strcspn(*p, " ");
    return true;
}

bool option_applies_to(const OptionRow& option, const OutputKind* kind) {
    if (option.kinds == nullptr) return true;
    const size_t length = std::strlen(kind->name);
    size_t word = 0;
    for (const char* p = option.kinds; next_kind_name(&p, &word); p += word) {
        if (word == length && std::strncmp(p, kind->name, length) == 0) return true;
    }
    return false;
}

}  // namespace skytrawl
