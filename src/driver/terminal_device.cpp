/*
 * Opens a serial line, switches it to raw input and later puts back the settings it was found
 * with. A caller stores the descriptor from terminal_open in a TerminalDevice and enters raw mode,
 * which copies the present settings into `saved` before it changes anything; terminal_restore
 * works from that copy alone. Raw mode and later speed changes both go through apply, which turns
 * a baud into a speed code and checks what the device took.
 */
#include "driver/terminal_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace skytrawl {

namespace {

struct LineSpeed {
    uint32_t baud;
    speed_t code;
};

// The one list behind both directions of lookup: speed_code goes from baud to code,
// terminal_line_speed from code to baud, so a row added here reaches both.
constexpr LineSpeed kLineSpeeds[] = {
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool speed_code(uint32_t baud, speed_t* code) {
    for (const LineSpeed& speed : kLineSpeeds) {
        if (speed.baud == baud) {
            *code = speed.code;
            return true;
        }
    }
    return false;
}

// Applies `settings` with line speed `baud` (0: as they hold it) and reads them back:
// tcsetattr succeeds when any part was taken, so the speed is checked on what the
// device now holds.
bool apply(int32_t fd, termios settings, uint32_t baud) {
    speed_t code = 0;
    if (baud != 0) {
        if (!speed_code(baud, &code) || cfsetispeed(&settings, code) != 0 ||
            cfsetospeed(&settings, code) != 0) {
            // A baud without a row, such as 14400, ends here before the device has been touched.
            errno = EINVAL;
            return false;
        }
    }
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return false;
    // Without a requested speed there is nothing to compare, so the success of tcsetattr is taken
    // as the answer.
    if (baud == 0) return true;
    termios now;
    if (tcgetattr(fd, &now) != 0) return false;
    if (cfgetispeed(&now) != code || cfgetospeed(&now) != code) {
        errno = EINVAL;
        return false;
    }
    return true;
}

// Flags outside POSIX, cleared where the system has them.
#ifdef IUCLC
constexpr tcflag_t kUpperToLower = IUCLC;
#else
constexpr tcflag_t kUpperToLower = 0;
#endif
#ifdef IMAXBEL
constexpr tcflag_t kBellOnFullQueue = IMAXBEL;
#else
constexpr tcflag_t kBellOnFullQueue = 0;
#endif
#ifdef CRTSCTS
constexpr tcflag_t kHardwareFlowControl = CRTSCTS;
#else
constexpr tcflag_t kHardwareFlowControl = 0;
#endif

}  // namespace

bool is_standard_line_speed(uint32_t baud) {
    speed_t code;
    return speed_code(baud, &code);
}

int32_t terminal_open(const char* path, int32_t access) {
    const int32_t fd = open(path, access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int flags = fcntl(fd, F_GETFL);
    // With O_NONBLOCK left on, a read without data would fail with EAGAIN instead of waiting for
    // the first byte.
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int saved_errno = errno;
        close(fd);
        errno = saved_errno;
        return -1;
    }
    return fd;
}

bool terminal_enter_raw(TerminalDevice* device, uint32_t baud) {
    if (tcgetattr(device->fd, &device->saved) != 0) return false;
    // Set before apply runs, because terminal_restore does nothing while this is 0 and the failure
    // path below relies on it.
    device->saved_valid = 1;
    termios raw = device->saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY | kBellOnFullQueue | kUpperToLower);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // 8N1 without modem-line or hardware flow control: a GPS receiver sends on its own.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | kHardwareFlowControl);
    // CSIZE is a field of several bits, so it had to be cleared above before CS8 is put in.
    raw.c_cflag |= CS8 | CLOCAL | CREAD;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (apply(device->fd, raw, baud)) return true;
    // The restore makes a system call of its own that may overwrite errno; the caller is to see
    // the reason apply failed.
    const int saved_errno = errno;
    terminal_restore(device);
    errno = saved_errno;
    return false;
}

bool terminal_set_speed(const TerminalDevice* device, uint32_t baud) {
    termios settings;
    return tcgetattr(device->fd, &settings) == 0 && apply(device->fd, settings, baud);
}

uint32_t terminal_line_speed(const TerminalDevice* device) {
    termios settings;
    if (tcgetattr(device->fd, &settings) != 0) return 0;
    for (const LineSpeed& speed : kLineSpeeds) {
        if (speed.code == cfgetospeed(&settings)) return speed.baud;
    }
    return 0;
}

void terminal_restore(TerminalDevice* device) {
    if (device->saved_valid == 0 || device->fd < 0) return;
    // Cleared before the attempt, so a second call does nothing even when this one fails.
    device->saved_valid = 0;
    // A device that went away cannot take them; nothing more can be done then.
    tcsetattr(device->fd, TCSANOW, &device->saved);
}

}  // namespace skytrawl
