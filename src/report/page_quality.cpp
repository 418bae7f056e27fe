// The Quality section: the quality figures of the measurements (src/qc) as a table per
// satellite, completeness per satellite, C/N0 and multipath against elevation, and a
// line of plain words on what they mean for carrier-phase work.
#include <algorithm>
#include <cmath>

#include "qc/qc.h"
#include "report/page_parts.h"
#include "report/svg_plot.h"

namespace skytrawl {

namespace {

// Phases this many or fewer per slip leave carrier-phase work no fixed ambiguity.
constexpr double kPhasesPerSlipForCodeOnly = 100.0;
constexpr double kCompletenessForRtk = 90.0;  // %
// Fewer phases than this per slip: a carrier-phase solution re-fixes its ambiguities often.
constexpr double kPhasesPerSlipForSteadyRtk = 1000.0;

uint32_t satellites_by_prn(const QualityFigures& q, uint32_t* order) {
    uint32_t n = 0;
    for (uint32_t i = 0; i < q.satellite_count; ++i) {
        const QcSatellite& s = q.satellites[i];
        if (s.observations > 0 || s.expected > 0) order[n++] = i;
    }
    std::sort(order, order + n,
              [&q](uint32_t a, uint32_t b) { return q.satellites[a].sv_id < q.satellites[b].sv_id; });
    return n;
}

void put_cell(FILE* out, double value, const char* format) {
    std::fputs("<td class=\"n\">", out);
    if (std::isfinite(value)) {
        std::fprintf(out, format, value);
    } else {
        std::fputs("&#8211;", out);
    }
    std::fputs("</td>", out);
}

void write_satellite_table(FILE* out, const QualityFigures& q, const uint32_t* order, uint32_t n) {
    std::fputs(
        "<table id=\"quality-satellites\"><tr><th>Satellite</th><th class=\"n\">Observations</th>"
        "<th class=\"n\">Valid phases</th><th class=\"n\">Expected</th><th class=\"n\">Complete</th>"
        "<th class=\"n\">Arcs</th><th class=\"n\">Slips</th><th class=\"n\">Slips per 1000</th>"
        "<th class=\"n\">Multipath RMS, m</th><th class=\"n\">Mean C/N0, dB-Hz</th></tr>\n",
        out);
    const QcSatellite total = quality_total(q);
    for (uint32_t i = 0; i <= n; ++i) {
        const QcSatellite& s = i < n ? q.satellites[order[i]] : total;
        char name[8] = "All";
        if (i < n) quality_satellite_name(s.sv_id, name);
        std::fprintf(out,
                     "<tr%s><td>%s</td><td class=\"n\">%llu</td><td class=\"n\">%llu</td>"
                     "<td class=\"n\">%llu</td>",
                     i < n ? "" : " class=\"total\"", name, static_cast<unsigned long long>(s.observations),
                     static_cast<unsigned long long>(s.phases), static_cast<unsigned long long>(s.expected));
        put_cell(out, completeness(s), "%.1f %%");
        const uint64_t slips = satellite_slips(s);
        std::fprintf(out, "<td class=\"n\">%llu</td><td class=\"n\">%llu</td>",
                     static_cast<unsigned long long>(s.arcs), static_cast<unsigned long long>(slips));
        put_cell(out,
                 s.phases > 0 ? 1000.0 * static_cast<double>(slips) / static_cast<double>(s.phases) : NAN,
                 "%.2f");
        put_cell(out, multipath_rms(s), "%.3f");
        put_cell(out, s.observations > 0 ? s.cno_sum / static_cast<double>(s.observations) : NAN, "%.1f");
        std::fputs("</tr>\n", out);
    }
    std::fputs("</table>\n", out);
}

// One bar per satellite: the share of its expected epochs observed.
void write_completeness_plot(FILE* out, const QualityFigures& q, const uint32_t* order, uint32_t n) {
    svg_open(out, "completeness", kPlotWidth, kPlotHeight,
             "Completeness per satellite, % of expected epochs");
    const PlotFrame f{56, 12, kPlotWidth - 72, kPlotHeight - 52, 0, static_cast<double>(n > 0 ? n : 1),
                      0,  100};
    std::fprintf(
        out, "<g class=\"axes\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"frame\"/>",
        f.left, f.top, f.width, f.height);
    for (int y = 0; y <= 100; y += 25) {
        std::fprintf(out,
                     "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/><text x=\"%.1f\" "
                     "y=\"%.1f\" class=\"tick\" text-anchor=\"end\">%d</text>",
                     f.left, plot_y(f, y), f.left + f.width, plot_y(f, y), f.left - 4, plot_y(f, y) + 4, y);
    }
    std::fprintf(out,
                 "<text x=\"12\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\" transform=\"rotate(-90 12 "
                 "%.1f)\">%% of expected</text></g>\n",
                 f.top + f.height / 2, f.top + f.height / 2);
    uint32_t drawn = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const QcSatellite& s = q.satellites[order[i]];
        char name[8];
        quality_satellite_name(s.sv_id, name);
        const double x = plot_x(f, i + 0.15), width = plot_x(f, i + 0.85) - x, share = completeness(s);
        if (std::isfinite(share)) {
            std::fprintf(
                out,
                "<rect class=\"bar\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\">"
                "<title>%s: %.1f %%</title></rect>",
                x, plot_y(f, share), width, plot_y(f, 0) - plot_y(f, share), style_colour(0), name, share);
            ++drawn;
        } else {
            // Seen but never expected (below the mask, or no elevation known).
            std::fprintf(
                out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">not expected</text>",
                x + width / 2, plot_y(f, 0) - 4);
        }
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%s</text>\n",
                     x + width / 2, f.top + f.height + 14, name);
    }
    if (drawn == 0) draw_nothing_to_plot(out, f);
    svg_close(out);
}

