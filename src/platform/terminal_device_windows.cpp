// COM ports: opened with CreateFile and used through a C run-time descriptor; raw 8N1
// through the device control block (com_settings.h), reads that return what is there
// or wait a short while for the first byte, so that the run looks at its stop requests
// and hands every frame's output on before it waits again.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>

#include "platform/stop_signals.h"
#include "platform/terminal_device.h"

namespace skytrawl {

namespace {

constexpr uint32_t kStandardSpeeds[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};
// The longest a read waits for a first byte before the stop requests are looked at.
constexpr uint32_t kLiveReadWaitMs = 50;

// The read wait the port has now (a run has one port): set only when it changes.
uint32_t port_read_wait_ms = 0;

HANDLE handle_of(int32_t fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

void set_errno_from_system() {
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: errno = ENOENT; break;
    case ERROR_ACCESS_DENIED: errno = EACCES; break;  // also: the port is in use
    case ERROR_SHARING_VIOLATION: errno = EBUSY; break;
    case ERROR_INVALID_PARAMETER: errno = EINVAL; break;
    case ERROR_OPERATION_ABORTED: errno = EINTR; break;
    default: errno = EIO; break;
    }
}

ComSettings from_dcb(const DCB& dcb) {
    return ComSettings{static_cast<uint32_t>(dcb.BaudRate),
                       dcb.ByteSize,
                       dcb.Parity,
                       dcb.StopBits,
                       dcb.fBinary != 0,
                       dcb.fParity != 0,
                       dcb.fOutxCtsFlow != 0,
                       dcb.fOutxDsrFlow != 0,
                       static_cast<uint8_t>(dcb.fDtrControl),
                       dcb.fDsrSensitivity != 0,
                       dcb.fTXContinueOnXoff != 0,
                       dcb.fOutX != 0,
                       dcb.fInX != 0,
                       dcb.fErrorChar != 0,
                       dcb.fNull != 0,
                       static_cast<uint8_t>(dcb.fRtsControl),
                       dcb.fAbortOnError != 0};
}

void into_dcb(const ComSettings& settings, DCB* dcb) {
    dcb->BaudRate = settings.baud;
    dcb->ByteSize = settings.byte_size;
    dcb->Parity = settings.parity;
    dcb->StopBits = settings.stop_bits;
    dcb->fBinary = settings.binary;
    dcb->fParity = settings.parity_check;
    dcb->fOutxCtsFlow = settings.cts_flow;
    dcb->fOutxDsrFlow = settings.dsr_flow;
    dcb->fDtrControl = settings.dtr_control;
    dcb->fDsrSensitivity = settings.dsr_sensitivity;
    dcb->fTXContinueOnXoff = settings.continue_on_xoff;
    dcb->fOutX = settings.xon_xoff_out;
    dcb->fInX = settings.xon_xoff_in;
    dcb->fErrorChar = settings.error_char;
    dcb->fNull = settings.discard_null;
    dcb->fRtsControl = settings.rts_control;
    dcb->fAbortOnError = settings.abort_on_error;
}

bool get_settings(HANDLE handle, ComSettings* settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) {
        set_errno_from_system();
        return false;
    }
    *settings = from_dcb(dcb);
    return true;
}

// Applies `settings` and reads them back: the speed must be the one asked for.
bool put_settings(HANDLE handle, const ComSettings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle, &dcb)) {
        set_errno_from_system();
        return false;
    }
    into_dcb(settings, &dcb);
    if (!SetCommState(handle, &dcb)) {
        set_errno_from_system();
        return false;
    }
    ComSettings now;
    if (!get_settings(handle, &now)) return false;
    if (now.baud != settings.baud) {
        errno = EINVAL;
        return false;
    }
    return true;
}

bool put_timeouts(HANDLE handle, const ComTimeouts& timeouts) {
    port_read_wait_ms = 0;
    COMMTIMEOUTS system{timeouts.read_interval, timeouts.read_total_multiplier, timeouts.read_total_constant,
                        timeouts.write_total_multiplier, timeouts.write_total_constant};
    if (SetCommTimeouts(handle, &system)) return true;
    set_errno_from_system();
    return false;
}

bool use_read_wait(HANDLE handle, uint32_t wait_ms) {
    if (port_read_wait_ms == wait_ms) return true;
    if (!put_timeouts(handle, com_read_timeouts(wait_ms))) return false;
    port_read_wait_ms = wait_ms;
    return true;
}

}  // namespace

bool is_standard_line_speed(uint32_t baud) {
    for (uint32_t speed : kStandardSpeeds) {
        if (speed == baud) return true;
    }
    return false;
}

bool names_terminal_device(const char* path) {
    char name[16];
    return com_port_device_name(path, name, sizeof name);
}

