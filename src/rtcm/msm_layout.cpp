/*
 * Turns an epoch's signals into the bit fields that both MSM builders send. The signals are first
 * filtered, sorted and given a rough range; the header masks and every later field list follow
 * that one order, so the receiver can match values to satellites by position. Each add function
 * writes at the pointer it is given and returns the new end, so the order of the calls is the
 * order in the message. The finished list is then packed into bytes.
 */
#include "rtcm/msm_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "rtcm/light_millisecond.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMaxPrn = 32;
constexpr double kRoughUnits = 1024.0;  // per ms
constexpr int64_t kMaxRoughMs = 254;    // 255 is the invalid value of the whole milliseconds
constexpr uint32_t kL1CaSignal = 2;     // signal ID of GPS L1 C/A
constexpr uint32_t kClockSteering = 1;  // the observations are moved to GPS time by the receiver's bias
constexpr uint32_t kExternalClock = 0;  // internal clock

}  // namespace

// The cells point into the epoch's signals, so the epoch must outlive them. Unusable signals go
// before duplicates are removed, so a bad channel cannot displace a good one with the same PRN.
MsmCells msm_cells(const MsmEpoch& epoch) {
    MsmCells cells{};
    for (uint32_t i = 0; i < epoch.count && i < kEpochChannelCount; ++i) {
        const MsmSignal& s = epoch.signals[i];
        if (s.prn < 1 || s.prn > kMaxPrn || !(s.pseudorange > 0.0)) continue;
        // A rough value of 75145 is 73 whole ms (73 × 1024 = 74752) and a remainder of 393.
        const double rough = std::round(s.pseudorange / kLightMillisecond * kRoughUnits);
        // Tested after rounding, so a range just under 255 ms that rounds up to it is dropped too.
        if (!(rough < (kMaxRoughMs + 1) * kRoughUnits)) continue;
        cells.sorted[cells.count] = &s;
        cells.rough[cells.count] = static_cast<int64_t>(rough);
        ++cells.count;
    }
    // Insertion sort on PRN, then each PRN once (the first channel that has it).
    for (uint32_t i = 1; i < cells.count; ++i) {
        // The strict comparison keeps equal PRNs in channel order, which lets the first channel
        // win below. Rough ranges are swapped along with their signals to stay paired.
        for (uint32_t j = i; j > 0 && cells.sorted[j - 1]->prn > cells.sorted[j]->prn; --j) {
            std::swap(cells.sorted[j - 1], cells.sorted[j]);
            std::swap(cells.rough[j - 1], cells.rough[j]);
        }
    }
    uint32_t kept = 0;
    for (uint32_t i = 0; i < cells.count; ++i) {
        // Equal PRNs are neighbours after the sort, so comparing with the last one kept is enough.
        if (kept > 0 && cells.sorted[kept - 1]->prn == cells.sorted[i]->prn) continue;
        cells.sorted[kept] = cells.sorted[i];
        cells.rough[kept] = cells.rough[i];
        ++kept;
    }
    cells.count = kept;
    return cells;
}

BitField* add_msm_header(BitField* fields, uint32_t number, const MsmEpoch& epoch, const MsmCells& cells) {
    uint64_t satellites = 0;
    // PRN 1 is the top bit of the 64-bit mask and PRN 32 is bit 32, so GPS satellites fill only
    // the upper word. The mask's order from the top is thus ascending PRN, as in the cells.
    for (uint32_t i = 0; i < cells.count; ++i) satellites |= uint64_t{1} << (64 - cells.sorted[i]->prn);
    const BitField header[kMsmHeaderFields] = {
        {12, number},
        {12, epoch.station_id},
        {30, epoch.tow_ms},
        {1, 0},  // multiple message bit: the epoch is complete
        {3, 0},  // issue of data station
        {7, 0},  // reserved
        {2, kClockSteering},
        {2, kExternalClock},
        {1, 0},  // divergence-free smoothing
        {3, 0},  // smoothing interval
        {32, static_cast<uint32_t>(satellites >> 32)},
        {32, static_cast<uint32_t>(satellites)},
        {32, 1u << (32 - kL1CaSignal)},
        // One signal per satellite: every cell of the mask is set.
        {static_cast<int32_t>(cells.count), (1u << cells.count) - 1},
    };
    std::memcpy(fields, header, sizeof header);
    return fields + kMsmHeaderFields;
}

