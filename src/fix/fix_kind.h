// The kind of a fix from its navigation type, as MID 41 and MID 2 give it (MID 67 SID 1
// in the same low bits): the one rule behind the track and table kinds' fix columns.
#pragma once
#include <cstdint>

namespace skytrawl {

enum class FixKind : uint8_t { TwoD, ThreeD, Differential, DeadReckoning };

// Low three bits 4 and 6: 3-D; 7: dead reckoning; the others 2-D; bit 7 a differential
// correction (of a 2-D or 3-D fix).
inline FixKind fix_kind_of(uint16_t nav_type) {
    const uint32_t kind = nav_type & 7u;
    if (kind == 7) return FixKind::DeadReckoning;
    if ((nav_type & 0x80u) != 0) return FixKind::Differential;
    return kind == 4 || kind == 6 ? FixKind::ThreeD : FixKind::TwoD;
}

}  // namespace skytrawl
