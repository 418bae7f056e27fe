// SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl-C, Ctrl-Break and the console's close,
// logoff and shutdown events) as a request to stop reading, so that the run can end as
// at the end of its input: the frames read converted, the output written out whole,
// a device given back its settings. The handler only records the signal.
//
// The handlers are installed before any output is opened, so that an early signal
// ends the run with nothing truncated, or with its output whole, never by the default
// action. Once the reading starts the three signals are blocked, so that no write is
// cut by one, and let through only while the program waits for input
// (wait_for_input); between waits the reader asks for the pending ones
// (stop_signal_pending) at a bounded interval, whatever the input. On Windows a console
// event comes on a thread of its own; it records the request and cuts a read that
// waits on a pipe or console, never a write.
#pragma once
#include <cstdint>

namespace skytrawl {

// Signal numbers as POSIX counts them: a run stopped by one ends with 128 + its number
// on every system (Ctrl-C and Ctrl-Break count as SIGINT, the console's close as SIGHUP).
constexpr int32_t kHangUpSignal = 1;
constexpr int32_t kInterruptSignal = 2;
constexpr int32_t kBrokenPipeSignal = 13;
constexpr int32_t kTerminateSignal = 15;

// Installs the handler (without SA_RESTART, so that an open waiting for a FIFO's other
// side returns EINTR) for the three signals, not yet blocked; SIGPIPE is ignored, so
// that a consumer that goes away shows as EPIPE on a write. A signal ignored when the
// program started (nohup, a background job) stays so. False (errno set) when the
// signal state cannot be changed.
bool install_stop_handlers();

// Blocks the three signals for the reading. False (errno set) on a failure.
bool hold_stop_signals();

// Lets the three signals through again (between two logs of a run, so that opening
// the next one can be interrupted as the first could). False (errno set) on a failure.
bool release_stop_signals();

// Forgets a stop signal received by an earlier run in the same process.
void forget_stop_signal();

// The number of the first stop signal received, or 0.
int32_t stop_signal();

// Takes a pending stop signal (blocked, so not yet handled) as received. Returns
// stop_signal(). A system call: the reader asks at an interval.
int32_t stop_signal_pending();

// Waits until `fd` has input (or its end, or an error, to be seen by the next read),
// with the stop signals let through for the wait alone, so that a pending one ends
// it at once. Returns 1 when the descriptor is ready, 0 when a stop signal came
// first, -1 on a failure (errno set).
int32_t wait_for_input(int32_t fd);

// True when `fd` can be read at once (or its end or an error is there).
bool input_ready_now(int32_t fd);

}  // namespace skytrawl
