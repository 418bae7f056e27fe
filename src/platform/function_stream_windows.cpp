// The C library of Windows has no streams of functions: the stream writes into a pipe,
// and a thread of its own hands what comes out of the pipe to the functions, in the
// pieces the stream handed on. Closing the stream ends the pipe; close_stream_file
// waits for the thread to have given the functions every byte and closed them.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <new>
#include <thread>

#include "platform/function_stream.h"

namespace skytrawl {

namespace {

constexpr unsigned int kPipeSize = 64 * 1024;
constexpr int kMaxOpen = 32;

struct FunctionStream {
    void* cookie;
    StreamFunctions functions;
    int read_end;
    std::thread pump;
    int error;  // the first failure of a function; the pipe is drained after it
};

struct OpenStream {
    FILE* stream;
    FunctionStream* through;
};

OpenStream open_streams[kMaxOpen];

void pump_pipe(FunctionStream* through) {
    static thread_local char piece[kPipeSize];
    for (;;) {
        const int got = _read(through->read_end, piece, sizeof piece);
        if (got <= 0) break;
        // After a failure the rest is read and dropped, so that the writer never waits.
        if (through->error == 0 &&
            through->functions.write(through->cookie, piece, static_cast<size_t>(got)) < 0)
            through->error = errno != 0 ? errno : EIO;
    }
    if (through->functions.close(through->cookie) != 0 && through->error == 0)
        through->error = errno != 0 ? errno : EIO;
    _close(through->read_end);
}

}  // namespace

FILE* open_function_stream(void* cookie, StreamFunctions functions) {
    OpenStream* slot = nullptr;
    for (OpenStream& candidate : open_streams) {
        if (candidate.stream == nullptr) {
            slot = &candidate;
            break;
        }
    }
    int ends[2];
    if (slot == nullptr || _pipe(ends, kPipeSize, _O_BINARY | _O_NOINHERIT) != 0) {
        errno = ENOMEM;
        return nullptr;
    }
    FunctionStream* through = new (std::nothrow) FunctionStream{cookie, functions, ends[0], {}, 0};
    FILE* stream = through != nullptr ? _fdopen(ends[1], "wb") : nullptr;
    if (stream == nullptr) {
        delete through;
        _close(ends[0]);
        _close(ends[1]);
        errno = ENOMEM;
        return nullptr;
    }
    through->pump = std::thread(pump_pipe, through);
    *slot = {stream, through};
    return stream;
}

int close_stream_file(FILE* stream) {
    for (OpenStream& slot : open_streams) {
        if (slot.stream != stream) continue;
        FunctionStream* through = slot.through;
        slot = {nullptr, nullptr};
        int result = std::fclose(stream);
        const int close_errno = errno;
        through->pump.join();
        const int error = through->error;
        delete through;
        if (error != 0) {
            errno = error;
            return -1;
        }
        errno = close_errno;
        return result;
    }
    return std::fclose(stream);
}

}  // namespace skytrawl
