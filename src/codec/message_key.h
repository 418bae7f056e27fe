// MessageKey: 0xEE0000 | SID << 8 | MID.
#pragma once
#include <cstdint>

namespace skytrawl {

using MessageKey = uint32_t;

// Neither argument is masked, so both must fit in one byte; a mid of 256 or more would run into
// the SID bits. MID 48 with SID 2 gives 0xEE0230.
constexpr MessageKey message_key(uint32_t mid, uint32_t sid = 0) {
    return 0xEE0000u | (sid << 8) | mid;
}
constexpr uint32_t key_mid(MessageKey key) {
    return key & 0xFFu;
}
// The mask drops the 0xEE prefix left above the SID. A result of 0 can mean SID 0 or a message
// without a sub-ID, since message_key defaults sid to 0.
constexpr uint32_t key_sid(MessageKey key) {
    return (key >> 8) & 0xFFu;
}

// The MIDs whose second payload byte is a sub-ID.
constexpr bool mid_carries_sid_constexpr(uint32_t mid) {
    // A MID left out here counts as having no second key byte, so a table entry keyed with a
    // nonzero SID needs its MID in this list.
    switch (mid) {
    case 43:
    case 48:
    case 51:
    case 54:
    case 56:
    case 63:
    case 64:
    case 65:
    case 67:
    case 72:
    case 77:
    case 161:
    case 172:
    case 178:
    case 205:
    case 218:
    case 220:
    case 221:
    case 225:
    case 232:
    case 234: return true;
    default: return false;
    }
}
inline bool mid_carries_sid(uint32_t mid) {
    return mid_carries_sid_constexpr(mid);
}

}  // namespace skytrawl
