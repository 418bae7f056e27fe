#include "rtcm/descriptors.h"

#include <cstring>

#include "rtcm/bit_writer.h"

namespace skytrawl {

namespace {

// Lays a count byte and the characters of `text` at byte `at`; returns the next byte.
uint32_t put_counted(uint8_t* payload, uint32_t at, const char* text) {
    const uint32_t length = text == nullptr ? 0 : static_cast<uint32_t>(strnlen(text, kDescriptorMax));
    payload[at] = static_cast<uint8_t>(length);
    if (length > 0) std::memcpy(payload + at + 1, text, length);
    return at + 1 + length;
}

// Message number, station ID, antenna descriptor, setup ID and antenna serial: the
// whole of 1008 and the start of 1033. The two 12-bit fields make three whole bytes,
// so every later field starts on a byte.
uint32_t put_antenna(uint8_t* payload, uint32_t number, const StationDescriptors& d) {
    const BitField head[] = {{12, number}, {12, d.station_id}};
    put_fields(payload, 0, head, 2);
    uint32_t at = put_counted(payload, 3, d.antenna_descriptor);
    payload[at++] = static_cast<uint8_t>(d.setup_id);
    return put_counted(payload, at, d.antenna_serial);
}

}  // namespace

uint32_t build_msg_1008(uint8_t* payload, const StationDescriptors& d) {
    return put_antenna(payload, 1008, d);
}

uint32_t build_msg_1033(uint8_t* payload, const StationDescriptors& d) {
    uint32_t at = put_antenna(payload, 1033, d);
    at = put_counted(payload, at, d.receiver_type);
    at = put_counted(payload, at, d.firmware_version);
    return put_counted(payload, at, d.receiver_serial);
}

}  // namespace skytrawl
