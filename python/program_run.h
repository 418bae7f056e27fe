// Runs the program itself inside the interpreter's process, as a shell would run it:
// its command line, the log as its standard input or its -f, its standard output and
// standard error kept in memory. One run at a time (the command line's reader and the
// stop signals are the process's); the signal dispositions and the thread's mask are
// given back after the run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace skytrawl {

struct ProgramRun {
    int status;
    std::string output;       // what it wrote to its standard output
    std::string diagnostics;  // what it wrote to its standard error
};

// `arguments` after the program's name; `standard_input` the descriptor read as its
// standard input (-1: none given, the run names its input with -f). Call without the GIL.
ProgramRun run_program(const std::vector<std::string>& arguments, int32_t standard_input);

// Serialises the runs and readings that set up the process-wide state of the command
// line (getopt's scan, the stream standard error is) for the time they do.
void lock_command_line();
void unlock_command_line();

}  // namespace skytrawl
