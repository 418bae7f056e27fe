#include "driver/setting_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "epoch/week_resolution.h"

#include "driver/consumers.h"
#include "driver/output_kinds.h"
#include "driver/output_names.h"
#include "epoch/time_window.h"
#include "rtcm/rtcm_list.h"
#include "rtcm/station_position.h"
#include "setup/host_commands.h"

namespace skytrawl {

namespace {

// Returns false in every case, so a caller can print the reason and fail in one return statement.
// A station number of 5000 gives "skytrawl: --station-id 5000: expected a number from 0 to 4095".
bool refuse(const char* name, const char* value, const char* why) {
    std::fprintf(stderr, "skytrawl: --%s %s: %s\n", name, value, why);
    return false;
}

bool printable(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        // Bytes of 0x80 and up are refused whether char is signed or not: as negative values they
        // fall below the space, as positive ones above the tilde. UTF-8 letters outside ASCII are
        // therefore refused.
        if (text[i] < ' ' || text[i] > '~') return false;
    }
    return true;
}

// Copies `length` characters of `text` into `field` (room for `max` and the end),
// refusing a longer or unprintable text.
bool copy_text(const char* name, const char* value, const char* text, size_t length, char* field, size_t max,
               const char* what) {
    char why[96];
    // `max` leaves out the terminator, so `field` must have room for max + 1 bytes.
    if (length > max) {
        std::snprintf(why, sizeof why, "%s is longer than its %zu characters", what, max);
        return refuse(name, value, why);
    }
    if (!printable(text, length)) {
        std::snprintf(why, sizeof why, "%s holds characters other than printable ASCII", what);
        return refuse(name, value, why);
    }
    std::memcpy(field, text, length);
    // `text` may run on past `length`, to the next comma and beyond, so the end has to be set by
    // hand.
    field[length] = '\0';
    return true;
}

// One destination for take_texts: the buffer, its longest text without the terminator, and the
// name that error messages use for it.
struct TextField {
    char* field;
    size_t max;
    const char* what;
};

// Comma-separated texts into `fields`; the first `required` must be there. A field
// may be empty ("1234,,NONE").
bool take_texts(const char* name, const char* value, const TextField* fields, int count, int required) {
    const char* p = value;
    for (int i = 0; i < count; ++i) {
        const char* comma = std::strchr(p, ',');
        const size_t length = comma != nullptr ? static_cast<size_t>(comma - p) : std::strlen(p);
        if (!copy_text(name, value, p, length, fields[i].field, fields[i].max, fields[i].what)) return false;
        if (comma == nullptr) {
            // With `required` 2, "1234" ends at i = 0 and is refused since 1 < 2, while
            // "1234,TYPE" ends at i = 1 and passes. Fields that were not reached keep their
            // earlier contents.
            if (i + 1 < required) return refuse(name, value, "too few comma-separated fields");
            return true;
        }
        p = comma + 1;
    }
    // Reached only when a comma follows the last field, as in "a,b,c,d" for three fields.
    return refuse(name, value, "too many comma-separated fields");
}

// Three comma-separated numbers that fit the F14.4 fields of a RINEX header.
bool take_triple(const char* name, const char* value, double* v, const char* what) {
    const char* p = value;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v[i] = std::strtod(p, &end);
        const bool separated = i < 2 ? *end == ',' : *end == '\0';
        // `end == p` is needed beside the separator test: in "1,,3" the second number is empty,
        // yet strtod stops on a comma. isfinite is needed because strtod also accepts "inf" and
        // "nan".
        if (end == p || !separated || !std::isfinite(v[i])) return refuse(name, value, what);
        // The limits are where rounding to four decimals would need a 15th column. 999999999.9999
        // fills 14 columns, but 999999999.99995 would round up to 1000000000.0000; the minus sign
        // takes one digit from the negative side.
        if (!(v[i] < 999999999.99995 && v[i] > -99999999.99995)) {
            return refuse(name, value, "a value does not fit the 14 columns of its header field");
        }
        p = end + 1;
    }
    return true;
}

// N comes from the array itself, so the limit follows the size of the field; one byte is kept for
// the terminator. It works for true arrays only, not for pointers.
template <size_t N>
bool take_text(const char* name, const char* value, char (&field)[N]) {
    return copy_text(name, value, value, std::strlen(value), field, N - 1, "the text");
}

