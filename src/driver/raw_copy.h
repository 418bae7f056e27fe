// -r/--raw: every byte read from the input, written to a file as well, before framing.
// The file is opened with the run's other outputs (open_run_outputs).
#pragma once
#include <cstddef>
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// Appends `count` bytes; false (raw_errno set) when the copy can no longer be written.
bool write_raw_copy(RunContext* context, const uint8_t* bytes, size_t count);

// Hands what the copy holds to the system; false (raw_errno set) on a failure.
bool flush_raw_copy(RunContext* context);

// Flushes and closes the copy. Returns 0, or the error number of the first write,
// flush or close that failed.
int32_t close_raw_copy(RunContext* context);

}  // namespace skytrawl
