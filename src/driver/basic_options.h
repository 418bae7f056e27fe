// The takers of the options that name the input, the outputs and the kind (-f, -F,
// -o, -n, -r, -b, -2) and of -h and -v, for the option rows.
#pragma once
#include "driver/options_outcome.h"
#include "driver/run_context.h"

namespace skytrawl {

OptionsOutcome take_infile(RunContext* context, const char* value);
OptionsOutcome take_outfile(RunContext* context, const char* value);
OptionsOutcome take_outtype(RunContext* context, const char* value);
OptionsOutcome take_gsw230(RunContext* context, const char* value);
OptionsOutcome take_nav(RunContext* context, const char* value);
OptionsOutcome take_baud(RunContext* context, const char* value);
OptionsOutcome take_raw(RunContext* context, const char* value);
OptionsOutcome take_help(RunContext* context, const char* value);
OptionsOutcome take_version(RunContext* context, const char* value);

}  // namespace skytrawl
