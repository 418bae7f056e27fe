// How the run reads its input. A regular file is read straight through with the output
// fully buffered. Any other input (pipe, FIFO, socket, terminal device) may keep the
// program waiting, so before a read that would wait every output is handed on, and
// the wait lets the stop signals in; on every input the pending ones are asked for
// at a bounded interval. A terminal device named by -f is opened without
// becoming the controlling terminal and read in raw mode.
#pragma once
#include <cstddef>
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// read_errno of a terminal device whose other side hung up (a read returned 0 where a
// raw device returns at least one byte): a USB adapter pulled out, a closed pty.
constexpr int32_t kDeviceHungUp = -1;

// -b sets the speed of a terminal device named by -f alone: false, with a message on
// standard error, when a speed is given for any other input.
bool line_speed_applies(const RunContext* context);

// --setup and --setup-only need a terminal device named by -f: false, with a message
// on standard error, for any other input.
bool receiver_setup_applies(const RunContext* context);

// Sets up the reading of an open input: learns its kind, blocks the stop signals and
// puts a terminal device in raw mode at line_speed. On a failure the message goes to
// standard error and false is returned.
bool start_live_input(RunContext* context);

// Gives a terminal device its own settings back (also when start_live_input failed
// half-way); nothing for other inputs.
void end_live_input(RunContext* context);

// Reads up to `room` bytes of input into `into`, copying them to the raw copy. Returns
// the count, 0 at the end of the input or when the reading must stop (a stop signal,
// an output or raw copy that failed), or -1 with read_errno set. Interrupted reads are
// retried unless a stop signal came.
int64_t read_input(RunContext* context, uint8_t* into, size_t room);

// The parts of read_input around its read, for reads made by another thread
// (gzip_aside.h) and looked after by the reader. Whether a stop signal has come, asked
// as before each read; `bytes` came since the last question.
bool input_stop_due(RunContext* context, uint64_t bytes);

// Before a read of an input that may wait and has nothing yet: every output handed on,
// and the wait. Returns 1 when the read may be made, 0 when the reading must stop, -1
// with read_errno set.
int32_t hand_on_and_wait(RunContext* context);

// The text of a read_errno value.
const char* read_error_text(int32_t read_errno);

}  // namespace skytrawl
