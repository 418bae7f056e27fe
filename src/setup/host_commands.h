// The commands receiver setup sends, each built from its field table: MID 128, 129 and
// 166 from the catalogue's own layouts, MID 134 from a table of its own (the decoder
// never meets it); and the NMEA sentence that sets a receiver's port and protocol.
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

// MID 129's line speed is 16 bits wide: the fastest it can ask for.
constexpr uint32_t kSwitchToNmeaFastestBaud = 57600;

// MID 129, switch to NMEA at `baud` (up to kSwitchToNmeaFastestBaud): the sentences
// and rates of kNmeaRates (in host_commands.cpp), each with its checksum, the receiver's
// NMEA debug messages off. Returns the frame's length, or 0.
uint32_t build_switch_to_nmea_frame(uint32_t baud, uint8_t* frame, uint32_t capacity);

// What MID 129 turns on, as "GGA, GSA, RMC once a second, GSV every 5 s". Returns its
// length, or 0 when it does not fit.
uint32_t describe_nmea_rates(char* text, uint32_t capacity);

// The protocols of $PSRF100.
enum class PortProtocol : uint8_t { SirfBinary = 0, Nmea = 1 };

// "$PSRF100,PROTOCOL,BAUD,8,1,0*CS\r\n": the receiver's port set to `protocol` at `baud`,
// 8 data bits, 1 stop bit, no parity, with the NMEA checksum. Returns its length
// (without terminator), or 0 when it does not fit.
uint32_t build_set_port_sentence(PortProtocol protocol, uint32_t baud, char* text, uint32_t capacity);

}  // namespace skytrawl
