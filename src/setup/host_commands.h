// The commands receiver setup sends, each built from its field table: MID 128 and 166
// from the catalogue's own layouts, MID 134 from a table of its own (the decoder never
// meets it); and the NMEA sentence that switches a receiver to SiRF binary.
#pragma once
#include <cstdint>

namespace skytrawl {

// Largest command frame built here.
constexpr uint32_t kCommandFrameCapacity = 64;

// MID 128, initialize data source: no position, drift or time given, 12 channels, reset
// configuration 0x10 (keep what the receiver knows, raw track data on: MIDs 7, 8, 17,
// 28, 29, 30 and 31). The receiver restarts. Returns the frame's length.
uint32_t build_raw_data_on_frame(uint8_t* frame, uint32_t capacity);

// MID 166 in mode 0: message `mid` once every `seconds`.
uint32_t build_message_rate_frame(uint8_t mid, uint8_t seconds, uint8_t* frame, uint32_t capacity);

// MID 134, set binary serial port: `baud`, 8 data bits, 1 stop bit, no parity.
uint32_t build_binary_port_frame(uint32_t baud, uint8_t* frame, uint32_t capacity);

// "$PSRF100,0,BAUD,8,1,0*CS\r\n": switch to SiRF binary (protocol 0) at `baud`, with
// the NMEA checksum. Returns its length (without terminator), or 0 when it does not fit.
uint32_t build_switch_to_binary_sentence(uint32_t baud, char* text, uint32_t capacity);

}  // namespace skytrawl
