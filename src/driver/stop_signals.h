// SIGINT, SIGTERM and SIGHUP as a request to stop reading, so that the run can end as
// at the end of its input: the frames read converted, the output written out whole,
// a device given back its settings. The handler only records the signal.
//
// The three signals are blocked for the whole run and let through only while the
// program waits for input (wait_for_input), so that no write is cut by one. A run
// whose reads never wait (a regular file) asks for them with stop_signal_pending.
#pragma once
#include <cstdint>

namespace skytrawl {

// Installs the handler (without SA_RESTART) and blocks the three signals; SIGPIPE is
// ignored, so that a consumer that goes away shows as EPIPE on a write. False (errno
// set) when the signal state cannot be changed.
bool install_stop_signals();

// The number of the first stop signal received, or 0.
int32_t stop_signal();

// Takes a pending stop signal (blocked, so not yet handled) as received. Returns
// stop_signal().
int32_t stop_signal_pending();

// Waits until `fd` has input (or its end, or an error, to be seen by the next read),
// with the stop signals let through for the wait alone. Returns 1 when the descriptor
// is ready, 0 when a stop signal came first, -1 on a failure (errno set).
int32_t wait_for_input(int32_t fd);

// True when `fd` can be read at once (or its end or an error is there); a stop signal
// pending is taken as received on the way.
bool input_ready_now(int32_t fd);

}  // namespace skytrawl
