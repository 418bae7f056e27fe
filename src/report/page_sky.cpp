// The sky section: a skyplot of every satellite's track and C/N0 per satellite over time.
#include <cmath>

#include "report/page_parts.h"
#include "report/svg_plot.h"

namespace skytrawl {

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;
// A mean at or below this gets the lightest grey, as the shade is clamped to the range 0 to 1.
constexpr double kCnoLow = 20;   // dB-Hz drawn lightest
constexpr double kCnoHigh = 50;  // dB-Hz drawn darkest

// Satellites by system, then by number.
uint32_t sorted_slots(const ReportContext& c, uint32_t order[kSkySatellites]) {
    // The two loops visit systems and then numbers in ascending order, which sorts the result
    // without a sort. The array must have room for each slot in use, hence its size of
    // kSkySatellites.
    uint32_t n = 0;
    for (uint32_t system = 0; system < kSkySystems; ++system) {
        for (uint32_t sv = 0; sv < 256; ++sv) {
            // Slots are stored plus one so that 0 can mean "no slot": a stored 1 stands for
            // c.sky[0].
            if (c.sky_slot[system][sv] != 0) order[n++] = c.sky_slot[system][sv] - 1u;
        }
    }
    return n;
}

// G, S, R, E or C and the number, as RINEX names the systems' satellites.
void put_satellite_name(FILE* out, const SkySatellite& sat) {
    // Indexed by the system number, so the letters must stay in the order of the sky_slot rows,
    // and a new system needs a letter here.
    static constexpr char kLetters[kSkySystems] = {'G', 'S', 'R', 'E', 'C'};
    // Pads to two digits, so 5 becomes G05, while a three-digit number is printed whole.
    std::fprintf(out, "%c%02u", kLetters[sat.system], sat.sv_id);
}

void put_satellite_marks(FILE* out, const SkySatellite& sat) {
    // Leaves the group open. The caller has to write the closing tag once the satellite's shapes
    // are done.
    std::fprintf(out, "<g class=\"satellite\" data-system=\"%u\" data-sv=\"%u\">", sat.system, sat.sv_id);
}

// Distance from the centre falls linearly with elevation: 90 degrees is the centre and 0 the rim.
// North is up and east is right, and the cosine is subtracted because SVG's y grows downwards.
// With centre 220, 220 and radius 190, azimuth 90 and elevation 45 give a distance of 95 and the
// point 315, 220.
void sky_point(double cx, double cy, double r, double azimuth, double elevation, double* x, double* y) {
    const double d = r * (90.0 - elevation) / 90.0;
    *x = cx + d * std::sin(azimuth * kRadians);
    *y = cy - d * std::cos(azimuth * kRadians);
}

void write_skyplot(FILE* out, const ReportContext& c, const uint32_t* order, uint32_t n) {
    // The radius of 190 around the centre leaves 30 units on each side for the compass letters.
    const double size = 440, cx = 220, cy = 220, r = 190;
    svg_open(out, "skyplot", size, size, "Skyplot: satellite tracks by azimuth and elevation");
    std::fprintf(out, "<g class=\"axes\">");
    // Rings stand at elevations 0, 30 and 60, with radii 190, 126.7 and 63.3. The horizon ring
    // takes the stronger frame style.
    for (int e = 0; e < 90; e += 30) {
        std::fprintf(out, "<circle cx=\"%.0f\" cy=\"%.0f\" r=\"%.1f\" class=\"%s\" fill=\"none\"/>", cx, cy,
                     r * (90 - e) / 90.0, e == 0 ? "frame" : "grid");
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\">%d&#176;</text>", cx + 3,
                     cy - r * (90 - e) / 90.0 + 12, e);
    }
    std::fprintf(out, "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" class=\"grid\"/>", cx - r, cy,
                 cx + r, cy);
    std::fprintf(out, "<line x1=\"%.0f\" y1=\"%.0f\" x2=\"%.0f\" y2=\"%.0f\" class=\"grid\"/>", cx, cy - r,
                 cx, cy + r);
    std::fprintf(out,
                 "<text x=\"%.0f\" y=\"%.0f\" class=\"label\" text-anchor=\"middle\">N</text>"
                 "<text x=\"%.0f\" y=\"%.0f\" class=\"label\" text-anchor=\"middle\">S</text>"
                 "<text x=\"%.0f\" y=\"%.0f\" class=\"label\">E</text>"
                 "<text x=\"%.0f\" y=\"%.0f\" class=\"label\" text-anchor=\"end\">W</text></g>\n",
                 cx, cy - r - 6, cx, cy + r + 16, cx + r + 5, cy + 4, cx - r - 5, cy + 4);
    for (uint32_t i = 0; i < n; ++i) {
        const SkySatellite& sat = c.sky[order[i]];
        // Styles repeat after six satellites, so the seventh looks like the first and the name at
        // the track's end tells them apart.
        const uint32_t style = i % 6;
        put_satellite_marks(out, sat);
        uint32_t previous = kTimeBins;
        double x = 0, y = 0;
        // True while a polyline's points attribute is still unterminated. It also guards the first
        // comparison with `previous`, which holds no real bin until a point has been drawn.
        bool open = false;
        for (uint32_t b = 0; b < c.axis.used; ++b) {
            const SkyBin& bin = sat.bins[b];
            // A bin without a position doesn't move `previous`, so gaps are measured between bins
            // that have one.
            if (!bin.placed) continue;
            // Angles are stored in tenths of a degree: 1800 is 180.0.
            sky_point(cx, cy, r, bin.azimuth / 10.0, bin.elevation / 10.0, &x, &y);
            // A gap of more than two bins (the satellite set and rose again) starts a new line.
            if (!open || b > previous + 2) {
                // The running line has to be closed before another starts. After bin 10, bin 12
                // still joins the line, while bin 13 begins a new one.
                if (open) std::fputs("\"/>", out);
                std::fprintf(out,
                             "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" "
                             "stroke-dasharray=\"%s\" points=\"",
                             style_colour(style), style_dash(style));
                open = true;
                std::fprintf(out, "%.1f,%.1f", x, y);
            } else {
                std::fprintf(out, " %.1f,%.1f", x, y);
            }
            previous = b;
        }
        // x and y still hold the last placed bin, which is where the marker and name go. A
        // satellite with no placed bin leaves an empty group.
        if (open) {
            std::fputs("\"/>", out);
            draw_marker(out, style, x, y);
            std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"end-label\">", x + 5, y - 4);
            put_satellite_name(out, sat);
            std::fputs("</text>", out);
        }
        std::fputs("</g>\n", out);
    }
    svg_close(out);
}

