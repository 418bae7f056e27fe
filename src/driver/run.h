// The whole run of the program: options, files, output kind, reader, exit status.
#pragma once
#include <cstdint>

namespace skytrawl {

// Exit statuses of the program.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;         // allocation, open, read or write failure; bad -o value
constexpr int kExitUsageError = 2;      // unknown option or missing option argument; -b misused
constexpr int kExitNothingWritten = 3;  // input read, but no data record written
// 128 + n: stopped by signal n (SIGINT, SIGTERM, SIGHUP), or SIGPIPE's for a consumer gone
constexpr int kExitBySignal = 128;

int run_skytrawl(int argc, char** argv);
// The same run with `standard_input` read as the standard input (a caller in the same
// process that hands the log over through a descriptor of its own, left open).
int run_skytrawl_reading(int argc, char** argv, int32_t standard_input);

}  // namespace skytrawl