int32_t terminal_open(const char* path, bool read_write) {
    char name[16];
    if (!com_port_device_name(path, name, sizeof name)) {
        errno = ENOENT;
        return -1;
    }
    const DWORD access = GENERIC_READ | (read_write ? GENERIC_WRITE : 0);
    const HANDLE handle = CreateFileA(name, access, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        set_errno_from_system();
        return -1;
    }
    const int fd =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | (read_write ? _O_RDWR : _O_RDONLY));
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

bool is_terminal_device(int32_t fd) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    const HANDLE handle = handle_of(fd);
    return handle != INVALID_HANDLE_VALUE && GetCommState(handle, &dcb) != 0;
}

bool terminal_enter_raw(TerminalDevice* device, uint32_t baud) {
    const HANDLE handle = handle_of(device->fd);
    COMMTIMEOUTS timeouts{};
    if (!get_settings(handle, &device->saved)) return false;
    if (!GetCommTimeouts(handle, &timeouts)) {
        set_errno_from_system();
        return false;
    }
    device->saved_timeouts = ComTimeouts{
        timeouts.ReadIntervalTimeout, timeouts.ReadTotalTimeoutMultiplier, timeouts.ReadTotalTimeoutConstant,
        timeouts.WriteTotalTimeoutMultiplier, timeouts.WriteTotalTimeoutConstant};
    device->saved_valid = 1;
    if (baud != 0 && !is_standard_line_speed(baud)) {
        errno = EINVAL;
        return false;
    }
    if (put_settings(handle, raw_com_settings(device->saved, baud)) &&
        use_read_wait(handle, kLiveReadWaitMs)) {
        PurgeComm(handle, PURGE_RXABORT | PURGE_TXABORT);
        return true;
    }
    const int saved_errno = errno;
    terminal_restore(device);
    errno = saved_errno;
    return false;
}

bool terminal_set_speed(const TerminalDevice* device, uint32_t baud) {
    if (!is_standard_line_speed(baud)) {
        errno = EINVAL;
        return false;
    }
    const HANDLE handle = handle_of(device->fd);
    ComSettings settings;
    if (!get_settings(handle, &settings)) return false;
    settings.baud = baud;
    return put_settings(handle, settings);
}

uint32_t terminal_line_speed(const TerminalDevice* device) {
    ComSettings settings;
    if (!get_settings(handle_of(device->fd), &settings)) return 0;
    return is_standard_line_speed(settings.baud) ? settings.baud : 0;
}

void terminal_restore(TerminalDevice* device) {
    if (device->saved_valid == 0 || device->fd < 0) return;
    device->saved_valid = 0;
    const HANDLE handle = handle_of(device->fd);
    // A port that went away cannot take them; nothing more can be done then.
    put_settings(handle, device->saved);
    put_timeouts(handle, device->saved_timeouts);
}

int64_t terminal_read(int32_t fd, void* into, size_t room) {
    const HANDLE handle = handle_of(fd);
    const DWORD count = room > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<DWORD>(room);
    if (!use_read_wait(handle, kLiveReadWaitMs)) return -1;
    for (;;) {
        if (stop_signal() != 0) {
            errno = EINTR;
            return -1;
        }
        DWORD got = 0;
        if (!ReadFile(handle, into, count, &got, nullptr)) {
            set_errno_from_system();
            return -1;
        }
        // None within the read timeout: look at the stop requests, then wait again.
        if (got > 0 || count == 0) return got;
    }
}

int32_t terminal_read_byte_within(int32_t fd, uint8_t* byte, int32_t wait_ms) {
    const HANDLE handle = handle_of(fd);
    if (!use_read_wait(handle, wait_ms > 0 ? static_cast<uint32_t>(wait_ms) : 1)) return -1;
    DWORD got = 0;
    if (!ReadFile(handle, byte, 1, &got, nullptr)) {
        set_errno_from_system();
        return -1;
    }
    return got == 1 ? 1 : 0;
}

bool terminal_write_all(int32_t fd, const void* data, size_t length) {
    const HANDLE handle = handle_of(fd);
    const auto* p = static_cast<const uint8_t*>(data);
    while (length > 0) {
        DWORD wrote = 0;
        const DWORD chunk = length > 0x10000 ? 0x10000 : static_cast<DWORD>(length);
        if (!WriteFile(handle, p, chunk, &wrote, nullptr) || wrote == 0) {
            set_errno_from_system();
            return false;
        }
        p += wrote;
        length -= wrote;
    }
    if (FlushFileBuffers(handle)) return true;
    set_errno_from_system();
    return false;
}

void terminal_discard_input(int32_t fd) {
    PurgeComm(handle_of(fd), PURGE_RXCLEAR);
}

void pause_milliseconds(int32_t ms) {
    if (ms > 0) Sleep(static_cast<DWORD>(ms));
}

}  // namespace skytrawl
