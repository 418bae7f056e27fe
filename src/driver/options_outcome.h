// What reading an option (or the whole command line) came to: go on with the run, or
// how the program ends instead.
#pragma once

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

}  // namespace skytrawl
