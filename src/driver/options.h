// The command line: -f/--infile, -F/--outfile, -o/--outtype, -2/--gsw230,
// -b/--baud, -r/--raw, -h/--help, -?, -v/--version.
#pragma once
#include <cstdio>

#include "driver/run_context.h"

namespace skytrawl {

enum class OptionsOutcome {
    Run,              // options read; go on with the run
    ShowVersion,      // -v: version text, exit 0
    ShowUsage,        // -h, -?, --help: usage text, exit 0
    UsageError,       // unknown option or missing argument (the library said which)
    WrongOutputType,  // -o named no output kind
    OutOfMemory,      // a path could not be copied
    BadValue,         // a setting's value refused (the message is out); exit 2
    BadLineSpeed,     // -b named no standard line speed (the message is out); usage, exit 2
};

// Reads the options in command-line order into `context`. -v, -h and -? end the scan
// at once, as does a bad -o value; of repeated -f, -F or -o the last one wins.
OptionsOutcome parse_options(RunContext* context, int argc, char** argv);

// The usage text: on standard output when asked for, on standard error after a usage
// error (so that it never lands in a redirected output file).
void print_usage(FILE* stream);
void print_version();

}  // namespace skytrawl
