// The whole run of the program: options, files, output kind, reader; it returns the exit
// status (driver/run_end.h).
#pragma once
#include <cstdint>

namespace skytrawl {

int run_skytrawl(int argc, char** argv);
// The same run with `standard_input` read as the standard input (a caller in the same
// process that hands the log over through a descriptor of its own, left open).
int run_skytrawl_reading(int argc, char** argv, int32_t standard_input);

}  // namespace skytrawl
