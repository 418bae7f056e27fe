/*
 * Writes plots over time as SVG text, straight to the output and without building a tree.
 * write_time_plot drives the work: it finds the value range of the series, rounds it, lays out a
 * PlotFrame, then draws axes, bands, lines and end labels in that order, so later shapes lie on
 * top. Axes and data go through the same plot_x and plot_y, which keeps them aligned. The choice
 * between minutes and hours is made from the TimeAxis alone, so positions, ticks and caption
 * agree. NaN marks an empty bin.
 */
#include "report/svg_plot.h"

#include <cmath>

namespace skytrawl {

namespace {

// Colours, dashes and the marker shapes share one index, so both tables must have kStyles entries
// and draw_marker must tell as many styles apart.
constexpr const char* kColours[] = {"#1f4e9c", "#b34700", "#2a7a2a", "#7a2a7a", "#5c5c5c", "#8a6d00"};
constexpr const char* kDashes[] = {"", "6 3", "2 2", "8 3 2 3", "1 3", "10 2"};
constexpr uint32_t kStyles = 6;

// Hours on the x axis once the span passes three hours.
bool in_hours(const TimeAxis& axis) {
    // The span is counted in whole used bins. 90 bins of 128 s make 11520 s and switch to hours;
    // exactly 10800 s still shows minutes.
    return axis.used * axis.width > 3 * 3600.0;
}

// The decimals follow from the tick step and not from the value, so all labels of an axis have the
// same number: none for a step of 20, one for 0.5, two for 0.25.
void print_number(FILE* out, double value, double step) {
    // Adding up steps can leave a tiny remainder where zero is meant, which could print as "-0".
    if (std::fabs(value) < step * 1e-6) value = 0;
    int decimals = 0;
    while (decimals < 6 &&
           std::fabs(step * std::pow(10.0, decimals) - std::round(step * std::pow(10.0, decimals))) > 1e-6)
        ++decimals;
    std::fprintf(out, "%.*f", decimals, value);
}

}  // namespace

// A range without extent would divide by zero, so its values go to the middle. Values outside the
// range are not clamped and land outside the frame.
double plot_x(const PlotFrame& f, double x) {
    return f.left + (f.x1 == f.x0 ? 0.5 : (x - f.x0) / (f.x1 - f.x0)) * f.width;
}

// SVG's y grows downwards, so the height is subtracted from the bottom edge: y0 lies at the bottom
// and y1 at the top.
double plot_y(const PlotFrame& f, double y) {
    return f.top + f.height - (f.y1 == f.y0 ? 0.5 : (y - f.y0) / (f.y1 - f.y0)) * f.height;
}

double tick_step(double span, uint32_t ticks) {
    // The negated comparison catches NaN as well as zero and negative spans. The step must stay
    // positive, or the tick loops would not advance.
    if (!(span > 0) || !std::isfinite(span)) return 1;
    const double raw = span / ticks;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / magnitude;
    const double nice = scaled < 1.5 ? 1 : scaled < 3 ? 2 : scaled < 7 ? 5 : 10;
    return nice * magnitude;
}

void round_range(double* low, double* high) {
    // Infinite ends mean that no finite value was found; 0 to 1 still gives drawable axes.
    if (!std::isfinite(*low) || !std::isfinite(*high)) {
        *low = 0;
        *high = 1;
        return;
    }
    // A flat series needs some height. A constant 45 is padded by 1% to 44.55 and 45.45, then
    // rounded to 44.4 and 45.6; near zero 1% would be next to nothing, so the pad is 1.
    if (*high - *low < 1e-9) {
        const double pad = std::fabs(*low) > 1 ? std::fabs(*low) * 0.01 : 1;
        *low -= pad;
        *high += pad;
    }
    // Both ends move outwards to multiples of the step: 3.2 to 17.9 has step 2 and becomes 2 to
    // 18.
    const double step = tick_step(*high - *low, 5);
    *low = std::floor(*low / step) * step;
    *high = std::ceil(*high / step) * step;
}

// The id also names the title element that aria-labelledby refers to, so it must be unique in the
// page. The title is written as it stands and must already be valid markup text.
void svg_open(FILE* out, const char* id, double width, double height, const char* title) {
    std::fprintf(out,
                 "<svg id=\"%s\" class=\"plot\" viewBox=\"0 0 %.0f %.0f\" role=\"img\" "
                 "aria-labelledby=\"%s-title\" xmlns=\"http://www.w3.org/2000/svg\">\n"
                 "<title id=\"%s-title\">%s</title>\n",
                 id, width, height, id, id, title);
}

void svg_close(FILE* out) {
    std::fputs("</svg>\n", out);
}

// The result is in hours on a long axis, despite the name: bin 89 of 90 at 128 s has its centre at
// 11456 s, shown as 3.18.
double bin_centre_minutes(const TimeAxis& axis, uint32_t bin) {
    const double seconds = (bin + 0.5) * axis.width;
    return in_hours(axis) ? seconds / 3600.0 : seconds / 60.0;
}

// The x range of `f` must already be in the unit that in_hours picks for `axis`, because the tick
// labels are printed from it unchanged.
void draw_time_axes(FILE* out, const PlotFrame& f, const TimeAxis& axis, const char* y_label) {
    std::fprintf(
        out,
        "<g class=\"axes\">\n<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"frame\"/>\n",
        f.left, f.top, f.width, f.height);
    const double ystep = tick_step(f.y1 - f.y0, 5);
    // The small tolerances keep the ticks at both ends, which rounding errors in the division or
    // in the repeated addition could otherwise drop.
    for (double y = std::ceil(f.y0 / ystep - 1e-9) * ystep; y <= f.y1 + ystep * 1e-6; y += ystep) {
        const double py = plot_y(f, y);
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/>", f.left,
                     py, f.left + f.width, py);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"end\">", f.left - 4,
                     py + 4);
        print_number(out, y, ystep);
        std::fputs("</text>\n", out);
    }
    const double xstep = tick_step(f.x1 - f.x0, 8);
    for (double x = std::ceil(f.x0 / xstep - 1e-9) * xstep; x <= f.x1 + xstep * 1e-6; x += xstep) {
        const double px = plot_x(f, x);
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/>", px, f.top,
                     px, f.top + f.height);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">", px,
                     f.top + f.height + 14);
        print_number(out, x, xstep);
        std::fputs("</text>\n", out);
    }
    std::fprintf(
        out,
        "<text x=\"%.1f\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\">%s since the first time</text>\n",
        f.left + f.width / 2, f.top + f.height + 30, in_hours(axis) ? "hours" : "minutes");
    std::fprintf(out,
                 "<text x=\"12\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\" transform=\"rotate(-90 12 "
                 "%.1f)\">%s</text>\n",
                 f.top + f.height / 2, f.top + f.height / 2, y_label);
    std::fputs("</g>\n", out);
}

