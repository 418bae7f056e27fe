// The fix section: track, height, fix kinds over time and the spread.
#include <cmath>

#include "report/page_parts.h"
#include "report/svg_plot.h"

namespace skytrawl {

namespace {

// Indexed by fix class like kClassFills, FixBin::kinds and by_class, so all of them must keep the
// same order.
constexpr const char* kClassNames[kFixClasses] = {"no fix", "2D", "3D", "dead reckoning"};
// Fills that stay apart in grey: empty, hatched, solid, dotted.
constexpr const char* kClassFills[kFixClasses] = {"#ffffff", "url(#hatch)", "#20314f", "url(#dots)"};

// About the width of one character of an 11 px label, for placing it.
constexpr double kLabelCharWidth = 6.2;

void write_track(FILE* out, const ReportContext& c, const FixTrack& t) {
    const TimeAxis& axis = c.axis;
    // Metres from the median position, which the bins' sums (from the first fix) are moved to.
    const LocalPosition centre = spread_median(t.spread);
    auto east_of = [&](const FixBin& bin) { return bin.east_sum / bin.positions - centre.east; };
    auto north_of = [&](const FixBin& bin) { return bin.north_sum / bin.positions - centre.north; };
    double east_low = 0, east_high = 0, north_low = 0, north_high = 0;
    for (uint32_t b = 0; b < axis.used; ++b) {
        const FixBin& bin = t.bins[b];
        if (bin.positions == 0) continue;
        const double e = east_of(bin), n = north_of(bin);
        east_low = std::fmin(east_low, e), east_high = std::fmax(east_high, e);
        north_low = std::fmin(north_low, n), north_high = std::fmax(north_high, n);
    }
    const double radius = spread_radius95(t.spread);
    const double me = 0, mn = 0;  // the circle's centre: the median
    east_low = std::fmin(east_low, me - radius), east_high = std::fmax(east_high, me + radius);
    north_low = std::fmin(north_low, mn - radius), north_high = std::fmax(north_high, mn + radius);
    // Equal metres on both axes: the larger span decides.
    double half = std::fmax(east_high - east_low, north_high - north_low) / 2 * 1.08;
    if (half < 0.5) half = 0.5;
    const double step = tick_step(2 * half, 5);
    half = std::ceil(half / step) * step;
    const double ce = (east_low + east_high) / 2, cn = (north_low + north_high) / 2;
    const double size = 420;
    PlotFrame f{64, 12, size - 64 - 16, size - 12 - 44, ce - half, ce + half, cn - half, cn + half};
    svg_open(out, "track", size, size, "Track: east and north metres from the median position");
    std::fputs("<g class=\"axes\">", out);
    std::fprintf(out, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" class=\"frame\"/>\n",
                 f.left, f.top, f.width, f.height);
    for (double v = std::ceil(f.x0 / step - 1e-9) * step; v <= f.x1 + 1e-9 * step; v += step) {
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/>",
                     plot_x(f, v), f.top, plot_x(f, v), f.top + f.height);
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"middle\">%g</text>\n",
                     plot_x(f, v), f.top + f.height + 14, std::fabs(v) < step * 1e-6 ? 0.0 : v);
    }
    for (double v = std::ceil(f.y0 / step - 1e-9) * step; v <= f.y1 + 1e-9 * step; v += step) {
        std::fprintf(out, "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" class=\"grid\"/>", f.left,
                     plot_y(f, v), f.left + f.width, plot_y(f, v));
        std::fprintf(out, "<text x=\"%.1f\" y=\"%.1f\" class=\"tick\" text-anchor=\"end\">%g</text>\n",
                     f.left - 4, plot_y(f, v) + 4, std::fabs(v) < step * 1e-6 ? 0.0 : v);
    }
    std::fprintf(
        out,
        "<text x=\"%.1f\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\">east, m</text>"
        "<text x=\"12\" y=\"%.1f\" class=\"label\" text-anchor=\"middle\" transform=\"rotate(-90 12 %.1f)\">"
        "north, m</text></g>\n",
        f.left + f.width / 2, f.top + f.height + 30, f.top + f.height / 2, f.top + f.height / 2);
    if (radius > 0) {
        const double r = radius / (2 * half) * f.width;
        char label[48];
        const int length = std::snprintf(label, sizeof label, "95 %%: %s%.2f m",
                                         spread_radius_under_cell(t.spread) ? "under " : "", radius);
        // Ends at the circle's upper right, unless that puts its start off the plot's left
        // edge (a small circle near it): then it starts there.
        const double end_x = plot_x(f, me) + r * 0.72 - 3;
        const bool fits_before = end_x - length * kLabelCharWidth >= 0;
        std::fprintf(out,
                     "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#b34700\" "
                     "stroke-dasharray=\"6 3\"/>"
                     "<text x=\"%.1f\" y=\"%.1f\" class=\"end-label\" text-anchor=\"%s\">%s</text>\n",
                     plot_x(f, me), plot_y(f, mn), r, fits_before ? end_x : end_x + 6,
                     plot_y(f, mn) - r * 0.72 - 3, fits_before ? "end" : "start", label);
    }
    std::fputs("<polyline class=\"line\" fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"1.4\" points=\"",
               out);
    uint32_t points = 0, first = kTimeBins, last = 0;
    for (uint32_t b = 0; b < axis.used; ++b) {
        const FixBin& bin = t.bins[b];
        if (bin.positions == 0) continue;
        std::fprintf(out, "%s%.1f,%.1f", points++ == 0 ? "" : " ", plot_x(f, east_of(bin)),
                     plot_y(f, north_of(bin)));
        if (first == kTimeBins) first = b;
        last = b;
    }
    std::fprintf(out, "\" data-points=\"%u\"/>\n", points);
    if (points > 0) {
        const FixBin& a = t.bins[first];
        const FixBin& z = t.bins[last];
        draw_marker(out, 2, plot_x(f, east_of(a)), plot_y(f, north_of(a)));
        draw_marker(out, 1, plot_x(f, east_of(z)), plot_y(f, north_of(z)));
        std::fprintf(out, "<path d=\"M%.1f %.1fh10m-5 -5v10\" stroke=\"#000\" stroke-width=\"1.5\"/>\n",
                     plot_x(f, me) - 5, plot_y(f, mn));
    }
    std::fprintf(out,
                 "<g class=\"legend\"><path d=\"M%.1f %.1fl3.5 6h-7z\" fill=\"#2a7a2a\"/><text x=\"%.1f\" "
                 "y=\"%.1f\">start</text>"
                 "<rect x=\"%.1f\" y=\"%.1f\" width=\"6\" height=\"6\" fill=\"#b34700\"/><text x=\"%.1f\" "
                 "y=\"%.1f\">end</text>"
                 "<path d=\"M%.1f %.1fh10m-5 -5v10\" stroke=\"#000\" stroke-width=\"1.5\"/><text x=\"%.1f\" "
                 "y=\"%.1f\">median</text></g>\n",
                 f.left + 10, f.top + 6, f.left + 18, f.top + 12, f.left + 56, f.top + 6, f.left + 66,
                 f.top + 12, f.left + 100, f.top + 9, f.left + 114, f.top + 12);
    svg_close(out);
}