void write_cno_map(FILE* out, const ReportContext& c, const uint32_t* order, uint32_t n) {
    const double left = 64, top = 10, row = 14, right = 110;
    const double width = kPlotWidth - left - right;
    // Reserves at least one row even without satellites. The 60 units below the rows hold the
    // ticks, the axis label and the scale, whose boxes end 50 units below the last row.
    const double height = top + row * (n > 0 ? n : 1) + 60;
    svg_open(out, "cno", kPlotWidth, height, "C/N0 per satellite over time, darker is stronger");
    // At least 1, so that the cell width never divides by zero when no bin is in use.
    const uint32_t used = c.axis.used > 0 ? c.axis.used : 1;
    const double cell = width / used;
    for (uint32_t i = 0; i < n; ++i) {
        const SkySatellite& sat = c.sky[order[i]];
        const double y = top + i * row;
        uint64_t count = 0;
        double sum = 0;
        put_satellite_marks(out, sat);
        std::fprintf(out, "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\">", left - 6, y + row - 3);
        put_satellite_name(out, sat);
        std::fputs("</text>", out);
        for (uint32_t b = 0; b < c.axis.used; ++b) {
            const SkyBin& bin = sat.bins[b];
            // Bins without a reading stay blank, and the division below is never by zero.
            if (bin.cno_count == 0) continue;
            const double cno = bin.cno_sum / bin.cno_count;
            // The row's mean weighs readings, not bins: ten readings at 40 and one at 29 give 429
            // / 11 = 39.0, not 34.5.
            count += bin.cno_count;
            sum += bin.cno_sum;
            // Maps 20 to 50 dB-Hz onto 0 to 1 and clamps the rest. 35 dB-Hz gives 0.5 and so grey
            // 130; the extremes are 235 and 25.
            double shade = (cno - kCnoLow) / (kCnoHigh - kCnoLow);
            shade = shade < 0 ? 0 : shade > 1 ? 1 : shade;
            const int grey = static_cast<int>(235 - shade * 210);
            std::fprintf(out,
                         "<rect x=\"%.2f\" y=\"%.1f\" width=\"%.2f\" height=\"%.1f\" "
                         "fill=\"rgb(%d,%d,%d)\"><title>%.1f dB-Hz</title></rect>",
                         left + b * cell, y + 1, cell + 0.05, row - 2, grey, grey,
                         grey + 10 > 255 ? 255 : grey + 10, cno);
        }
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\">mean %.1f</text></g>\n", left + width + 8, y + row - 3,
                     count > 0 ? sum / count : 0.0);
    }
    // Uses the same minimum of one row as the height above; the two must change together or the
    // axis leaves the drawing.
    const double axis_y = top + row * (n > 0 ? n : 1) + 4;
    PlotFrame f{left, top, width, axis_y - top - 4, 0, 1, 0, 1};
    // Spans of more than three hours are labelled in hours: 400 bins of 30 s make 12000 s, over
    // the 10800 s limit, and the axis ends at 3.33.
    const bool hours = c.axis.used * c.axis.width > 3 * 3600.0;
    f.x1 = used * c.axis.width / (hours ? 3600.0 : 60.0);
    const double step = tick_step(f.x1, 8);
    // The small tolerance keeps the last tick when repeated addition overshoots the end by a
    // rounding error.
    for (double x = 0; x <= f.x1 + step * 1e-6; x += step) {
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%g</text>",
                     plot_x(f, x), axis_y + 12, x);
    }
    std::fprintf(
        out,
        "<text x=\"%.1f\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\">%s since the first time</text>\n",
        left + width / 2, axis_y + 28, hours ? "hours" : "minutes");
    // The scale: light 20 dB-Hz to dark 50 dB-Hz.
    for (int s = 0; s <= 6; ++s) {
        // Must use the same 235 and 210 as the cells, or the scale no longer matches the map. The
        // seven boxes are 5 dB-Hz apart; the fourth is grey 130, as a cell of 35 dB-Hz is.
        const int grey = static_cast<int>(235 - s / 6.0 * 210);
        std::fprintf(out,
                     "<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"10\" fill=\"rgb(%d,%d,%d)\" "
                     "stroke=\"#888\" stroke-width=\"0.5\"/>",
                     left + s * 16.0, axis_y + 36, grey, grey, grey + 10 > 255 ? 255 : grey + 10);
    }
    std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\">%.0f to %.0f dB-Hz, darker is stronger</text>\n",
                 left + 7 * 16.0 + 4, axis_y + 45, kCnoLow, kCnoHigh);
    svg_close(out);
}

}  // namespace

