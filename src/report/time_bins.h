// Fixed-size bins over a run's time span that is not known in advance: the bins start
// one second wide at the first time seen and double their width (merging neighbours)
// whenever a later time falls beyond the last bin.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kTimeBins = 120;

struct TimeAxis {
    double start;    // GPS seconds (weeks x 604800 + seconds of week) of bin 0's start
    double width;    // s per bin
    uint32_t used;   // bins up to the last one that holds a value
    uint32_t begun;  // a time has been seen
};

// Count, sum and range of the values that fell into one bin.
struct BinStats {
    uint32_t count;
    float min;
    float max;
    double sum;
};

void bin_add(BinStats* bin, double value);
double bin_mean(const BinStats& bin);

// The doublings `time` needs before it fits the axis (0 when it fits). A time before the
// start counts into bin 0.
uint32_t doublings_needed(const TimeAxis& axis, double time);
// Doubles the axis's width once; each series must merge its bins with merge_pairs.
void double_width(TimeAxis* axis);
// The bin of `time` on an axis it fits (after the doublings); marks it used.
uint32_t bin_index(TimeAxis* axis, double time);

// Merges bins 2i and 2i+1 into bin i of `bins` (kTimeBins entries), clearing the upper half.
template <class Bin, class Merge>
void merge_pairs(Bin* bins, Merge merge) {
    for (uint32_t i = 0; i < kTimeBins / 2; ++i) {
        Bin merged = bins[2 * i];
        merge(&merged, bins[2 * i + 1]);
        bins[i] = merged;
    }
    for (uint32_t i = kTimeBins / 2; i < kTimeBins; ++i) bins[i] = Bin{};
}

void merge_stats(BinStats* into, const BinStats& other);

}  // namespace skytrawl
