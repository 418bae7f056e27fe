// The reader: pulls raw input into the context's buffer, finds SiRF binary frames
// (0xA0 0xA2, length, payload, checksum, 0xB0 0xB3) and hands each payload to the
// run's packet sink (the consumers).
#pragma once
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// Largest payload the reader accepts.
constexpr uint32_t kMaxPayloadLength = kLargestFrame - 8;

// Runs until the input ends, a read fails or the output fails; returns read_errno
// (0 unless a read failed). A failed write is recorded in output_errno.
int32_t read_packets(RunContext* context);

// Reads more input after read_end, first moving the unread bytes to the front when
// the buffer is full. Returns the count read, 0 at end of input or when the reading
// must stop (see read_input), negative on error (with read_errno set).
int32_t refill_buffer(RunContext* context);

}  // namespace skytrawl
