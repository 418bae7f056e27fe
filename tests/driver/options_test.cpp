// Reading the command line into the run context.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/decode.h"
#include "driver/context_lifetime.h"
#include "driver/options.h"
#include "driver/run_context.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// A row holds the arguments and the state expected after parse_options, early ends included: what
// was read before the stopping option stays in the context, and what follows it has no effect.
struct OptionsCase {
    std::vector<std::string> args;  // after the program name
    OptionsOutcome outcome;
    const char* input_path;   // nullptr: standard input
    const char* output_path;  // nullptr: standard output
    const char* kind;         // the -o name
    uint32_t gsw230;          // 1: -2 given
    bool library_diagnostic;  // getopt_long wrote a line to standard error
};

std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += a + " ";
    return text;
}

const OptionsCase kCases[] = {
    {{}, OptionsOutcome::Run, nullptr, nullptr, "nmea", 0, false},
    {{"-f", "in.sirf", "-F", "out.txt", "-o", "dump", "-2"},
     OptionsOutcome::Run,
     "in.sirf",
     "out.txt",
     "dump",
     1,
     false},
    {{"--infile", "a", "--outfile=b", "--outtype", "rinex-nav", "--gsw230"},
     OptionsOutcome::Run,
     "a",
     "b",
     "rinex-nav",
     1,
     false},
    {{"-o", "rinex"}, OptionsOutcome::Run, nullptr, nullptr, "rinex", 0, false},
    {{"-o", "rtcm", "-o", "nmea"}, OptionsOutcome::Run, nullptr, nullptr, "nmea", 0, false},
    // The last of repeated paths wins, and "-" goes back to the standard stream.
    {{"-f", "a", "-f", "b", "-F", "c", "-F", "d"}, OptionsOutcome::Run, "b", "d", "nmea", 0, false},
    {{"-f", "a", "-f", "-", "-F", "c", "-F", "-"}, OptionsOutcome::Run, nullptr, nullptr, "nmea", 0, false},
    {{"-fa", "-Fb", "-odump"}, OptionsOutcome::Run, "a", "b", "dump", 0, false},
    // One operand is the input, wherever it stands; "-" and "--" as for -f.
    {{"log.sirf", "-o", "dump"}, OptionsOutcome::Run, "log.sirf", nullptr, "dump", 0, false},
    {{"-o", "dump", "log.sirf", "-2"}, OptionsOutcome::Run, "log.sirf", nullptr, "dump", 1, false},
    {{"-o", "dump", "--", "-2"}, OptionsOutcome::Run, "-2", nullptr, "dump", 0, false},
    {{"-F", "out", "-"}, OptionsOutcome::Run, nullptr, "out", "nmea", 0, false},
    // Beside -f it is refused with a message; several are several logs, none the input
    // of the run that hands each to a run of its own.
    {{"-f", "a", "b"}, OptionsOutcome::BadValue, "a", nullptr, "nmea", 0, true},
    {{"b", "-f", "-"}, OptionsOutcome::BadValue, nullptr, nullptr, "nmea", 0, true},
    {{"a", "-o", "dump", "b"}, OptionsOutcome::Run, nullptr, nullptr, "dump", 0, false},
    {{"-o", "Dump"}, OptionsOutcome::WrongOutputType, nullptr, nullptr, "nmea", 0, false},
    {{"-o", "dump", "-f", "x", "-o", "rinex-na"},
     OptionsOutcome::WrongOutputType,
     "x",
     nullptr,
     "dump",
     0,
     false},
    {{"-o", "bad", "-v"}, OptionsOutcome::WrongOutputType, nullptr, nullptr, "nmea", 0, false},
    // -v, -h, -? and --help end the scan at once.
    {{"-v", "-o", "bad"}, OptionsOutcome::ShowVersion, nullptr, nullptr, "nmea", 0, false},
    {{"--version", "-x"}, OptionsOutcome::ShowVersion, nullptr, nullptr, "nmea", 0, false},
    {{"-2", "-h", "-o", "bad", "-f", "x"}, OptionsOutcome::ShowUsage, nullptr, nullptr, "nmea", 1, false},
    {{"--help", "-o", "bad"}, OptionsOutcome::ShowUsage, nullptr, nullptr, "nmea", 0, false},
    {{"-?", "-o", "bad"}, OptionsOutcome::ShowUsage, nullptr, nullptr, "nmea", 0, false},
    {{"-2?"}, OptionsOutcome::ShowUsage, nullptr, nullptr, "nmea", 1, false},
    {{"--gsw230", "-?2"}, OptionsOutcome::ShowUsage, nullptr, nullptr, "nmea", 1, false},
    // Errors reported by the option library.
    {{"-x", "-v"}, OptionsOutcome::UsageError, nullptr, nullptr, "nmea", 0, true},
    {{"-o", "dump", "-f"}, OptionsOutcome::UsageError, nullptr, nullptr, "dump", 0, true},
    {{"--infile"}, OptionsOutcome::UsageError, nullptr, nullptr, "nmea", 0, true},
    {{"--bogus"}, OptionsOutcome::UsageError, nullptr, nullptr, "nmea", 0, true},
    {{"--out", "x"}, OptionsOutcome::UsageError, nullptr, nullptr, "nmea", 0, true},
    {{"--help=1"}, OptionsOutcome::UsageError, nullptr, nullptr, "nmea", 0, true},
};