BitField* add_rough_milliseconds(BitField* fields, const MsmCells& cells) {
    constexpr uint32_t kInvalid = 255;
    for (uint32_t i = 0; i < cells.count; ++i) {
        const auto ms = static_cast<uint32_t>(cells.rough[i] >> 10);
        *fields++ = {8, ms < kInvalid ? ms : kInvalid};
    }
    return fields;
}

BitField* add_rough_remainders(BitField* fields, const MsmCells& cells) {
    for (uint32_t i = 0; i < cells.count; ++i) *fields++ = {10, static_cast<uint32_t>(cells.rough[i] & 1023)};
    return fields;
}

// Rounding the rough range leaves a pseudorange at most 1/2048 ms away, which is 8192 units at
// scale 24 and fits 15 bits. A phase may lie further off: with 22 bits at scale 29 it becomes
// invalid from 1/256 ms, about 1171 m. NaN also ends up as the invalid value.
int32_t msm_fine(double metres, int64_t rough, int32_t scale, int32_t width) {
    const double rest_ms =
        (metres - static_cast<double>(rough) * (kLightMillisecond / kRoughUnits)) / kLightMillisecond;
    const double units = std::round(std::ldexp(rest_ms, scale));
    const double limit = std::ldexp(1.0, width - 1);
    if (!(std::fabs(units) < limit)) return static_cast<int32_t>(-limit);  // the invalid value
    return static_cast<int32_t>(units);
}

BitField* add_fine_pseudoranges(BitField* fields, const MsmCells& cells, int32_t scale, int32_t width) {
    for (uint32_t i = 0; i < cells.count; ++i) {
        const int32_t fine = msm_fine(cells.sorted[i]->pseudorange, cells.rough[i], scale, width);
        *fields++ = {width, static_cast<uint32_t>(fine)};
    }
    return fields;
}

BitField* add_fine_phaseranges(BitField* fields, const MsmCells& cells, int32_t scale, int32_t width) {
    // The same pattern msm_fine returns for a misfit, -2097152 for 22 bits.
    const int32_t invalid = -(1 << (width - 1));
    for (uint32_t i = 0; i < cells.count; ++i) {
        const MsmSignal& s = *cells.sorted[i];
        const int32_t fine = s.phase_valid ? msm_fine(s.phase, cells.rough[i], scale, width) : invalid;
        *fields++ = {width, static_cast<uint32_t>(fine)};
    }
    return fields;
}

uint32_t msm4_lock_indicator(uint32_t ms) {
    if (ms < 32) return 0;
    // Each doubling adds one: 32 to 63 ms give 1, 1000 ms gives 5, and 524288 ms or more gives 15.
    return std::min<uint32_t>(static_cast<uint32_t>(std::bit_width(ms)) - 5, 15);
}

uint32_t msm7_lock_indicator(uint32_t ms) {
    if (ms < 64) return ms;
    // From 32 × 2^k to 64 × 2^k ms the indicator counts 2^k ms steps from 32 k.
    const uint32_t k = static_cast<uint32_t>(std::bit_width(ms)) - 6;
    // 704 is where the formula would start for k = 21, so the scale ends without a jump.
    if (k > 20) return 704;
    // 100 ms has k = 1 and gives 50 + 32 = 82. The shifted part runs from 32 to 63, so each range
    // begins one above the end of the last.
    return (ms >> k) + 32 * k;
}

// The payload must have room for kMsmMaxBytes, since all of it is cleared whatever the length.
uint32_t lay_msm(uint8_t* payload, const BitField* fields, const BitField* end) {
    std::memset(payload, 0, kMsmMaxBytes);  // also the padding bits
    const uint32_t bits = put_fields(payload, 0, fields, static_cast<uint32_t>(end - fields));
    return (bits + 7) / 8;
}

}  // namespace skytrawl