// Draws one stacked bar per time bin, scaled to that bin's own number of solutions, so a bin with
// few solutions stands as high as a full one.
void write_fix_kinds(FILE* out, const ReportContext& c, const FixTrack& t) {
    const TimeAxis& axis = c.axis;
    PlotFrame f{64, 12, kPlotWidth - 64 - 130, kPlotHeight - 12 - 44, 0, 1, 0, 100};
    // The axis ends in hours when the log covers more than three hours, otherwise in minutes:
    // 14400 s gives 4, 7200 s gives 120.
    f.x1 = axis.used * axis.width / (axis.used * axis.width > 3 * 3600.0 ? 3600.0 : 60.0);
    // An axis without used bins would have no extent; 1 keeps the range from being empty.
    if (f.x1 <= 0) f.x1 = 1;
    svg_open(out, "fix-kinds", kPlotWidth, kPlotHeight,
             "Fix kinds over time, share of solutions in each bin");
    // kClassFills refers to these patterns by id, so the ids hatch and dots must match its
    // url(#...) entries.
    std::fputs(
        "<defs><pattern id=\"hatch\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
        "patternTransform=\"rotate(45)\"><rect width=\"6\" height=\"6\" fill=\"#fff\"/>"
        "<line x1=\"0\" y1=\"0\" x2=\"0\" y2=\"6\" stroke=\"#b34700\" stroke-width=\"3\"/></pattern>"
        "<pattern id=\"dots\" width=\"5\" height=\"5\" patternUnits=\"userSpaceOnUse\"><rect width=\"5\" "
        "height=\"5\" fill=\"#fff\"/><circle cx=\"2.5\" cy=\"2.5\" r=\"1.3\" "
        "fill=\"#7a2a7a\"/></pattern></defs>\n",
        out);
    draw_time_axes(out, f, axis, "% of solutions");
    if (t.messages == 0) draw_nothing_to_plot(out, f);
    // The bars divide the frame width evenly among the used bins; the 1 avoids a division by zero
    // on an empty axis.
    const double bar = f.width / (axis.used > 0 ? axis.used : 1);
    for (uint32_t b = 0; b < axis.used; ++b) {
        const FixBin& bin = t.bins[b];
        uint32_t total = 0;
        for (uint32_t k = 0; k < kFixClasses; ++k) total += bin.kinds[k];
        // A bin without solutions stays blank instead of dividing by zero, which sets it apart
        // from a bin full of "no fix".
        if (total == 0) continue;
        double y = f.top + f.height;
        // Stacks from the last class at the bottom up to "no fix" on top. The test comes before
        // the decrement, so the unsigned counter still reaches 0 and the loop then ends.
        for (uint32_t k = kFixClasses; k-- > 0;) {
            if (bin.kinds[k] == 0) continue;
            // The floating-point height comes first, so the share is not an integer division.
            // Three 3D solutions and one without a fix give 75 % below and 25 % above.
            const double h = f.height * bin.kinds[k] / total;
            // SVG counts y downwards, so moving up by the bar's height gives the top edge that the
            // rectangle needs.
            y -= h;
            std::fprintf(
                out,
                "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.2f\" height=\"%.1f\" fill=\"%s\" stroke=\"#555\" "
                "stroke-width=\"0.3\"/>\n",
                f.left + b * bar, y, bar, h, kClassFills[k]);
        }
    }
    // The rows run from class 0 downwards, the same order as the bars from top to bottom.
    for (uint32_t k = 0; k < kFixClasses; ++k) {
        const double y = f.top + 8 + k * 20;
        std::fprintf(out,
                     "<rect x=\"%.1f\" y=\"%.1f\" width=\"14\" height=\"12\" fill=\"%s\" stroke=\"#555\"/>"
                     "<text x=\"%.1f\" y=\"%.1f\">%s</text>\n",
                     f.left + f.width + 12, y, kClassFills[k], f.left + f.width + 32, y + 10, kClassNames[k]);
    }
    svg_close(out);
}

}  // namespace

