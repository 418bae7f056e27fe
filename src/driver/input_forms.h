// The forms a log comes in, each read as the SiRF binary bytes it holds: the bytes as
// the receiver sent them; gzip-compressed (gzip_input.h); a hex-text capture of the
// maker's logging tools (hex_text_line.h); or a compressed hex-text capture. The form
// is recognised from the input's first bytes, the same whatever pieces they come in:
// the gzip magic in the first two; then, of what they hold, text alone in the first
// kilobyte that reads as hex text. Any byte that is not text settles it at once as
// binary, so a receiver's stream is never held back.
#pragma once
#include <cstddef>
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// How much of the input is looked at to tell hex text from other text.
constexpr size_t kRecognisedHeadSize = 1024;

// Reads up to `room` bytes of the log into `into`, recognising its form at the first
// call (context->input.form). Returns as read_input does: the count, 0 at the end of
// the input or when the reading must stop, or -1 with read_errno set.
int64_t read_log_bytes(RunContext* context, uint8_t* into, size_t room);

// Releases what reading the input's form took (by run_context_release).
void release_input_forms(RunContext* context);

}  // namespace skytrawl
