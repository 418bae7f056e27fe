// Inflating on a thread of its own, a buffer ahead of the reader (gzip_input.h).
// The thread owns the inflating and makes the input's reads, but only reads that need
// not wait: on a pipe that has nothing yet it asks the reader, which waits as
// read_input does (the outputs handed on, the stop signals let in for the wait) once
// it has converted everything inflated before. Stop signals are looked for by the
// reader alone, at each buffer it takes.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

struct RunContext;
struct GzipMembers;
struct GzipAside;

// Starts the thread on `members` (already started), reading the context's input;
// nullptr when no thread or memory can be had (the inflating is then done in line).
GzipAside* start_aside(GzipMembers* members, const RunContext* context);

// Copies up to `room` inflated bytes into `into`, waiting for the thread as it must.
// Returns as gzip_input_read does; once it has returned 0 or -1 the thread is gone and
// the members may be looked at.
int64_t read_aside(RunContext* context, GzipAside* aside, uint8_t* into, size_t room);

// Stops the thread (at once, whatever it was doing) and frees it; nothing for nullptr.
void end_aside(GzipAside* aside);

}  // namespace skytrawl
