// Console control events in place of signals. The handler runs on a thread the system
// starts for it: it records the request and wakes a wait for input. A read that may
// wait (a pipe, a console) is done by a reader thread of its own into its own buffer,
// the run's thread waiting for it or for a stop request, so that a request ends the
// wait at once whatever the input (Windows cannot always cut a blocked read, and Wine
// never for a pipe of a Unix shell); a read left waiting then is never looked at again.
#include <windows.h>

#include <io.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "platform/console_events.h"
#include "platform/file_access.h"
#include "platform/stop_signals.h"

namespace skytrawl {

namespace {

constexpr DWORD kReaderBuffer = 64 * 1024;

volatile LONG received_signal = 0;
HANDLE stop_event = nullptr;  // set with received_signal

// The reader thread of the one input that may wait.
struct WaitingReader {
    HANDLE handle = INVALID_HANDLE_VALUE;  // the input's
    HANDLE thread = nullptr;
    HANDLE wanted = nullptr;  // auto-reset: read once more
    HANDLE done = nullptr;    // manual reset: `got` and `failed` hold the read's result
    bool busy = false;        // a read asked for and not yet taken
    DWORD got = 0;
    DWORD offset = 0;  // bytes of the last read already handed on
    bool failed = false;
    DWORD error = 0;
    char buffer[kReaderBuffer];
};

WaitingReader* reader = nullptr;

DWORD WINAPI read_on_request(void*) {
    for (;;) {
        WaitForSingleObject(reader->wanted, INFINITE);
        DWORD got = 0;
        const bool read = ReadFile(reader->handle, reader->buffer, kReaderBuffer, &got, nullptr);
        reader->failed = !read;
        reader->error = read ? 0 : GetLastError();
        reader->got = got;
        reader->offset = 0;
        SetEvent(reader->done);
    }
}

bool start_reader(HANDLE handle) {
    reader = new (std::nothrow) WaitingReader{};
    if (reader == nullptr) return false;
    reader->handle = handle;
    reader->wanted = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    reader->done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (reader->wanted == nullptr || reader->done == nullptr) return false;
    reader->thread = CreateThread(nullptr, 0, read_on_request, nullptr, 0, nullptr);
    return reader->thread != nullptr;
}

// Bytes of the reader's last read, up to `room`.
int64_t hand_on(void* into, size_t room) {
    if (reader->failed) {
        reader->busy = false;
        // The writer's end closed: the end of the input.
        if (reader->error == ERROR_BROKEN_PIPE || reader->error == ERROR_HANDLE_EOF) return 0;
        errno = reader->error == ERROR_OPERATION_ABORTED ? EINTR : EIO;
        return -1;
    }
    const DWORD left = reader->got - reader->offset;
    const DWORD count = left < room ? left : static_cast<DWORD>(room);
    std::memcpy(into, reader->buffer + reader->offset, count);
    reader->offset += count;
    if (reader->offset == reader->got) reader->busy = false;
    return count;
}

BOOL WINAPI on_console_event(DWORD event) {
    const int32_t number = stop_signal_of_console_event(event);
    if (number == 0) return FALSE;
    InterlockedCompareExchange(&received_signal, number, 0);
    SetEvent(stop_event);
    // The process ends when this returns: wait for the run to end it first.
    if (console_event_ends_process(event)) Sleep(INFINITE);
    return TRUE;
}

}  // namespace

bool install_stop_handlers() {
    if (stop_event == nullptr) stop_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (stop_event == nullptr || !SetConsoleCtrlHandler(on_console_event, TRUE)) {
        errno = EPERM;
        return false;
    }
    return true;
}

bool hold_stop_signals() {
    return true;
}

bool release_stop_signals() {
    return true;
}

void forget_stop_signal() {
    received_signal = 0;
    if (stop_event != nullptr) ResetEvent(stop_event);
}

int32_t stop_signal() {
    return received_signal;
}

int32_t stop_signal_pending() {
    return stop_signal();
}

int32_t wait_for_input(int32_t) {
    // The read itself is the wait: a console event cuts it.
    return stop_signal() != 0 ? 0 : 1;
}

bool input_ready_now(int32_t fd) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) return true;
    // Bytes the reader thread has read and not yet handed on, or its end.
    if (reader != nullptr && reader->handle == handle && reader->busy)
        return WaitForSingleObject(reader->done, 0) == WAIT_OBJECT_0;
    switch (GetFileType(handle)) {
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        // A pipe whose writer is gone fails here (and a FIFO under Wine always does):
        // taken as a read that may wait, so that the outputs are handed on first.
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr)) return false;
        return available > 0;
    }
    case FILE_TYPE_CHAR: {
        COMSTAT status{};
        DWORD errors = 0;
        if (ClearCommError(handle, &errors, &status)) return status.cbInQue > 0;
        return false;  // a console: a read may wait
    }
    default: return true;
    }
}

int64_t read_bytes(int32_t fd, void* into, size_t room) {
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) == FILE_TYPE_DISK) {
        const unsigned int count = room > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<unsigned int>(room);
        return _read(fd, into, count);
    }
    if (stop_signal() != 0) {
        errno = EINTR;
        return -1;
    }
    if (reader == nullptr && !start_reader(handle)) {
        errno = ENOMEM;
        return -1;
    }
    if (!reader->busy) {
        reader->busy = true;
        ResetEvent(reader->done);
        SetEvent(reader->wanted);
    }
    const HANDLE events[2] = {reader->done, stop_event};
    const DWORD woken = WaitForMultipleObjects(2, events, FALSE, INFINITE);
    if (woken != WAIT_OBJECT_0) {
        // The read goes on without us; a done event that comes later is never waited for.
        errno = EINTR;
        return -1;
    }
    return hand_on(into, room);
}

}  // namespace skytrawl
