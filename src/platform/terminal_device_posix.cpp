#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

#include "platform/terminal_device.h"

namespace skytrawl {

namespace {

struct LineSpeed {
    uint32_t baud;
    speed_t code;
};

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
            errno = EINVAL;
            return false;
        }
    }
    if (tcsetattr(fd, TCSANOW, &settings) != 0) return false;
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

bool names_terminal_device(const char* path) {
    struct stat path_stat;
    return stat(path, &path_stat) == 0 && S_ISCHR(path_stat.st_mode);
}

int32_t terminal_open(const char* path, bool read_write) {
    // O_NONBLOCK for the open alone, so that it does not wait for the modem lines.
    const int access = read_write ? O_RDWR : O_RDONLY;
    const int32_t fd = open(path, access | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int saved_errno = errno;
        close(fd);
        errno = saved_errno;
        return -1;
    }
    return fd;
}

bool is_terminal_device(int32_t fd) {
    return isatty(fd) == 1;
}

bool terminal_enter_raw(TerminalDevice* device, uint32_t baud) {
    if (tcgetattr(device->fd, &device->saved) != 0) return false;
    device->saved_valid = 1;
    termios raw = device->saved;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF | IXANY | kBellOnFullQueue | kUpperToLower);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL | ICANON | ISIG | IEXTEN);
    // 8N1 without modem-line or hardware flow control: a GPS receiver sends on its own.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | kHardwareFlowControl);
    raw.c_cflag |= CS8 | CLOCAL | CREAD;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (apply(device->fd, raw, baud)) return true;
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
    device->saved_valid = 0;
    // A device that went away cannot take them; nothing more can be done then.
    tcsetattr(device->fd, TCSANOW, &device->saved);
}

int64_t terminal_read(int32_t fd, void* into, size_t room) {
    return read(fd, into, room);
}

int32_t terminal_read_byte_within(int32_t fd, uint8_t* byte, int32_t wait_ms) {
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, wait_ms);
    if (ready < 0 && errno == EINTR) return 0;
    if (ready <= 0) return ready;
    if ((watched.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(watched.revents & POLLIN)) {
        errno = EIO;
        return -1;
    }
    const ssize_t count = read(fd, byte, 1);
    if (count < 0 && errno == EINTR) return 0;
    if (count <= 0) {
        if (count == 0) errno = EIO;
        return -1;
    }
    return 1;
}

bool terminal_write_all(int32_t fd, const void* data, size_t length) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        const ssize_t count = write(fd, p, length);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        p += count;
        length -= static_cast<size_t>(count);
    }
    return tcdrain(fd) == 0 || errno == EINTR;
}

void terminal_discard_input(int32_t fd) {
    tcflush(fd, TCIFLUSH);
}

void pause_milliseconds(int32_t ms) {
    poll(nullptr, 0, ms);
}

}  // namespace skytrawl
