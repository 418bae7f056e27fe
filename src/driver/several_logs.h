// Several logs in one run (skytrawl [options] LOG...): each converted on its own, in the
// order given, with its own outputs and the one command line's settings, by a run of
// its own that converts that operand alone. Every file output must be named by a
// template, so that each log's files have names of their own; the standard output is
// refused. With -j N up to N logs are converted at once, each in a process of its own.
// The exit status is the worst of the logs' (1, then 128 + n, then 3, then 0); a stop
// signal ends the run once the logs in hand have ended as a stop ends them.
#pragma once
#include <cstdint>

#include "driver/run_context.h"

namespace skytrawl {

// -j N: 1 to kMostJobs logs at once.
bool take_jobs(RunContext* context, const char* value);
inline constexpr uint32_t kMostJobs = 256;

// The converter of one log: the whole run with operand `log` as its input.
using LogRun = int (*)(int argc, char** argv, int32_t standard_input, int32_t log);

// The run of a command line with several operands, read into `plan` (which converts
// none): refuses outputs that are not templates (status 2, said on standard error),
// then converts each log by `run_log`. Returns the run's exit status.
int run_several_logs(const RunContext* plan, int argc, char** argv, int32_t standard_input, LogRun run_log);

}  // namespace skytrawl
