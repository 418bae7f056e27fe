#include "driver/options.h"

#include <getopt.h>

#include <cstdlib>
#include <cstring>

#include "driver/consumers.h"
#include "driver/diagnostics.h"
#include "driver/option_scope.h"
#include "driver/output_kinds.h"
#include "driver/setting_options.h"

namespace skytrawl {

namespace {

// getopt_long's tables, built from the option rows: the long options with their
// codes and the closing row, and the letters ("-" first: operands are answered in
// their places, as code 1; "?" for -?).
struct GetoptTables {
    option rows[kMaxOptionRows + 1];
    char letters[2 * kMaxOptionRows + 3];
    GetoptTables() : rows(), letters() {
        uint32_t n = 0;
        letters[n++] = '-';
        letters[n++] = '?';
        for (uint32_t i = 0; i < kOptionRowCount; ++i) {
            const OptionRow& row = kOptionRows[i];
            const int argument = row.argument != nullptr ? required_argument : no_argument;
            rows[i] = option{row.name, argument, nullptr, option_code(i)};
            if (row.short_name == 0) continue;
            letters[n++] = row.short_name;
            if (row.argument != nullptr) letters[n++] = ':';
        }
        rows[kOptionRowCount] = option{nullptr, 0, nullptr, 0};
    }
};
const GetoptTables kGetopt;

// getopt_long answers '?' both for an explicit -? and for its own errors. An error
// on a short option leaves the option letter in optopt; an error on a long option
// consumes that "--" element. A plain -? does neither, but leaves optopt as the last
// error set it (see forget_earlier_errors).
bool is_explicit_question_mark(char** argv, int optind_before) {
    // A missing argument, as in a final -f, leaves its option's code in optopt and is settled
    // here.
    if (optopt != 0) return false;
    // An unknown long option leaves optopt at 0 but moves optind past itself, so the element
    // before optind starts with "--". A lone -? moves optind too, yet that element is "-?"; in
    // -2?h the h is still unread, so optind has not moved.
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
    getopt_long(2, argv, "", kGetopt.rows, nullptr);
    opterr = saved_opterr;
}

// The command line as the library reads it: the program's own name in place of the
// path it was started by, so that the library's diagnostics name "skytrawl".
bool copy_arguments(RunContext* context, int argc, char** argv) {
    static char program[] = "skytrawl";
    const int count = argc > 0 ? argc : 1;
    std::free(context->options.arguments);
    // The arguments, their closing null, and room for as many operands.
    const size_t room = 2 * static_cast<size_t>(count) + 1;
    context->options.arguments = static_cast<char**>(std::calloc(room, sizeof(char*)));
    if (context->options.arguments == nullptr) return false;
    context->options.arguments[0] = program;
    for (int i = 1; i < argc; ++i) context->options.arguments[i] = argv[i];
    context->options.operands = context->options.arguments + count + 1;
    context->options.operand_count = 0;
    return true;
}

// Operands in command-line order: the library hands each one in its place and leaves
// those after "--" to the end of the scan.
void add_operand(RunContext* context, char* operand) {
    context->options.operands[context->options.operand_count++] = operand;
}

// One operand is the input, as -f names it; beside -f it is refused. Of several, the
// run converts the one chosen (see several_logs.h), and the run as named none.
OptionsOutcome take_operands(RunContext* context) {
    if (context->options.operand_count == 0) return OptionsOutcome::Run;
    const char* operand = context->options.operands[0];
    if (context->options.given[option_row_named("infile")]) {
        std::fprintf(stderr, "%s: %s: the input is named by -f %s already\n", kProgramName, operand,
                     context->options.input_path != nullptr ? context->options.input_path : "-");
        return OptionsOutcome::BadValue;
    }
    if (context->options.operand_count > 1) {
        if (context->options.chosen_operand < 0) return OptionsOutcome::Run;
        operand = context->options.operands[context->options.chosen_operand];
    }
    if (std::strcmp(operand, "-") == 0) return OptionsOutcome::Run;
    context->options.input_path = strdup(operand);
    return context->options.input_path != nullptr ? OptionsOutcome::Run : OptionsOutcome::OutOfMemory;
}

// -n: the navigation file of the observations' version beside them.
bool add_navigation_beside(RunContext* context) {
    if (context->options.nav_path == nullptr) return true;
    const bool version3 = context->options.kind == find_output_kind("rinex3");
    if (!version3 && context->options.kind != find_output_kind("rinex"))
        return true;  // refused as out of scope
    return add_side_output(context, find_output_kind(version3 ? "rinex3-nav" : "rinex-nav"),
                           context->options.nav_path);
}

// After the last option: the operand, the side outputs, the options against the kinds.
OptionsOutcome finish_reading(RunContext* context) {
    const OptionsOutcome operands = take_operands(context);
    if (operands != OptionsOutcome::Run) return operands;
    if (!add_navigation_beside(context)) return OptionsOutcome::OutOfMemory;
    if (!options_apply_to_run(context)) return OptionsOutcome::BadValue;
    return settings_agree(context) ? OptionsOutcome::Run : OptionsOutcome::BadValue;
}

}  // namespace

OptionsOutcome parse_options(RunContext* context, int argc, char** argv) {
    if (!copy_arguments(context, argc, argv)) return OptionsOutcome::OutOfMemory;
    char** arguments = context->options.arguments;
    const int count = argc > 0 ? argc : 1;
    forget_earlier_errors();
    optind = 0;  // full rescan, also when called more than once in a process
    opterr = 1;
    for (;;) {
        const int optind_before = optind;
        const int code = getopt_long(count, arguments, kGetopt.letters, kGetopt.rows, nullptr);
        if (code == -1) {
            for (int i = optind; i < count; ++i) add_operand(context, arguments[i]);
            return finish_reading(context);
        }
        if (code == 1) {
            add_operand(context, optarg);
            continue;
        }
        if (code == '?') {
            if (is_explicit_question_mark(arguments, optind_before)) return OptionsOutcome::ShowUsage;
            return OptionsOutcome::UsageError;
        }
        const int32_t row = option_row_of_code(code);
        if (row < 0) return OptionsOutcome::UsageError;
        context->options.given[row] = true;
        const OptionsOutcome outcome = kOptionRows[row].take(context, optarg);
        if (outcome != OptionsOutcome::Run) return outcome;
    }
}

void print_version() {
    std::printf("%s %s\n", kProgramName, kRevision);
}

}  // namespace skytrawl
