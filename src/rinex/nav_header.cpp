#include "rinex/nav_header.h"

#include "rinex/header_line.h"
#include "rinex/header_rewrite.h"

#include <cmath>

namespace skytrawl {

namespace {

// Must equal the number of lines write_iono_utc_lines prints: two for the ionosphere, one for UTC,
// one for leap seconds. Each line is 80 columns wide in both versions, as the placeholders are, so
// the replacement covers them exactly.
constexpr int kIonoUtcLineCount = 4;

// Full UTC reference week: the broadcast 8 bits, the rest from the satellite's week
// completed to a full one.
uint32_t utc_reference_week(const RinexNavContext& context, const SatelliteEphemeris& entry) {
    return (full_broadcast_week(context, entry.subframe1.sf1.week) & ~0xFFu) |
           static_cast<uint32_t>(context.store.wnt);
}

void write_iono_line(FILE* output, bool in_place, const double values[4], const char* label) {
    write_fitting_line(output, in_place, "  %12.4E%12.4E%12.4E%12.4E%-10s%-20s\n", values[0], values[1],
                       values[2], values[3], "", label);
}

// RINEX 3: "GPSA" or "GPSB" and the four coefficients.
void write_iono_line_3(FILE* output, bool in_place, const char* kind, const double values[4]) {
    write_fitting_line(output, in_place, "%-4s %12.4E%12.4E%12.4E%12.4E%-7s%-20s\n", kind, values[0],
                       values[1], values[2], values[3], "", "IONOSPHERIC CORR");
}

}  // namespace

int32_t write_iono_utc_lines(FILE* output, RinexNavContext* context, const SatelliteEphemeris* entry) {
    const EphemerisStore& store = context->store;
    if (store.iono_utc_valid == 0 || entry->has_subframe1 == 0) return 0;

    // Over the placeholders when the header left them; a pipe cannot go back, and the
    // lines then follow whatever was written last.
    bool repositioned = false;
    if (context->header_written == 1 && context->iono_written == 0 && context->header_pos_valid == 1) {
        repositioned = std::fsetpos(output, &context->header_pos) == 0;
    }
    // RINEX 3 files keep the placeholders rather than header lines among the records.
    if (context->version == 3 && context->header_written == 1 && !repositioned) return 0;

    uint32_t reference_week = utc_reference_week(*context, *entry);
    uint32_t reference_time = static_cast<uint32_t>(std::floor(store.tot));
    // Each line keeps its columns, or is left out as if its values were unknown.
    if (context->version == 3) {
        write_iono_line_3(output, repositioned, "GPSA", store.alpha);
        write_iono_line_3(output, repositioned, "GPSB", store.beta);
        write_fitting_line(output, repositioned, "%-4s %17.10E%16.9E %6u %4u%-10s%-20s\n", "GPUT", store.a0,
                           store.a1, reference_time, reference_week, "", "TIME SYSTEM CORR");
    } else {
        write_iono_line(output, repositioned, store.alpha, "ION ALPHA");
        write_iono_line(output, repositioned, store.beta, "ION BETA");
        write_fitting_line(output, repositioned, "   %19.12E%19.12E%9u%9u %-20s\n", store.a0, store.a1,
                           reference_time, reference_week, "DELTA-UTC: A0,A1,T,W");
    }
    write_fitting_line(output, repositioned, "%6d%-54s%-20s\n", store.leap_seconds, "", "LEAP SECONDS");

    if (repositioned) std::fseek(output, 0, SEEK_END);
    return 1;
}

int32_t write_nav_header(FILE* output, RinexNavContext* context, const SatelliteEphemeris* entry) {
    if (context->version == 3) {
        std::fprintf(output, "%9.2f%-11s%-20s%-20s%-20s\n", 3.04, "", "N: GNSS NAV DATA", "G: GPS",
                     "RINEX VERSION / TYPE");
    } else {
        std::fprintf(output, "%9.2f%-11s%c%-19s%-20s%-20s\n", 2.1, "", 'N', ": GPS NAV DATA", "",
                     "RINEX VERSION / TYPE");
    }
    std::fprintf(output, "%-20s%-20s%-20s%-20s\n", context->program_name, context->run_by,
                 context->creation_date, "PGM / RUN BY / DATE");
    // The lines go directly into the header if the data is already there. header_written is not
    // set in this function, and it must not be 1 yet, or the call would take the header for
    // finished.
    context->iono_written = write_iono_utc_lines(output, context, entry);
    if (context->iono_written == 0) {
        // The position has to be taken before the placeholders are printed, since it marks where
        // their replacement starts. On a pipe it stays invalid and no seek is tried later.
        context->header_pos_valid =
            header_can_be_rewritten(output) && std::fgetpos(output, &context->header_pos) == 0 ? 1 : 0;
        for (int i = 0; i < kIonoUtcLineCount; ++i) std::fprintf(output, "%-60s%-20s\n", "", "COMMENT");
    }
    std::fprintf(output, "%-60s%-20s\n", "", "END OF HEADER");
    return 1;
}

}  // namespace skytrawl
