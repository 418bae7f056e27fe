// The settings of a Windows COM port as its device control block (DCB) and read
// timeouts hold them, in a plain record of their own, so that the translation to the
// run's raw 8N1 line is the same code on every system and can be checked anywhere.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// The DCB's fields that decide how bytes cross the line.
struct ComSettings {
    uint32_t baud;
    uint8_t byte_size;      // data bits
    uint8_t parity;         // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t stop_bits;      // 0 one, 1 one and a half, 2 two
    bool binary;            // no end-of-file character
    bool parity_check;      // fParity
    bool cts_flow;          // fOutxCtsFlow
    bool dsr_flow;          // fOutxDsrFlow
    uint8_t dtr_control;    // 0 disable, 1 enable, 2 handshake
    bool dsr_sensitivity;   // drop bytes while DSR is off
    bool continue_on_xoff;  // fTXContinueOnXoff
    bool xon_xoff_out;      // fOutX
    bool xon_xoff_in;       // fInX
    bool error_char;        // replace bytes with parity errors
    bool discard_null;      // fNull
    uint8_t rts_control;    // 0 disable, 1 enable, 2 handshake, 3 toggle
    bool abort_on_error;    // stop reading and writing after an error
};

// COMMTIMEOUTS, in milliseconds.
struct ComTimeouts {
    uint32_t read_interval;
    uint32_t read_total_multiplier;
    uint32_t read_total_constant;
    uint32_t write_total_multiplier;
    uint32_t write_total_constant;
};

constexpr uint32_t kComWaitForever = 0xFFFFFFFFu;  // MAXDWORD

// The port's `found` settings turned into the run's: 8 data bits, no parity, one stop
// bit, binary, no flow control by lines or characters, no byte replaced or dropped,
// DTR and RTS on (some receivers are powered from them); `baud` other than 0 sets the
// line speed too.
ComSettings raw_com_settings(const ComSettings& found, uint32_t baud);

// Read timeouts under which a read returns at once with the bytes already there, or
// waits for the first one at most `wait_ms` (then returns none), so that the run looks
// at its stop requests between reads and hands each frame's output on at once.
ComTimeouts com_read_timeouts(uint32_t wait_ms);

// The device name CreateFile opens for `path`: "COM5" and "com5:" become "\\.\COM5";
// "\\.\COM12" stays as it is. False when `path` names no COM port (or `size` is too
// small).
bool com_port_device_name(const char* path, char* name, size_t size);

}  // namespace skytrawl
