// Terminal devices (serial ports, USB serial adapters, pseudo-terminals; COM ports on
// Windows): opened without becoming the controlling terminal, switched to raw 8-bit
// input for the run, and given back their own settings at the end.
#pragma once
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include "platform/com_settings.h"
#else
#include <termios.h>
#endif

namespace skytrawl {

struct TerminalDevice {
    int32_t fd;           // -1 when not open
    int32_t saved_valid;  // 1 once `saved` holds the settings to restore
#ifdef _WIN32
    ComSettings saved;  // the port's own settings, as found
    ComTimeouts saved_timeouts;
#else
    termios saved;  // the device's own settings, as found
#endif
};

// True for the standard line speeds 4800, 9600, 19200, 38400, 57600, 115200, 230400,
// 460800 and 921600 baud.
bool is_standard_line_speed(uint32_t baud);

// True when `path` names a terminal device: a character device on POSIX (whether it
// is a terminal is asked once it is open), a COM port on Windows (COM5, \\.\COM12).
bool names_terminal_device(const char* path);

// Opens the device `path` for reading, or for reading and writing, so that it never
// becomes the program's controlling terminal and no data byte can raise a signal,
// without waiting for the modem lines. Returns the descriptor, or -1 with errno set.
int32_t terminal_open(const char* path, bool read_write);

// True when the open `fd` is a terminal device (a serial line, not a console).
bool is_terminal_device(int32_t fd);

// Saves the device's settings in `device` (device->fd must be open) and puts it in raw
// 8-bit mode: no echo, no line editing or signals, no CR/NL translation, no flow control
// by characters or lines, 8 data bits, no parity, CLOCAL and CREAD, and a read that
// returns as soon as one byte is there. `baud` other than 0 sets the line speed too.
// False (errno set; EINVAL when the device does not take the speed) when the settings
// could not be applied; whatever was changed is restored.
bool terminal_enter_raw(TerminalDevice* device, uint32_t baud);

// Sets the line speed in both directions, keeping every other setting. False (errno
// set) when the device refuses it or does not report it back.
bool terminal_set_speed(const TerminalDevice* device, uint32_t baud);

// The line speed the device has now, or 0 when it is not one of the standard speeds.
uint32_t terminal_line_speed(const TerminalDevice* device);

// Gives the device back the settings saved by terminal_enter_raw, once; the device
// stays open. Safe to call when nothing was saved.
void terminal_restore(TerminalDevice* device);

// Reads up to `room` bytes from a raw device, waiting while none are there until one
// comes or a stop signal does (then -1 with errno EINTR). Returns the count, 0 when
// the device hung up (unplugged, its other side closed), -1 with errno set.
int64_t terminal_read(int32_t fd, void* into, size_t room);

// Reads one byte, waiting at most `wait_ms` for it. Returns 1, 0 when none came in
// time (or a signal cut the wait), -1 with errno set (EIO when the device hung up).
int32_t terminal_read_byte_within(int32_t fd, uint8_t* byte, int32_t wait_ms);

// Writes all `length` bytes and waits until they have left. False (errno set) on a
// failure.
bool terminal_write_all(int32_t fd, const void* data, size_t length);

// Drops whatever the device received and was not read yet.
void terminal_discard_input(int32_t fd);

// Sleeps `ms` milliseconds (a signal may end it early).
void pause_milliseconds(int32_t ms);

}  // namespace skytrawl