// `has` follows the parse, so a refused time leaves that end of the window unset.
bool take_time(const char* name, const char* value, bool* has, double* seconds) {
    *has = parse_gps_date_time(value, seconds);
    if (!*has)
        return refuse(name, value, "expected a GPS date and time \"YYYY-MM-DD HH:MM:SS\" from 1980-01-06 on");
    return true;
}

// Seconds above 0 (or from 0 with `zero_allowed`) that fit the F10.3 of INTERVAL.
bool take_seconds(const char* name, const char* value, double* seconds, bool zero_allowed) {
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    // An empty text leaves end at value, and a number too large for a double becomes infinite,
    // which isfinite refuses. `seconds` is written only once the checks have passed.
    if (end == value || *end != '\0' || !std::isfinite(v) || v < 0.0 || (v == 0.0 && !zero_allowed) ||
        v >= 1e6) {
        return refuse(name, value,
                      zero_allowed ? "expected seconds from 0 below 1000000"
                                   : "expected seconds above 0 below 1000000");
    }
    *seconds = v;
    return true;
}

}  // namespace

bool take_position(RunContext* c, const char* value) {
    c->options.setup.station.has_position =
        take_triple("position", value, c->options.setup.station.position, "expected X,Y,Z in metres");
    return c->options.setup.station.has_position;
}

bool take_antenna_delta(RunContext* c, const char* value) {
    c->options.setup.station.has_antenna_delta = take_triple(
        "antenna-delta", value, c->options.setup.station.antenna_delta, "expected H,E,N in metres");
    return c->options.setup.station.has_antenna_delta;
}

bool take_antenna(RunContext* c, const char* value) {
    StationSettings& s = c->options.setup.station;
    const TextField fields[] = {{s.antenna_number, kStationTextMax, "NUMBER"},
                                {s.antenna_type, kAntennaTypeMax, "TYPE"},
                                {s.antenna_radome, kRadomeMax, "RADOME"}};
    s.antenna_radome[0] = '\0';
    s.has_antenna = take_texts("antenna", value, fields, 3, 2);
    return s.has_antenna;
}

bool take_receiver(RunContext* c, const char* value) {
    StationSettings& s = c->options.setup.station;
    const TextField fields[] = {{s.receiver_number, kStationTextMax, "NUMBER"},
                                {s.receiver_type, kStationTextMax, "TYPE"},
                                {s.receiver_version, kStationTextMax, "VERSION"}};
    s.has_receiver = take_texts("receiver", value, fields, 3, 3);
    return s.has_receiver;
}

bool take_marker(RunContext* c, const char* value) {
    return take_text("marker", value, c->options.setup.rinex.marker_name);
}
bool take_marker_number(RunContext* c, const char* value) {
    return take_text("marker-number", value, c->options.setup.rinex.marker_number);
}
bool take_marker_type(RunContext* c, const char* value) {
    return take_text("marker-type", value, c->options.setup.rinex.marker_type);
}
bool take_observer(RunContext* c, const char* value) {
    return take_text("observer", value, c->options.setup.rinex.observer);
}
bool take_agency(RunContext* c, const char* value) {
    return take_text("agency", value, c->options.setup.rinex.agency);
}

bool take_comment(RunContext* c, const char* value) {
    RinexSettings& r = c->options.setup.rinex;
    if (r.comment_count == kCommentCountMax) return refuse("comment", value, "more than 32 comments");
    if (!take_text("comment", value, r.comments[r.comment_count])) return false;
    ++r.comment_count;
    return true;
}

bool take_rtcm(RunContext* c, const char* value) {
    if (parse_rtcm_list(value, &c->options.setup.rtcm)) return true;
    return refuse("rtcm", value,
                  "expected a list of 1002, 1005, 1006, 1008, 1019, 1033, 1074, 1077, each with an optional "
                  "(SECONDS)");
}

bool take_station_id(RunContext* c, const char* value) {
    char* end = nullptr;
    const long id = std::strtol(value, &end, 10);
    if (end == value || *end != '\0' || id < 0 || id > static_cast<long>(kMaxStationId)) {
        return refuse("station-id", value, "expected a number from 0 to 4095");
    }
    c->options.setup.rtcm.station_id = static_cast<uint32_t>(id);
    return true;
}

bool take_align(RunContext* c, const char*) {
    c->options.setup.align = true;
    return true;
}

bool take_fixes(RunContext* c, const char*) {
    c->options.setup.table.fixes = true;
    return true;
}