TEST(Options, ReadInCommandLineOrder) {
    for (const OptionsCase& c : kCases) {
        std::vector<std::string> storage{"skytrawl"};
        storage.insert(storage.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& s : storage) argv.push_back(s.data());
        argv.push_back(nullptr);

        RunContext* context = run_context_create();
        ASSERT_NE(context, nullptr);
        CapturedStderr errors;
        const OptionsOutcome outcome = parse_options(context, static_cast<int>(storage.size()), argv.data());
        const std::string diagnostic = errors.text();

        const std::string what = joined(c.args);
        EXPECT_EQ(outcome, c.outcome) << what;
        EXPECT_STREQ(context->options.input_path, c.input_path) << what;
        EXPECT_STREQ(context->options.output_path, c.output_path) << what;
        EXPECT_STREQ(context->options.kind->name, c.kind) << what;
        EXPECT_EQ(context->options.setup.decode_options, c.gsw230 != 0 ? kAlternateDoubleOrder : 0u) << what;
        EXPECT_EQ(!diagnostic.empty(), c.library_diagnostic) << what << ": " << diagnostic;
        run_context_release(context);
    }
}

// Each scan starts afresh: the library's memory of an earlier error (its optopt) does
// not turn a later explicit -? into a usage error.
TEST(Options, AnExplicitQuestionMarkAfterAnEarlierErrorIsStillHelp) {
    // Each pair is two separate scans of one argument, so in the second pair -? is not the value
    // of -f. The first scan fails on an unknown option or a missing value; the second must still
    // ask for help, also when ? follows 2 in one argument.
    for (const std::vector<std::string>& scans : std::vector<std::vector<std::string>>{
             {"-x", "-?"}, {"-f", "-?"}, {"--infile", "-?"}, {"-x", "-2?"}}) {
        OptionsOutcome last = OptionsOutcome::Run;
        for (const std::string& arg : scans) {
            // These strings live for one scan only, so a position the library kept from the
            // previous argv would point into a string that is gone.
            std::string program = "skytrawl", value = arg;
            char* argv[] = {program.data(), value.data(), nullptr};
            RunContext* context = run_context_create();
            ASSERT_NE(context, nullptr);
            CapturedStderr errors;
            last = parse_options(context, 2, argv);
            errors.text();
            run_context_release(context);
        }
        EXPECT_EQ(last, OptionsOutcome::ShowUsage) << scans[0] << " then " << scans[1];
    }
}

TEST(RunContext, StartsWithItsInitialValues) {
    RunContext* context = run_context_create();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->options.input_path, nullptr);
    EXPECT_EQ(context->options.output_path, nullptr);
    EXPECT_STREQ(context->options.kind->name, "nmea");
    EXPECT_EQ(context->options.setup.decode_options, 0u);
    EXPECT_EQ(context->input.fd, -1);
    EXPECT_EQ(context->reader.read_pos, 0u);
    EXPECT_EQ(context->reader.read_end, 0u);
    EXPECT_EQ(context->reader.read_errno, 0);
    EXPECT_EQ(context->outputs.main, nullptr);
    EXPECT_EQ(context->outputs.consumer_count, 1u);
    run_context_release(context);
}

// Every output kind relies on two-digit exponents.
TEST(Formatting, ExponentsHaveTwoDigits) {
    char text[64];
    // C pads an exponent to at least two digits, so 12e6 ends in e+07 and 2.5e-7 in e-07. The
    // result is 47 characters, which fits the 64.
    std::snprintf(text, sizeof text, "%.10e|%E|%g|%.3e", 12e6, 1.5e1, 2.5e-7, 0.0);
    EXPECT_STREQ(text, "1.2000000000e+07|1.500000E+01|2.5e-07|0.000e+00");
}

}  // namespace
