// The command line: the option rows (option_rows.h) read with getopt_long, and the
// operand that names the input.
#pragma once
#include <cstdio>

#include "driver/option_rows.h"
#include "driver/run_context.h"

namespace skytrawl {

// Reads the options in command-line order into `context`. -v, -h and -? end the scan
// at once, as does a bad -o value; of repeated -f, -F or -o the last one wins. Then
// the operand (one, the input, as -f), the side outputs' kinds, and every option given
// against the kinds of the run: one that does nothing for them is refused.
OptionsOutcome parse_options(RunContext* context, int argc, char** argv);

// The usage text, generated from the option rows and the kind table: on standard
// output when asked for, on standard error after a usage error (so that it never
// lands in a redirected output file).
void print_usage(FILE* stream);
void print_version();

}  // namespace skytrawl
