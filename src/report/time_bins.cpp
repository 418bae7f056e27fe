/*
 * Gathers values into a fixed number of bins while the time axis grows. For each time, the caller
 * asks doublings_needed, then per doubling calls double_width and merges the bins of every series
 * on that axis, and only then takes bin_index and adds the value. Skipping the merge would leave
 * old values under the wrong times.
 */
#include "report/time_bins.h"

namespace skytrawl {

void bin_add(BinStats* bin, double value) {
    const float v = static_cast<float>(value);
    if (bin->count == 0 || v < bin->min) bin->min = v;
    if (bin->count == 0 || v > bin->max) bin->max = v;
    bin->sum += value;
    ++bin->count;
}

double bin_mean(const BinStats& bin) {
    return bin.count == 0 ? 0.0 : bin.sum / bin.count;
}

void merge_stats(BinStats* into, const BinStats& other) {
    if (other.count == 0) return;
    if (into->count == 0) {
        *into = other;
        return;
    }
    if (other.min < into->min) into->min = other.min;
    if (other.max > into->max) into->max = other.max;
    into->sum += other.sum;
    into->count += other.count;
}

uint32_t doublings_needed(const TimeAxis& axis, double time) {
    if (axis.begun == 0) return 0;
    uint32_t doublings = 0;
    double span = axis.width * kTimeBins;
    // A time 300 s after the start needs two doublings from 1 s bins: 120, 240, 480.
    while (time - axis.start >= span) {
        span *= 2;
        ++doublings;
    }
    return doublings;
}

void double_width(TimeAxis* axis) {
    axis->width *= 2;
    // Rounded up so that an unpaired last bin still counts: 5 used bins become 3.
    axis->used = (axis->used + 1) / 2;
}

uint32_t bin_index(TimeAxis* axis, double time) {
    if (axis->begun == 0) {
        axis->begun = 1;
        axis->start = time;
        axis->width = 1.0;
    }
    double offset = (time - axis->start) / axis->width;
    // A negative offset must not be converted to unsigned, so earlier times go to bin 0.
    uint32_t index = offset < 0 ? 0 : static_cast<uint32_t>(offset);
    if (index >= kTimeBins) index = kTimeBins - 1;
    if (index + 1 > axis->used) axis->used = index + 1;
    return index;
}

}  // namespace skytrawl
