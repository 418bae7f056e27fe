// The plain-text summary of -o qc: the log's facts, the elevation table, a line per
// satellite and a TOTAL line, each of those as key=value fields.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "epoch/gps_time.h"
#include "qc/qc.h"

namespace skytrawl {

namespace {

constexpr double kWeekSeconds = 604800.0;

void put_time(FILE* out, const char* label, double time) {
    const double week = std::floor(time / kWeekSeconds);
    CalendarTime c{};
    gps_time_to_calendar(static_cast<int32_t>(week), time - week * kWeekSeconds, &c);
    std::fprintf(out, "%-22s%04d-%02d-%02d %02d:%02d:%06.3f GPS\n", label, c.year, c.month, c.day, c.hour,
                 c.minute, c.seconds);
}

// "-" for a figure that has nothing to stand on.
void put_figure(FILE* out, const char* key, bool known, const char* format, double value) {
    std::fprintf(out, " %s=", key);
    if (known) {
        std::fprintf(out, format, value);
    } else {
        std::fputc('-', out);
    }
}

const char* source_name(ExpectedFrom from) {
    switch (from) {
    case ExpectedFrom::Ephemeris: return "orbit";
    case ExpectedFrom::Tracker: return "mid4";
    case ExpectedFrom::Both: return "orbit+mid4";
    case ExpectedFrom::Nothing: break;
    }
    return "-";
}

void put_satellite_fields(FILE* out, const QcSatellite& s) {
    std::fprintf(out, " obs=%" PRIu64 " phase=%" PRIu64 " expected=%" PRIu64, s.observations, s.phases,
                 s.expected);
    const double complete = completeness(s);
    put_figure(out, "completeness", std::isfinite(complete), "%.1f", complete);
    const uint64_t slips = satellite_slips(s);
    std::fprintf(out, " arcs=%" PRIu64 " slips=%" PRIu64, s.arcs, slips);
    put_figure(out, "slips_per_1000", s.phases > 0, "%.2f",
               1000.0 * static_cast<double>(slips) / static_cast<double>(s.phases));
    const double mp = multipath_rms(s);
    put_figure(out, "mp_rms", std::isfinite(mp), "%.3f", mp);
    put_figure(out, "cn0", s.observations > 0, "%.1f", s.cno_sum / static_cast<double>(s.observations));
    std::fprintf(out, " lli=%" PRIu64 " jumps=%" PRIu64 " gaps=%" PRIu64 " from=%s\n", s.slips_flagged,
                 s.slips_phase, s.slips_gap, source_name(expected_from(s)));
}

void put_satellite_list(FILE* out, const char* label, const QualityFigures& q, const uint32_t* order,
                        bool seen) {
    std::fprintf(out, "%-22s", label);
    uint32_t listed = 0;
    for (uint32_t i = 0; i < q.satellite_count; ++i) {
        const QcSatellite& s = q.satellites[order[i]];
        const bool wanted =
            seen ? s.observations > 0 && s.expected == 0 : s.expected > 0 && s.observations == 0;
        if (!wanted) continue;
        char name[8];
        quality_satellite_name(s.sv_id, name);
        std::fprintf(out, "%s%s", listed++ == 0 ? "" : " ", name);
    }
    std::fputs(listed == 0 ? "none\n" : "\n", out);
}

void put_header(FILE* out, const QualityFigures& q, const char* input_name, const uint32_t* order) {
    std::fprintf(out, "skytrawl quality figures\n%-22s%s\n", "input",
                 input_name[0] != '\0' ? input_name : "standard input");
    std::fprintf(out, "%-22s%" PRIu64 "\n", "epochs", q.epochs);
    if (q.clock_sets > 0)
        std::fprintf(out, "%-22s%" PRIu64 ", the span from the last\n", "clock set in the log", q.clock_sets);
    if (q.epochs > 0) {
        put_time(out, "first epoch", q.first_time);
        put_time(out, "last epoch", q.last_time);
        std::fprintf(out, "%-22s%.3f s\n", "span", q.last_time - q.first_time);
    }
    const double interval = quality_interval(q);
    if (interval > 0.0) {
        std::fprintf(out, "%-22s%.3f s\n", "interval", interval);
    } else {
        std::fprintf(out, "%-22s-\n", "interval");
    }
    double longest = 0.0;
    const uint64_t gaps = quality_gaps(q, &longest);
    std::fprintf(out, "%-22s%" PRIu64 " over twice the interval", "gaps", gaps);
    if (gaps > 0) std::fprintf(out, ", longest %.3f s", longest);
    std::fprintf(out, "\n%-22s%" PRIu64 "\n", "clock resets", q.clock_resets);
    std::fprintf(out, "%-22s%.1f degrees\n", "mask", q.mask_degrees);
    uint32_t by_orbit = 0, by_tracker = 0;
    count_expected_sources(q, &by_orbit, &by_tracker);
    std::fprintf(out, "%-22s", "expected from");
    if (!q.sky.has_position) std::fputs("no position in the log's fixes; ", out);
    std::fprintf(out, "ephemerides and fixes for %u satellites, MID 4 elevations for %u\n", by_orbit,
                 by_tracker);
    put_satellite_list(out, "seen, never expected", q, order, true);
    put_satellite_list(out, "expected, never seen", q, order, false);
    if (q.satellites_left_out > 0)
        std::fprintf(out, "%-22s%" PRIu64 " observations of satellites beyond the first %u\n", "left out",
                     q.satellites_left_out, kQcSatellites);
}

void put_elevation_table(FILE* out, const QualityFigures& q) {
    const QcSatellite total = quality_total(q);
    std::fputs("\nelevation         obs    cn0   mp_rms    mp_obs\n", out);
    for (uint32_t b = 0; b < kElevationBins; ++b) {
        const QcBin& bin = q.bins[b];
        std::fprintf(out, "%2u-%-2u    %12" PRIu64, b * 10, b * 10 + 10, bin.observations);
        if (bin.observations > 0) {
            std::fprintf(out, " %6.1f", bin.cno_sum / static_cast<double>(bin.observations));
        } else {
            std::fputs("      -", out);
        }
        const uint64_t n = total.multipath.count[b];
        if (n > 0) {
            std::fprintf(out, " %8.3f", std::sqrt(total.multipath.squares[b] / static_cast<double>(n)));
        } else {
            std::fputs("        -", out);
        }
        std::fprintf(out, " %9" PRIu64 "\n", n);
    }
    std::fputc('\n', out);
}

}  // namespace

void quality_satellite_name(uint32_t sv_id, char* name) {
    if (sv_id < 100) {
        std::snprintf(name, 8, "G%02u", sv_id);
    } else if (sv_id < 200) {
        std::snprintf(name, 8, "S%02u", sv_id - 100);
    } else {
        std::snprintf(name, 8, "X%03u", sv_id % 1000u);
    }
}

void write_quality_summary(FILE* out, const QualityFigures& q, const char* input_name) {
    uint32_t order[kQcSatellites];
    for (uint32_t i = 0; i < q.satellite_count; ++i) order[i] = i;
    std::sort(order, order + q.satellite_count,
              [&q](uint32_t a, uint32_t b) { return q.satellites[a].sv_id < q.satellites[b].sv_id; });
    put_header(out, q, input_name, order);
    put_elevation_table(out, q);
    uint32_t shown = 0;
    for (uint32_t i = 0; i < q.satellite_count; ++i) {
        const QcSatellite& s = q.satellites[order[i]];
        if (s.observations == 0 && s.expected == 0) continue;
        char name[8];
        quality_satellite_name(s.sv_id, name);
        std::fputs(name, out);
        put_satellite_fields(out, s);
        ++shown;
    }
    std::fprintf(out, "TOTAL satellites=%u", shown);
    put_satellite_fields(out, quality_total(q));
}

}  // namespace skytrawl
