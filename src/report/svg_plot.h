// Inline SVG plots for the report page: axes with round ticks, lines told apart by
// dash pattern and marker as well as colour, and a label at each line's end.
#pragma once
#include <cstdint>
#include <cstdio>

#include "report/time_bins.h"

namespace skytrawl {

// Room of every plot, in the SVG's own units.
inline constexpr double kPlotWidth = 720;
inline constexpr double kPlotHeight = 240;

// The drawing area inside the axes and the value range it shows.
struct PlotFrame {
    double left, top, width, height;  // SVG units
    double x0, x1, y0, y1;            // values at the edges
};

double plot_x(const PlotFrame& f, double x);
double plot_y(const PlotFrame& f, double y);

// Round tick spacing for `span` with about `ticks` ticks.
double tick_step(double span, uint32_t ticks);
// Widens [*low, *high] to round ends (and to a span when they are equal).
void round_range(double* low, double* high);

// "<svg ...>" with a title and description for readers of the text alone.
void svg_open(FILE* out, const char* id, double width, double height, const char* title);
void svg_close(FILE* out);
// Axes, grid lines and tick labels of `f`; the x axis in minutes or hours of the time axis.
void draw_time_axes(FILE* out, const PlotFrame& f, const TimeAxis& axis, const char* y_label);

// One line over the time bins: `values` (NaN where a bin is empty), optionally a band
// from `low` to `high`.
struct TimeSeries {
    const char* label;
    const double* values;  // kTimeBins entries
    const double* low;     // nullptr: no band
    const double* high;
    uint32_t style;  // 0 to 5: colour, dash and marker
};

// A whole plot of one or more series over the run's time span.
// With `from_zero` the value axis starts at 0 (counts).
void write_time_plot(FILE* out, const char* id, const char* title, const char* y_label, const TimeAxis& axis,
                     const TimeSeries* series, uint32_t count, bool from_zero = false);

// Minutes (or hours) of a time bin's centre from the axis start, as the x axis shows it.
double bin_centre_minutes(const TimeAxis& axis, uint32_t bin);
// The marker of style `style` at (x, y), as a small SVG shape.
void draw_marker(FILE* out, uint32_t style, double x, double y);
// A line across an empty plot saying so.
void draw_nothing_to_plot(FILE* out, const PlotFrame& f);
const char* style_colour(uint32_t style);
const char* style_dash(uint32_t style);

}  // namespace skytrawl