// A figure against elevation, one point per 10-degree bin.
void write_elevation_plot(FILE* out, const char* id, const char* title, const char* y_label,
                          const double values[kElevationBins], uint32_t style) {
    double low = INFINITY, high = -INFINITY;
    for (uint32_t b = 0; b < kElevationBins; ++b) {
        if (!std::isfinite(values[b])) continue;
        low = std::min(low, values[b]);
        high = std::max(high, values[b]);
    }
    const bool any = std::isfinite(low);
    if (!any) low = 0, high = 1;
    low = std::min(low, 0.0);
    round_range(&low, &high);
    svg_open(out, id, kPlotWidth, kPlotHeight, title);
    const PlotFrame f{56, 12, kPlotWidth - 72, kPlotHeight - 52, 0, 90, low, high};
    std::fprintf(
        out, "<g class=\"axes\"><rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"frame\"/>",
        f.left, f.top, f.width, f.height);
    const double step = tick_step(high - low, 5);
    for (double y = std::ceil(low / step - 1e-9) * step; y <= high + step * 1e-6; y += step) {
        std::fprintf(out,
                     "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/><text x=\"%.1f\" "
                     "y=\"%.1f\" class=\"tick\" text-anchor=\"end\">%g</text>",
                     f.left, plot_y(f, y), f.left + f.width, plot_y(f, y), f.left - 4, plot_y(f, y) + 4,
                     std::fabs(y) < step * 1e-6 ? 0.0 : y);
    }
    for (int x = 0; x <= 90; x += 10) {
        std::fprintf(out,
                     "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/><text x=\"%.1f\" "
                     "y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%d</text>",
                     plot_x(f, x), f.top, plot_x(f, x), f.top + f.height, plot_x(f, x), f.top + f.height + 14,
                     x);
    }
    std::fprintf(
        out,
        "<text x=\"%.1f\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\">elevation, degrees</text>"
        "<text x=\"12\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\" transform=\"rotate(-90 12 "
        "%.1f)\">%s</text></g>\n",
        f.left + f.width / 2, f.top + f.height + 30, f.top + f.height / 2, f.top + f.height / 2, y_label);
    if (!any) {
        draw_nothing_to_plot(out, f);
        svg_close(out);
        return;
    }
    std::fprintf(out, "<path class=\"series\" fill=\"none\" stroke=\"%s\" stroke-dasharray=\"%s\" d=\"",
                 style_colour(style), style_dash(style));
    bool pen_down = false;
    for (uint32_t b = 0; b < kElevationBins; ++b) {
        if (!std::isfinite(values[b])) {
            pen_down = false;
            continue;
        }
        std::fprintf(out, "%c%.1f %.1f", pen_down ? 'L' : 'M', plot_x(f, b * 10.0 + 5.0),
                     plot_y(f, values[b]));
        pen_down = true;
    }
    std::fputs("\"/>\n", out);
    for (uint32_t b = 0; b < kElevationBins; ++b) {
        if (std::isfinite(values[b]))
            draw_marker(out, style, plot_x(f, b * 10.0 + 5.0), plot_y(f, values[b]));
    }
    svg_close(out);
}

}  // namespace

bool phases_slip_too_often(const QualityFigures& q, double* phases_per_slip) {
    const QcSatellite total = quality_total(q);
    const uint64_t slips = satellite_slips(total);
    *phases_per_slip = slips > 0 ? static_cast<double>(total.phases) / static_cast<double>(slips) : INFINITY;
    return total.phases > 0 && *phases_per_slip <= kPhasesPerSlipForCodeOnly;
}

void write_quality_verdict_line(FILE* out, const QualityFigures& q) {
    const QcSatellite total = quality_total(q);
    if (q.epochs == 0) return;
    std::fputs("<li>Quality: ", out);
    const double complete = completeness(total);
    if (std::isfinite(complete)) {
        std::fprintf(out, "%.1f %% of the observations expected above %.0f&#176; are there", complete,
                     q.mask_degrees);
    } else {
        std::fputs("no satellite was expected (no elevation known)", out);
    }
    const uint64_t slips = satellite_slips(total);
    if (total.phases == 0) {
        std::fputs("; no valid phase", out);
    } else if (slips == 0) {
        std::fputs("; no cycle slip", out);
    } else {
        std::fprintf(out, "; a cycle slip every %.0f valid phases",
                     static_cast<double>(total.phases) / static_cast<double>(slips));
    }
    const double multipath = multipath_rms(total);
    if (std::isfinite(multipath)) std::fprintf(out, "; code multipath %.2f m RMS", multipath);
    std::fputs(".</li>\n", out);
}

