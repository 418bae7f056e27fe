// Opening and closing the run's input and output.
#pragma once
#include <cstdint>

#include "driver/run_context.h"

// Opens input_path read-only, or takes the standard input. On failure the path and the
// system's error message go to standard error and false is returned.
bool open_input(RunContext* context);

// Opens output_path "wb", or takes the standard output. Refuses (message on standard
// error, false) when output_path is the regular file being read, before truncating it.
bool open_output(RunContext* context);

// Flushes and closes the output (the standard output is only flushed). Returns 0, or
// the error number of a write, flush or close that failed during the run or now.
int32_t close_output(RunContext* context);
