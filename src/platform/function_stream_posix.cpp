#include <sys/types.h>

#include <new>

#include "platform/function_stream.h"

namespace skytrawl {

namespace {

// fopencookie hands the functions their cookie: the record of both.
struct FunctionStream {
    void* cookie;
    StreamFunctions functions;
};

ssize_t write_through(void* cookie, const char* bytes, size_t count) {
    const FunctionStream* stream = static_cast<const FunctionStream*>(cookie);
    return static_cast<ssize_t>(stream->functions.write(stream->cookie, bytes, count));
}

int close_through(void* cookie) {
    FunctionStream* stream = static_cast<FunctionStream*>(cookie);
    const int result = stream->functions.close(stream->cookie);
    delete stream;
    return result;
}

}  // namespace

FILE* open_function_stream(void* cookie, StreamFunctions functions) {
    FunctionStream* through = new (std::nothrow) FunctionStream{cookie, functions};
    if (through == nullptr) return nullptr;
    const cookie_io_functions_t calls{nullptr, write_through, nullptr, close_through};
    FILE* stream = fopencookie(through, "wb", calls);
    if (stream == nullptr) delete through;
    return stream;
}

int close_stream_file(FILE* stream) {
    return std::fclose(stream);
}

}  // namespace skytrawl
