// The parts MSM4 and MSM7 share: the signals in mask order, the rough range, the
// header with its masks, and the lock time scales.
#pragma once
#include <cstdint>

#include "rtcm/bit_writer.h"
#include "rtcm/msm.h"

namespace skytrawl {

// Header fields, the largest number of fields of either message, and their buffer.
inline constexpr uint32_t kMsmHeaderFields = 14;
inline constexpr uint32_t kMsmMaxFields = kMsmHeaderFields + kEpochChannelCount * 11;

struct MsmCells {
    const MsmSignal* sorted[kEpochChannelCount];  // PRN ascending, each PRN once
    int64_t rough[kEpochChannelCount];            // rough range, 1/1024 ms
    uint32_t count;
};

// The signals that can be sent, in the order of the satellite mask.
MsmCells msm_cells(const MsmEpoch& epoch);

// The fields of the header for `number`; returns the end of the list.
BitField* add_msm_header(BitField* fields, uint32_t number, const MsmEpoch& epoch, const MsmCells& cells);

// The rough range's whole milliseconds (255 beyond 254) and its remainder in 1/1024 ms,
// one field per satellite; return the end of the list.
BitField* add_rough_milliseconds(BitField* fields, const MsmCells& cells);
BitField* add_rough_remainders(BitField* fields, const MsmCells& cells);

// Fine pseudoranges and fine phaseranges (the invalid value for a phase not valid), one
// field of `width` bits in units of 2^-scale ms per cell; return the end of the list.
BitField* add_fine_pseudoranges(BitField* fields, const MsmCells& cells, int32_t scale, int32_t width);
BitField* add_fine_phaseranges(BitField* fields, const MsmCells& cells, int32_t scale, int32_t width);

// A measurement less the rough range, in units of 2^-scale ms, or `invalid` when
// it does not fit a signed field of `width` bits.
int32_t msm_fine(double metres, int64_t rough, int32_t scale, int32_t width);

// DF402 (4 bits) and DF407 (10 bits): lock time in ms to its indicator.
uint32_t msm4_lock_indicator(uint32_t ms);
uint32_t msm7_lock_indicator(uint32_t ms);

// Lays the fields and pads to whole bytes; returns the length in bytes.
uint32_t lay_msm(uint8_t* payload, const BitField* fields, const BitField* end);

}  // namespace skytrawl
