// Message 1074, GPS MSM4: rough ranges per satellite, fine pseudorange and phaserange,
// lock time and CNR per signal.
#include "rtcm/msm_layout.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMessageNumber = 1074;

}  // namespace

uint32_t build_msg_1074(uint8_t* payload, const MsmEpoch& epoch) {
    const MsmCells cells = msm_cells(epoch);
    if (cells.count == 0) return 0;
    BitField fields[kMsmMaxFields];
    BitField* end = add_msm_header(fields, kMessageNumber, epoch, cells);
    const uint32_t n = cells.count;
    // Satellite data, field by field over the satellites.
    end = add_rough_milliseconds(end, cells);
    end = add_rough_remainders(end, cells);
    // Signal data, field by field over the cells.
    end = add_fine_pseudoranges(end, cells, 24, 15);
    end = add_fine_phaseranges(end, cells, 29, 22);
    for (uint32_t i = 0; i < n; ++i) *end++ = {4, msm4_lock_indicator(cells.sorted[i]->lock_ms)};
    for (uint32_t i = 0; i < n; ++i) *end++ = {1, 0};  // half-cycle ambiguity: none
    for (uint32_t i = 0; i < n; ++i) {
        const double cno = cells.sorted[i]->cno;
        *end++ = {6, cno >= 63.0 ? 63u : cno > 0.0 ? static_cast<uint32_t>(cno) : 0u};
    }
    return lay_msm(payload, fields, end);
}

}  // namespace skytrawl
