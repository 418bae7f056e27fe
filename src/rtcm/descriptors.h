// Messages 1008 and 1033: the antenna descriptor and serial number, and with 1033 the
// receiver's type, firmware version and serial number, as counted character strings.
#pragma once
#include <cstdint>

namespace skytrawl {

// The standard's strings hold at most 31 characters; longer texts are cut.
inline constexpr uint32_t kDescriptorMax = 31;
inline constexpr uint32_t kMsg1033MaxBytes = 9 + 5 * kDescriptorMax;

struct StationDescriptors {
    uint32_t station_id;
    const char* antenna_descriptor;  // the IGS name with its radome, as in RINEX
    uint32_t setup_id;
    const char* antenna_serial;
    const char* receiver_type;
    const char* firmware_version;
    const char* receiver_serial;
};

// Lay the message into `payload` (at least kMsg1033MaxBytes) and return its length in
// bytes. A null text counts as empty.
uint32_t build_msg_1008(uint8_t* payload, const StationDescriptors& d);
uint32_t build_msg_1033(uint8_t* payload, const StationDescriptors& d);

}  // namespace skytrawl
