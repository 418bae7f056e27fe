// Messages 1005 and 1006: the reference station's antenna reference point (ARP) in
// Earth-centred Earth-fixed coordinates, and with 1006 the antenna height above the
// marker.
#pragma once
#include <cstdint>

namespace skytrawl {

inline constexpr uint32_t kMsg1005Bytes = 19;        // 152 bits
inline constexpr uint32_t kMsg1006Bytes = 21;        // 168 bits
inline constexpr double kMaxAntennaHeight = 6.5535;  // m, the 16-bit field at 0.1 mm

struct StationPosition {
    uint32_t station_id;  // 0 to 4095
    double arp[3];        // ECEF X, Y, Z, m
};

// Lay message 1005 (or 1006 with the height in metres, 0 to kMaxAntennaHeight) into
// `payload` and return its length in bytes.
uint32_t build_msg_1005(uint8_t* payload, const StationPosition& station);
uint32_t build_msg_1006(uint8_t* payload, const StationPosition& station, double antenna_height);

}  // namespace skytrawl