void draw_nothing_to_plot(FILE* out, const PlotFrame& f) {
    std::fprintf(
        out,
        "<text x=\"%.1f\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\">nothing to plot: the log "
        "holds no such value with a usable time</text>\n",
        f.left + f.width / 2, f.top + f.height / 2);
}

const char* style_colour(uint32_t style) {
    return kColours[style % kStyles];
}

const char* style_dash(uint32_t style) {
    return kDashes[style % kStyles];
}

void draw_marker(FILE* out, uint32_t style, double x, double y) {
    const char* colour = style_colour(style);
    switch (style % kStyles) {
    case 0: std::fprintf(out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"%s\"/>", x, y, colour); break;
    case 1:
        std::fprintf(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"6\" height=\"6\" fill=\"%s\"/>", x - 3, y - 3,
                     colour);
        break;
    case 2: std::fprintf(out, "<path d=\"M%.1f %.1fl3.5 6h-7z\" fill=\"%s\"/>", x, y - 4, colour); break;
    case 3: std::fprintf(out, "<path d=\"M%.1f %.1fl4 4-4 4-4-4z\" fill=\"%s\"/>", x, y - 4, colour); break;
    case 4:
        std::fprintf(
            out, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3\" fill=\"#fff\" stroke=\"%s\" stroke-width=\"1.5\"/>",
            x, y, colour);
        break;
    default:
        std::fprintf(out, "<path d=\"M%.1f %.1fl6 6m0-6l-6 6\" stroke=\"%s\" stroke-width=\"1.5\"/>", x - 3,
                     y - 3, colour);
        break;
    }
}

