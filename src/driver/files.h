// Opening and closing the run's input and output.
#pragma once
#include <cstdint>
#include <cstdio>

#include "driver/run_context.h"

namespace skytrawl {

// Opens input_path read-only, or takes the standard input. On failure the path and the
// system's error message go to standard error and false is returned.
bool open_input(RunContext* context);

// Opens output_path "wb", or takes the standard output. Refuses (message on standard
// error, false) when output_path is the regular file being read, before truncating it.
bool open_output(RunContext* context);

// Opens `path` "wb" (the -F file or a side output's), or refuses before truncating it
// when it is the regular file being read or a file the run already writes (the output,
// the raw copy, another side output). On failure the message goes to standard error
// and nullptr is returned.
FILE* open_output_file(const RunContext* context, const char* path);

// Flushes and closes `output` (the standard output is only flushed). Returns `error` if
// set, else the error number of a flush or close that fails now, else 0.
int32_t close_stream(FILE* output, int32_t error);

// Flushes and closes the output (the standard output is only flushed). Returns 0, or
// the error number of a write, flush or close that failed during the run or now.
int32_t close_output(RunContext* context);

}  // namespace skytrawl