void write_sky_section(FILE* out, const ReportContext& c) {
    uint32_t order[kSkySatellites];
    // The plot, the table and the map below all depend on this order and count.
    const uint32_t n = sorted_slots(c, order);
    std::fprintf(
        out,
        "<section id=\"sky\"><h2>The sky</h2>\n<p class=\"meaning\">Which satellites the receiver "
        "tracked, where they stood and how strong they came in: tracks cut off low in one direction "
        "point at an obstruction, and C/N0 below about 30 dB-Hz gives noisy measurements.</p>\n"
        "<p class=\"note\">From %llu MID 4 tracker messages and %llu MID 67 SID 16 satellite messages: "
        "%u satellites, named G (GPS), S (SBAS), R (GLONASS), E (Galileo) or C (BeiDou) and their number",
        static_cast<unsigned long long>(c.tracker_messages),
        static_cast<unsigned long long>(c.satellite_messages), n);
    // The sentence written above has no full stop yet, so this remark can be added inside it; the
    // next write ends it.
    if (c.sky_unplotted > 0) {
        std::fprintf(out, " (%llu reports of satellites beyond the first %u are not plotted)",
                     static_cast<unsigned long long>(c.sky_unplotted), kSkySatellites);
    }
    std::fputs(". Each track ends in its marker and number.</p>\n<div class=\"two\"><div>\n", out);
    write_skyplot(out, c, order, n);
    std::fputs(
        "</div><div>\n<table id=\"satellites\"><tr><th>Satellite</th><th class=\"n\">Reports (MID 4 and "
        "67)</th>"
        "<th class=\"n\">Best C/N0</th></tr>\n",
        out);
    for (uint32_t i = 0; i < n; ++i) {
        const SkySatellite& s = c.sky[order[i]];
        std::fputs("<tr><td>", out);
        put_satellite_name(out, s);
        std::fprintf(out, "</td><td class=\"n\">%llu</td><td class=\"n\">%.1f</td></tr>\n",
                     static_cast<unsigned long long>(s.reports), s.best_cno);
    }
    std::fputs("</table></div></div>\n<h3>C/N0 over time</h3>\n", out);
    write_cno_map(out, c, order, n);
    std::fputs("</section>\n", out);
}

}  // namespace skytrawl