void write_fix_section(FILE* out, const ReportContext& c) {
    const FixTrack& t = chosen_track(c);
    std::fprintf(
        out,
        "<section id=\"fix\"><h2>The fix</h2>\n<p class=\"meaning\">Where the receiver put itself "
        "and how steady that was: a receiver that stood still should show a small cloud; its size is "
        "the accuracy you can expect from the receiver's own positions.</p>\n"
        "<p class=\"note\">From %s: %llu solutions, %llu with a position.</p>\n",
        chosen_track_name(c), static_cast<unsigned long long>(t.messages),
        static_cast<unsigned long long>(t.fixes));
    if (t.fixes == 0) { std::fputs("<p>No fix in the log: nothing to plot.</p>\n", out); }
    const PositionSpread& s = t.spread;
    std::fputs("<div class=\"two\"><div>\n", out);
    write_track(out, c, t);
    std::fputs(
        "</div><div>\n<table id=\"spread\"><tr><th></th><th class=\"n\">Mean, m</th>"
        "<th class=\"n\">Standard deviation, m</th></tr>\n",
        out);
    const char* axes[3] = {"east", "north", "up"};
    const LocalPosition centre = spread_median(s);
    const double from_median[3] = {s.mean[0] - centre.east, s.mean[1] - centre.north, s.mean[2] - centre.up};
    for (uint32_t i = 0; i < 3; ++i) {
        std::fprintf(out, "<tr><td>%s</td><td class=\"n\">%.3f</td><td class=\"n\">%.3f</td></tr>\n", axes[i],
                     from_median[i], spread_std(s, i));
    }
    const double radius = spread_radius95(s);
    std::fprintf(out,
                 "</table>\n<dl class=\"facts\"><dt>95 %% horizontal radius</dt><dd id=\"radius95\">%s%.3f "
                 "m</dd>\n<dt>its resolution</dt><dd>%.3f m (the histogram cell)</dd>\n",
                 spread_radius_under_cell(s) ? "under " : "", radius,
                 s.has_origin ? s.cell : kSpreadInitialCell);
    if (s.has_origin) {
        const GeodeticPosition median = spread_median_position(s);
        std::fprintf(out, "<dt>median position</dt><dd id=\"median\">%.7f&#176;, %.7f&#176;, %.2f m</dd>\n",
                     median.latitude, median.longitude, median.height);
        std::fprintf(out,
                     "<dt>first fix</dt><dd>%.7f&#176;, %.7f&#176;, %.2f m (%.1f m from the median)</dd>\n",
                     s.origin_lat, s.origin_lon, s.origin_height, std::hypot(centre.east, centre.north));
    }
    std::fputs("<dt>by kind</dt><dd>", out);
    for (uint32_t k = 0; k < kFixClasses; ++k) {
        std::fprintf(out, "%s%s %llu", k == 0 ? "" : ", ", kClassNames[k],
                     static_cast<unsigned long long>(t.by_class[k]));
    }
    std::fprintf(
        out,
        "</dd></dl>\n<p class=\"note\">Positions are metres from the median position: the median of "
        "each axis, estimated as the fixes arrive in constant memory (five markers, the P&#178; "
        "method), so that a few far fixes (a cold start) do not move it. Mean and standard deviation "
        "are exact over every fix. The 95 %% radius about the median comes from a %u by %u histogram "
        "whose cells start %.3f m wide and double when a fix falls outside.</p>\n</div></div>\n",
        kSpreadGrid, kSpreadGrid, kSpreadInitialCell);

    double height[kTimeBins], low[kTimeBins], high[kTimeBins];
    for (uint32_t b = 0; b < kTimeBins; ++b) {
        const BinStats& h = t.bins[b].height;
        height[b] = h.count ? bin_mean(h) : NAN;
        low[b] = h.count ? h.min : NAN;
        high[b] = h.count ? h.max : NAN;
    }
    std::fputs("<h3>Height over time</h3>\n", out);
    const TimeSeries series{"height", height, low, high, 0};
    write_time_plot(out, "height", "Height over the ellipsoid, m", "m over the ellipsoid", c.axis, &series,
                    1);
    std::fputs("<h3>Fix kinds over time</h3>\n", out);
    write_fix_kinds(out, c, t);
    std::fputs("</section>\n", out);
}

}  // namespace skytrawl
