// How a run that got as far as reading ends: its error messages and its exit status.
#pragma once
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// Exit statuses of the program.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;         // allocation, open, read or write failure; bad -o value
constexpr int kExitUsageError = 2;      // unknown option or missing option argument; -b misused
constexpr int kExitNothingWritten = 3;  // input read, but no data record written
// 128 + n: stopped by signal n (SIGINT, SIGTERM, SIGHUP), or SIGPIPE's for a consumer gone
constexpr int kExitBySignal = 128;

struct RunEnd {
    int32_t read_error;   // read_errno: 0, an error number or kDeviceHungUp
    int32_t write_error;  // of the output: 0 or an error number
    int32_t raw_error;    // of the raw copy: 0 or an error number
    int32_t stop_signal;  // the signal that stopped the reading, or 0
};

// Writes the errors to standard error and returns the exit status: 1 when anything
// failed, else 128 + the number of the signal that stopped the run, else 0. A consumer
// that went away (EPIPE on the output or the raw copy) is no failure: that run ends
// quietly with 128 + SIGPIPE.
int report_run_end(const RunContext* context, const RunEnd& end);

}  // namespace skytrawl
