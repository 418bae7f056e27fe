// The whole run of the program: options, files, output kind, reader, exit status.
#pragma once

namespace skytrawl {

// Exit statuses of the program.
constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;         // allocation, open, read or write failure; bad -o value
constexpr int kExitUsageError = 2;      // unknown option or missing option argument; -b misused
constexpr int kExitNothingWritten = 3;  // input read, but no data record written
// 128 + n: stopped by signal n (SIGINT, SIGTERM, SIGHUP), or SIGPIPE's for a consumer gone
constexpr int kExitBySignal = 128;

int run_skytrawl(int argc, char** argv);

}  // namespace skytrawl
