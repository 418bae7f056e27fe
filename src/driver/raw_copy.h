// -r/--raw: every byte read from the input, written to a file as well, before framing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// Opens raw_path "wb" when one is given. Refuses (message on standard error, false)
// when it names the input or the output, before truncating it.
bool open_raw_copy(RunContext* context);

// Appends `count` bytes; false (raw_errno set) when the copy can no longer be written.
bool write_raw_copy(RunContext* context, const uint8_t* bytes, size_t count);

// Hands what the copy holds to the system; false (raw_errno set) on a failure.
bool flush_raw_copy(RunContext* context);

// Flushes and closes the copy. Returns 0, or the error number of the first write,
// flush or close that failed.
int32_t close_raw_copy(RunContext* context);

}  // namespace skytrawl
