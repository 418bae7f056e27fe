// MessageKey: 0xEE0000 | SID << 8 | MID.
#pragma once
#include <cstdint>

using MessageKey = uint32_t;

constexpr MessageKey message_key(uint32_t mid, uint32_t sid = 0) {
    return 0xEE0000u | (sid << 8) | mid;
}
constexpr uint32_t key_mid(MessageKey key) { return key & 0xFFu; }
constexpr uint32_t key_sid(MessageKey key) { return (key >> 8) & 0xFFu; }

// The MIDs whose second payload byte is a sub-ID.
bool mid_carries_sid(uint32_t mid);
