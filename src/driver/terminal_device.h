// Terminal devices (serial ports, USB serial adapters, pseudo-terminals): opened
// without becoming the controlling terminal, switched to raw 8-bit input for the
// run, and given back their own settings at the end.
#pragma once
#include <termios.h>

#include <cstdint>

namespace skytrawl {

struct TerminalDevice {
    int32_t fd;           // -1 when not open
    int32_t saved_valid;  // 1 once `saved` holds the settings to restore
    termios saved;        // the device's own settings, as found
};

// True for the standard line speeds 4800, 9600, 19200, 38400, 57600, 115200, 230400,
// 460800 and 921600 baud.
bool is_standard_line_speed(uint32_t baud);

// Opens `path` with `access` (O_RDONLY, O_RDWR) and O_NOCTTY, so that the device never
// becomes the program's controlling terminal and no data byte can raise a signal;
// O_NONBLOCK for the open alone, so that it does not wait for the modem lines. Returns
// the descriptor, or -1 with errno set.
int32_t terminal_open(const char* path, int32_t access);

// Saves the device's settings in `device` (device->fd must be open) and puts it in raw
// 8-bit mode: no echo, no line editing or signals, no CR/NL translation, no flow control
// by characters or lines, 8 data bits, no parity, CLOCAL and CREAD, and a read that
// returns as soon as one byte is there (VMIN 1, VTIME 0). `baud` other than 0 sets the
// line speed too. False (errno set; EINVAL when the device does not take the speed)
// when the settings could not be applied; whatever was changed is restored.
bool terminal_enter_raw(TerminalDevice* device, uint32_t baud);

// Sets the line speed in both directions, keeping every other setting. False (errno
// set) when the device refuses it or does not report it back.
bool terminal_set_speed(const TerminalDevice* device, uint32_t baud);

// The line speed the device has now, or 0 when it is not one of the standard speeds.
uint32_t terminal_line_speed(const TerminalDevice* device);

// Gives the device back the settings saved by terminal_enter_raw, once; the device
// stays open. Safe to call when nothing was saved.
void terminal_restore(TerminalDevice* device);

}  // namespace skytrawl
