// The inflating of a gzip stream, member after member, from compressed bytes read by
// whoever drives it (gzip_input.cpp in line, gzip_aside.cpp on a thread of its own).
#pragma once
#include <zlib.h>

#include <cstddef>
#include <cstdint>

namespace skytrawl {

// How many compressed bytes are read at a time.
constexpr size_t kGzipChunk = 64 * 1024;

struct GzipMembers {
    z_stream stream;
    uint8_t compressed[kGzipChunk];
    uint32_t members_ended;  // members inflated to their end
    bool member_begun;       // the member in hand has taken bytes or given some
    bool finished;           // nothing more will be inflated
    // Why the inflating finished before the end of its input, said when the reader has
    // taken every byte inflated before it; empty for none.
    char damage[160];
};

// Starts with the input's first `count` bytes (at most kGzipChunk). False when memory
// is exhausted.
bool start_members(GzipMembers* gzip, const uint8_t* head, size_t count);

// Whether the compressed bytes in hand are used up (more must be read, or taken_end).
inline bool needs_compressed(const GzipMembers* gzip) {
    return gzip->stream.avail_in == 0 && !gzip->finished;
}

// Takes `count` bytes newly read into `compressed`; 0 is the end of the input, cut
// short when a member is open (or none came) unless `stopped` (a stop signal, no damage).
void take_compressed(GzipMembers* gzip, size_t count, bool stopped);

// Inflates the bytes in hand into `into` until it is full, they run out or the data
// ends or is damaged; returns the count.
size_t inflate_members(GzipMembers* gzip, uint8_t* into, size_t room);

void end_members(GzipMembers* gzip);

}  // namespace skytrawl