static void write_quality_meaning(FILE* out, const QualityFigures& q) {
    const QcSatellite total = quality_total(q);
    double per_slip = 0.0;
    const bool slipping = phases_slip_too_often(q, &per_slip);
    const double complete = completeness(total);
    const double multipath = multipath_rms(total);
    std::fputs("<p class=\"meaning\" id=\"quality-meaning\">", out);
    if (q.epochs == 0) {
        std::fputs("No measurement epoch: nothing to judge.", out);
    } else if (total.phases == 0) {
        std::fputs(
            "No valid carrier phase: code-only work (single-point or DGPS positions); neither RTK nor PPP.",
            out);
    } else if (slipping) {
        std::fprintf(
            out,
            "Phases valid but slipping every %.0f observations: code post-processing only; RTK and PPP "
            "would keep losing their ambiguities.",
            per_slip);
    } else if (per_slip < kPhasesPerSlipForSteadyRtk) {
        std::fprintf(out,
                     "Phases valid but slipping every %.0f observations: RTK will lose its fix often and PPP "
                     "converge slowly; check the antenna's view and cable.",
                     per_slip);
    } else if (std::isfinite(complete) && complete < kCompletenessForRtk) {
        std::fprintf(out,
                     "Phases hold, but only %.1f %% of the expected observations are there: RTK will fix "
                     "ambiguities slowly and lose them at the gaps.",
                     complete);
    } else {
        std::fputs(
            "Phases hold and the expected satellites are there: good for RTK and, over hours, for PPP.", out);
    }
    if (std::isfinite(multipath))
        std::fprintf(out, " Code multipath and noise: %.2f m RMS%s.", multipath,
                     multipath > 1.0 ? " (high: weight the code down, or choose a better site)" : "");
    std::fputs("</p>\n", out);
}

void write_quality_section(FILE* out, const ReportContext& c) {
    const QualityFigures& q = *c.quality;
    std::fputs(
        "<section id=\"quality\"><h2>Quality</h2>\n<p class=\"meaning\">The measurements judged as archive "
        "QC "
        "tools judge them: observations against the satellites expected above the mask, cycle slips, and "
        "code "
        "multipath (code minus carrier after a quadratic fit per arc of at most 10 minutes). The same "
        "figures "
        "as <code>-o qc</code>.</p>\n",
        out);
    write_quality_meaning(out, q);
    uint32_t by_orbit = 0, by_tracker = 0;
    count_expected_sources(q, &by_orbit, &by_tracker);
    double longest = 0.0;
    const uint64_t gaps = quality_gaps(q, &longest);
    std::fprintf(
        out,
        "<dl class=\"facts\">\n<dt>Mask</dt><dd>%.1f&#176;</dd>\n<dt>Expected from</dt><dd>the log's "
        "ephemerides and fixes for %u satellites, MID 4 elevations for %u</dd>\n<dt>Interval</dt>"
        "<dd>%.3f s</dd>\n<dt>Gaps over twice the interval</dt><dd>%llu",
        q.mask_degrees, by_orbit, by_tracker, quality_interval(q), static_cast<unsigned long long>(gaps));
    if (gaps > 0) std::fprintf(out, ", the longest %.3f s", longest);
    std::fprintf(out, "</dd>\n<dt>Receiver clock resets</dt><dd>%llu</dd>\n</dl>\n",
                 static_cast<unsigned long long>(q.clock_resets));
    uint32_t order[kQcSatellites];
    const uint32_t n = satellites_by_prn(q, order);
    write_satellite_table(out, q, order, n);
    std::fputs("<h3>Completeness per satellite</h3>\n", out);
    write_completeness_plot(out, q, order, n);
    double cno[kElevationBins], multipath[kElevationBins];
    const QcSatellite total = quality_total(q);
    for (uint32_t b = 0; b < kElevationBins; ++b) {
        const QcBin& bin = q.bins[b];
        cno[b] = bin.observations > 0 ? bin.cno_sum / static_cast<double>(bin.observations) : NAN;
        const uint64_t fitted = total.multipath.count[b];
        multipath[b] = fitted > 0 ? std::sqrt(total.multipath.squares[b] / static_cast<double>(fitted)) : NAN;
    }
    std::fputs("<h3>C/N0 against elevation</h3>\n", out);
    write_elevation_plot(out, "cno-elevation", "Mean C/N0 by 10-degree elevation bin, dB-Hz", "dB-Hz", cno,
                         0);
    std::fputs("<h3>Multipath against elevation</h3>\n", out);
    write_elevation_plot(out, "multipath-elevation", "Code multipath RMS by 10-degree elevation bin, m", "m",
                         multipath, 1);
    std::fputs("</section>\n", out);
}

}  // namespace skytrawl
