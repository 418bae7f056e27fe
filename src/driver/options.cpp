#include "driver/options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/output_kinds.h"

namespace {

constexpr const char* kRevision = "$Revision: 0.4 $";

const option kLongOptions[] = {
    {"version", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"infile", required_argument, nullptr, 'f'},
    {"outfile", required_argument, nullptr, 'F'},
    {"outtype", required_argument, nullptr, 'o'},
    {"gsw230", no_argument, nullptr, '2'},
    {nullptr, 0, nullptr, 0},
};

// Replaces the path held in `slot` with a copy of `value`, or with none for "-".
bool replace_path(char*& slot, const char* value) {
    std::free(slot);
    slot = nullptr;
    if (std::strcmp(value, "-") == 0) return true;
    slot = strdup(value);
    return slot != nullptr;
}

// getopt_long answers '?' both for an explicit -? and for its own errors. An error
// on a short option leaves the option letter in optopt; an error on a long option
// consumes that "--" element. A plain -? does neither, but leaves optopt as the last
// error set it (see forget_earlier_errors).
bool is_explicit_question_mark(char** argv, int optind_before) {
    if (optopt != 0) return false;
    return optind == optind_before || std::strncmp(argv[optind - 1], "--", 2) != 0;
}

// The library keeps the option letter of its last error in its own state and shows
// it in optopt after every later call; assigning optopt does not reach that state.
// An unknown long option, read without a diagnostic, sets it back to 0, so that a -?
// of this scan is not taken for the error of an earlier one.
void forget_earlier_errors() {
    static char program[] = "skytrawl";
    static char unknown[] = "--\x7f";
    char* argv[] = {program, unknown, nullptr};
    const int saved_opterr = opterr;
    opterr = 0;
    optind = 0;
    getopt_long(2, argv, "", kLongOptions, nullptr);
    opterr = saved_opterr;
}

}  // namespace

OptionsOutcome parse_options(RunContext* context, int argc, char** argv) {
    forget_earlier_errors();
    optind = 0;  // full rescan, also when called more than once in a process
    opterr = 1;
    for (;;) {
        const int optind_before = optind;
        const int option = getopt_long(argc, argv, "vh?f:F:o:2", kLongOptions, nullptr);
        switch (option) {
        case -1: return OptionsOutcome::run;
        case 'v': return OptionsOutcome::show_version;
        case 'h': return OptionsOutcome::show_usage;
        case 'f':
            if (!replace_path(context->input_path, optarg)) return OptionsOutcome::out_of_memory;
            break;
        case 'F':
            if (!replace_path(context->output_path, optarg)) return OptionsOutcome::out_of_memory;
            break;
        case 'o': {
            const OutputKind* kind = find_output_kind(optarg);
            if (kind == nullptr) return OptionsOutcome::wrong_output_type;
            context->output_type = kind->type;
            break;
        }
        case '2': context->gsw230 = 1; break;
        case '?':
            if (is_explicit_question_mark(argv, optind_before)) return OptionsOutcome::show_usage;
            return OptionsOutcome::usage_error;
        default: return OptionsOutcome::usage_error;
        }
    }
}

void print_usage(FILE* stream) {
    std::fprintf(stream, "%s - Sirf binary logger\t\t%s\n", kProgramName, kRevision);
    std::fprintf(stream, "\nUsage:\n    %s [-h] [options]\n", kProgramName);
    std::fputs(
        "\nOptions:\n"
        "    -f, --infile                Input file, default: - (stdin)\n"
        "    -F, --outfile               Output file, default: - (stdout)\n"
        "    -o, --outtype               Output type: dump / nmea / rinex / rinex-nav / rtcm. default: nmea\n"
        "    -2, --gsw230                Use alternate byte order that is used on GSW 2.3.0 - 2.9.9 "
        "firmwares\n"
        "    -h, --help                  Help\n"
        "    -v, --version               Show version\n"
        "\n",
        stream);
}

void print_version() {
    std::printf("%s %s\n", kProgramName, kRevision);
}
