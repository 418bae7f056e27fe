// Message 1077, GPS MSM7: as MSM4 in finer units, with the phaserange rate.
#include <cmath>

#include "rtcm/msm_layout.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMessageNumber = 1077;
// Both invalid values are the lowest number their signed field can hold, so real rates have to
// stay above them.
constexpr int32_t kInvalidRoughRate = -8192;  // 14 bits
constexpr int32_t kInvalidFineRate = -16384;  // 15 bits
constexpr double kFineRateUnits = 10000.0;    // per m/s
constexpr double kMaxCnr = 1023.0 / 16.0;     // 10 bits of 1/16 dB-Hz

struct Rate {
    int32_t rough, fine;
};

// Splits a rate into whole m/s and a rest in 1/10000 m/s: 123.4567 gives 123 and 4567. The negated
// comparison also sends NaN to the invalid pair, and the limit keeps the rounded part within 14
// bits and off -8192. The rest is at most 0.5 m/s, so the fine part stays within 5000 either way.
Rate rate_fields(const MsmSignal& s) {
    if (!s.rate_valid || !(std::fabs(s.range_rate) < 8191.0)) return {kInvalidRoughRate, kInvalidFineRate};
    const double rough = std::round(s.range_rate);
    return {static_cast<int32_t>(rough),
            static_cast<int32_t>(std::round((s.range_rate - rough) * kFineRateUnits))};
}

}  // namespace

uint32_t build_msg_1077(uint8_t* payload, const MsmEpoch& epoch) {
    const MsmCells cells = msm_cells(epoch);
    if (cells.count == 0) return 0;
    BitField fields[kMsmMaxFields];
    BitField* end = add_msm_header(fields, kMessageNumber, epoch, cells);
    const uint32_t n = cells.count;
    end = add_rough_milliseconds(end, cells);
    for (uint32_t i = 0; i < n; ++i) *end++ = {4, 0};  // extended satellite information
    end = add_rough_remainders(end, cells);
    // Rough rates end the satellite data; the signal fields start only after them.
    for (uint32_t i = 0; i < n; ++i) {
        *end++ = {14, static_cast<uint32_t>(rate_fields(*cells.sorted[i]).rough)};
    }
    end = add_fine_pseudoranges(end, cells, 29, 20);
    end = add_fine_phaseranges(end, cells, 31, 24);
    for (uint32_t i = 0; i < n; ++i) *end++ = {10, msm7_lock_indicator(cells.sorted[i]->lock_ms)};
    for (uint32_t i = 0; i < n; ++i) *end++ = {1, 0};  // half-cycle ambiguity: none
    for (uint32_t i = 0; i < n; ++i) {
        // NaN and negative values become 0 here, and 45.3 dB-Hz is sent as 725.
        const double cno = std::fmin(std::fmax(cells.sorted[i]->cno, 0.0), kMaxCnr);
        *end++ = {10, static_cast<uint32_t>(std::round(cno * 16.0))};
    }
    for (uint32_t i = 0; i < n; ++i) {
        *end++ = {15, static_cast<uint32_t>(rate_fields(*cells.sorted[i]).fine)};
    }
    return lay_msm(payload, fields, end);
}

}  // namespace skytrawl
