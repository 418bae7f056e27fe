// Compressed logs: input that starts with the gzip magic is inflated as it is read,
// member after member (a file written by `gzip` and one made by concatenating several
// are both read whole), from a file, a pipe or anything read_input reads.
//
// A regular file or a pipe (no terminal device, no raw copy) is inflated on a thread
// of its own, a buffer ahead of the reader, so that inflating and converting
// overlap. The thread only reads the input when it has bytes (or its end) at once;
// when it has none, the reader hands the outputs on and waits as read_input does, and
// it alone looks for stop signals, so a live pipe behaves as when read in line.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

struct RunContext;
struct GzipInput;

// Whether `count` bytes begin with the gzip magic (0x1F 0x8B).
bool starts_gzip_magic(const uint8_t* bytes, size_t count);

// Starts inflating with the input's first `count` bytes (already read, beginning
// with the magic; at most kGzipChunk of them, gzip_members.h), on a thread of its own where the
// input allows it. nullptr when memory is exhausted.
GzipInput* gzip_input_create(const RunContext* context, const uint8_t* head, size_t count);

// Inflates up to `room` bytes into `into`, reading the compressed input as it needs.
// Returns the count, 0 at the end of the last member (or when the reading must
// stop), or -1 when a read failed (read_errno set). Compressed data that is damaged
// or cut short ends the input as its end does, after everything inflated before the
// damage, with a line on standard error: damage in a log is converted around, not a
// failure of the run. Bytes after the last member that start no member are passed
// over the same way, as gzip itself does. A stop signal ends it without a word.
int64_t gzip_input_read(RunContext* context, GzipInput* gzip, uint8_t* into, size_t room);

// Stops the inflating thread, if any, and frees everything.
void gzip_input_release(GzipInput* gzip);

}  // namespace skytrawl
