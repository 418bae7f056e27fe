// A stream the kinds write as any file, whose bytes go to a function of ours (the gzip
// output's compressor) each time the stream hands them on: on its flushes and each
// time its buffer fills.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace skytrawl {

struct StreamFunctions {
    // Takes `count` bytes; returns count, or -1 with errno set.
    int64_t (*write)(void* cookie, const char* bytes, size_t count);
    // Ends the stream's data; returns 0, or -1 with errno set.
    int (*close)(void* cookie);
};

// A stream open for writing ("wb") through `functions` on `cookie`; nullptr with errno
// set when it cannot be made.
FILE* open_function_stream(void* cookie, StreamFunctions functions);

// Closes `stream` as fclose does; for a stream of open_function_stream once its close
// function has run, with that function's error. Every output of the run is closed here.
int close_stream_file(FILE* stream);

}  // namespace skytrawl
