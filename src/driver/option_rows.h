// The command line's options, one row each: its long name, its short letter if it has
// one, what its value is called, its help line and the kinds it applies to. The rows
// are the one list of the options: getopt_long's table, the option codes, the usage
// text and the refusal of options that do nothing for the kinds of a run all come
// from them (the man page's OPTIONS, checked against them by a test, too).
#pragma once
#include <cstddef>
#include <cstdint>

#include "driver/options_outcome.h"
#include "driver/run_context.h"

namespace skytrawl {

struct OptionRow {
    const char* name;      // the long name, without "--"
    char short_name;       // its letter (-f), or 0 for a long option alone
    const char* argument;  // the value's name in the usage text; nullptr: takes no value
    const char* help;      // its usage line; each '\n' starts an indented continuation
                           // line, "%k" stands for the kinds' names, "%d" for the default kind
    const char* kinds;     // the kinds it applies to, names of the kind table separated by
                           // spaces; nullptr: every kind (the input, the run, the outputs)
    // Takes the value (nullptr for an option without one) into the run. Run goes on;
    // any other outcome ends the reading of options (a refused value is reported first).
    OptionsOutcome (*take)(RunContext* context, const char* value);
};

extern const OptionRow kOptionRows[];
extern const uint32_t kOptionRowCount;

// Options without a letter get codes from here up, in row order: above every letter.
inline constexpr int kFirstLongOnlyCode = 1000;

// The code getopt_long answers for row `index`: its letter, or kFirstLongOnlyCode + index.
int option_code(uint32_t index);
// The index of the row whose code is `code`, or -1.
int32_t option_row_of_code(int code);

// The index of the row named `name` (its long name), or -1.
int32_t option_row_named(const char* name);

// Walks the names of a row's `kinds`: the name that starts at `*p` is `*length`
// characters long, and `*p` moves on to the next (to the end after the last). False
// at the end.
bool next_kind_name(const char** p, size_t* length);

// Whether row `option` applies to `kind` (a kind of the table).
bool option_applies_to(const OptionRow& option, const OutputKind* kind);

}  // namespace skytrawl
