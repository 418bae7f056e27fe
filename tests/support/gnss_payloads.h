// Real MID 67 payloads of a SiRFstarV receiver (hex, MID byte first), for fixtures.
#pragma once
#include <string_view>

#include "support/frame_builder.h"

inline Bytes bytes_of_hex(std::string_view hex) {
    auto nibble = [](char c) { return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10); };
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(nibble(hex[i]) << 4 | nibble(hex[i + 1])));
    return out;
}

// SID 1: week 2050, 267451.999 s, 2019-04-24 02:17:14.000 UTC, 44.0687644 -121.3141413,
// 1121.20 m above the ellipsoid, 1140.83 m above sea level, HDOP 1.8, 6 satellites.
inline Bytes mid67_sid1_payload() {
    return bytes_of_hex(
        "4301000000000000000408020ff0fe5f000f420c0000020107e30418021136b0121574c0000041d53a7300000000001bfb38"
        "00"
        "0000001a445c1cb7b0ee5b0001b5f80001bda300003122000000000000009b00000000000006cf000005e90001241c091b16"
        "06110008120000000000000008000000000000000000000318");
}

// SID 16: message 1 of 2, 23 satellites in the set, 15 entries (GPS, QZSS 193, GLONASS).
inline Bytes mid67_sid16_payload() {
    return bytes_of_hex(
        "431008020ff0fe5f000f420c000002012117001908c7029b011e000082bf001d0c30025e0113000082bf00050435020f0108"
        "000082ad000c068201a30184000082bf00020231019d00f6000086ad001f0b7a00ad00000000000000150984008c00000000"
        "000000060238005e00000000000000c105b50126000000000000000401b3001700000000000000090147000c000000000000"
        "4604045301340106000086ad431301520218000000000000590a0b8901af00d90000042d42140b7601ae000000000000");
}