void write_time_plot(FILE* out, const char* id, const char* title, const char* y_label, const TimeAxis& axis,
                     const TimeSeries* series, uint32_t count, bool from_zero) {
    double low = INFINITY, high = -INFINITY;
    for (uint32_t s = 0; s < count; ++s) {
        for (uint32_t b = 0; b < axis.used; ++b) {
            // A band's edges count in place of the means where they are given, so that the band
            // fits inside the frame too.
            const double* los = series[s].low != nullptr ? series[s].low : series[s].values;
            const double* his = series[s].high != nullptr ? series[s].high : series[s].values;
            if (std::isfinite(los[b]) && los[b] < low) low = los[b];
            if (std::isfinite(his[b]) && his[b] > high) high = his[b];
        }
    }
    // `high` is still -INFINITY when no series had a finite value. This has to be noted before
    // round_range replaces the infinities.
    const bool empty = !std::isfinite(high);
    if (from_zero && !empty) low = 0;
    round_range(&low, &high);
    // The margins hold the value labels on the left, the series' end labels on the right, and the
    // time labels with their caption below.
    PlotFrame f{64, 12, kPlotWidth - 64 - 90, kPlotHeight - 12 - 44, 0, 0, low, high};
    // The right edge is the end of the last used bin, so the last point, at its bin's centre, lies
    // half a bin inside.
    f.x1 = in_hours(axis) ? axis.used * axis.width / 3600.0 : axis.used * axis.width / 60.0;
    if (f.x1 <= 0) f.x1 = 1;
    svg_open(out, id, kPlotWidth, kPlotHeight, title);
    draw_time_axes(out, f, axis, y_label);
    if (empty) draw_nothing_to_plot(out, f);
    for (uint32_t s = 0; s < count; ++s) {
        const TimeSeries& line = series[s];
        std::fprintf(out, "<g class=\"series\" data-label=\"%s\">\n", line.label);
        if (line.low != nullptr && line.high != nullptr) {
            std::fputs("<path class=\"band\" d=\"", out);
            // The band's lower edge left to right, then its upper edge back, per run of bins.
            uint32_t b = 0;
            // Each run of filled bins becomes a closed shape of its own, so gaps stay unshaded:
            // values in bins 0 to 2 and 5 to 6 give two shapes.
            while (b < axis.used) {
                while (b < axis.used && !std::isfinite(line.values[b])) ++b;
                const uint32_t first = b;
                while (b < axis.used && std::isfinite(line.values[b])) ++b;
                if (first == b) break;
                for (uint32_t i = first; i < b; ++i)
                    std::fprintf(out, "%c%.1f %.1f", i == first ? 'M' : 'L',
                                 plot_x(f, bin_centre_minutes(axis, i)), plot_y(f, line.low[i]));
                // Testing before the decrement walks from b - 1 down to `first` and ends correctly
                // even when `first` is 0, where an unsigned i >= first would never fail.
                for (uint32_t i = b; i-- > first;)
                    std::fprintf(out, "L%.1f %.1f", plot_x(f, bin_centre_minutes(axis, i)),
                                 plot_y(f, line.high[i]));
                std::fputc('Z', out);
            }
            std::fprintf(out, "\" fill=\"%s\" fill-opacity=\"0.18\"/>\n", style_colour(line.style));
        }
        std::fprintf(out,
                     "<polyline class=\"line\" fill=\"none\" stroke=\"%s\" stroke-width=\"1.6\" "
                     "stroke-dasharray=\"%s\" points=\"",
                     style_colour(line.style), style_dash(line.style));
        // kTimeBins is no valid bin index, so it stands for "no point drawn" and suppresses marker
        // and label.
        uint32_t last = kTimeBins;
        uint32_t points = 0;
        for (uint32_t b = 0; b < axis.used; ++b) {
            // Unlike the band, the line bridges gaps: an empty bin adds no point and its
            // neighbours are joined directly.
            if (!std::isfinite(line.values[b])) continue;
            std::fprintf(out, "%s%.1f,%.1f", points == 0 ? "" : " ", plot_x(f, bin_centre_minutes(axis, b)),
                         plot_y(f, line.values[b]));
            ++points;
            last = b;
        }
        std::fputs("\"/>\n", out);
        if (last != kTimeBins) {
            const double x = plot_x(f, bin_centre_minutes(axis, last)), y = plot_y(f, line.values[last]);
            draw_marker(out, line.style, x, y);
            // Each further series has its label 12 units lower, so lines that end at the same
            // height do not print over each other.
            std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"end-label\">%s</text>\n", x + 6,
                         y + 4 + 12.0 * s, line.label);
        }
        std::fputs("</g>\n", out);
    }
    svg_close(out);
}

}  // namespace skytrawl