bool take_start(RunContext* c, const char* value) {
    return take_time("start", value, &c->options.setup.window.has_start, &c->options.setup.window.start);
}
bool take_end(RunContext* c, const char* value) {
    return take_time("end", value, &c->options.setup.window.has_end, &c->options.setup.window.end);
}

bool take_interval(RunContext* c, const char* value) {
    return take_seconds("interval", value, &c->options.setup.window.interval, false);
}
bool take_tolerance(RunContext* c, const char* value) {
    return take_seconds("tolerance", value, &c->options.setup.window.tolerance, true);
}

bool settings_agree(const RunContext* c) {
    if (c->options.receiver_setup != ReceiverSetup::None && c->options.input_path == nullptr) {
        std::fprintf(stderr, "skytrawl: %s: name the receiver's serial device with -f\n",
                     receiver_setup_option(c->options.receiver_setup));
        return false;
    }
    if (c->options.receiver_setup == ReceiverSetup::BackToNmea &&
        c->options.line_speed > kSwitchToNmeaFastestBaud) {
        std::fprintf(stderr, "skytrawl: --setup-nmea: -b %u: MID 129 sets line speeds up to %u baud\n",
                     c->options.line_speed, kSwitchToNmeaFastestBaud);
        return false;
    }
    const TimeWindow& w = c->options.setup.window;
    if (w.has_start && w.has_end && !(w.start < w.end)) {
        char start[40], end[40];
        format_gps_date_time(0, w.start, start, sizeof start);
        format_gps_date_time(0, w.end, end, sizeof end);
        std::fprintf(stderr, "skytrawl: --start %s is not before --end %s: the window keeps nothing\n", start,
                     end);
        return false;
    }
    // Message 1006 carries the antenna height in 16 bits of 0.1 mm.
    const bool station_position = choice(c->options.setup.rtcm, RtcmMessage::Msg1005).selected ||
                                  choice(c->options.setup.rtcm, RtcmMessage::Msg1006).selected;
    const double height = c->options.setup.station.antenna_delta[0];
    if (c->options.kind == find_output_kind("rtcm") && station_position &&
        c->options.setup.station.has_antenna_delta && !(height >= 0.0 && height <= kMaxAntennaHeight)) {
        char value[32];
        std::snprintf(value, sizeof value, "%.4f", height);
        return refuse("antenna-delta", value, "message 1006 holds an antenna height from 0 to 6.5535 m");
    }
    return true;
}

// --date YYYY-MM-DD: a calendar day, four digits of year, two of month and of day.
bool take_date(RunContext* c, const char* value) {
    const char* why = "expected a day as YYYY-MM-DD";
    if (std::strlen(value) != 10 || value[4] != '-' || value[7] != '-') return refuse("date", value, why);
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (value[i] < '0' || value[i] > '9') return refuse("date", value, why);
    const int32_t year = std::atoi(value), month = std::atoi(value + 5), day = std::atoi(value + 8);
    if (!day_of_date(year, month, day, &c->options.setup.recording_day))
        return refuse("date", value, "not a day of the calendar");
    c->options.setup.date_given = true;
    return true;
}

bool take_setup(RunContext* c, const char*) {
    if (c->options.receiver_setup == ReceiverSetup::None)
        c->options.receiver_setup = ReceiverSetup::ThenConvert;
    return true;
}

bool take_setup_only(RunContext* c, const char*) {
    c->options.receiver_setup = ReceiverSetup::Only;
    return true;
}

bool take_setup_nmea(RunContext* c, const char*) {
    c->options.receiver_setup = ReceiverSetup::BackToNmea;
    return true;
}

// --report FILE: the report page beside the run's output, fed the same packets.
bool take_report(RunContext* c, const char* value) {
    if (value[0] == '\0' || std::strcmp(value, "-") == 0)
        return refuse("report", value, "the page needs a file of its own");
    if (!output_name_acceptable(c, "--report", value)) return false;
    if (!add_side_output(c, find_output_kind("report"), value))
        return refuse("report", value, "too many outputs");
    return true;
}

bool take_points(RunContext* c, const char*) {
    c->options.setup.track.points = true;
    return true;
}

// --mask DEG: the elevation below which the quality figures expect no satellite.
bool take_mask(RunContext* c, const char* value) {
    char* end = nullptr;
    const double v = std::strtod(value, &end);
    if (end == value || *end != '\0' || !(v >= 0.0 && v < 90.0))
        return refuse("mask", value, "expected degrees of elevation from 0 below 90");
    c->options.setup.qc.mask_degrees = v;
    return true;
}

}  // namespace skytrawl
