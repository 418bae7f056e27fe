#include "driver/run.h"

#include <cerrno>
#include <cstdio>

#include "driver/consumers.h"
#include "driver/context_lifetime.h"
#include "driver/diagnostics.h"
#include "driver/files.h"
#include "driver/frame_delivery.h"
#include "driver/live_input.h"
#include "driver/nothing_written.h"
#include "driver/options.h"
#include "driver/output_kinds.h"
#include "driver/output_names.h"
#include "driver/raw_copy.h"
#include "driver/reader.h"
#include "driver/receiver_setup_run.h"
#include "driver/run_context.h"
#include "driver/run_end.h"
#include "driver/several_logs.h"
#include "driver/split_outputs.h"
#include "platform/file_access.h"
#include "platform/stop_signals.h"

namespace skytrawl {

namespace {

int release_with(RunContext* context, int status) {
    release_consumers(context);
    run_context_release(context);
    return status;
}

// 128 + the stop signal that came, else `status`.
int stopped_or(int status) {
    const int32_t stop = stop_signal_pending();
    return stop != 0 ? kExitBySignal + stop : status;
}

// Handles the options that end the run before any file is opened.
int finish_options(RunContext* context, OptionsOutcome outcome) {
    switch (outcome) {
    case OptionsOutcome::ShowVersion: print_version(); return release_with(context, kExitSuccess);
    case OptionsOutcome::ShowUsage: print_usage(stdout); return release_with(context, kExitSuccess);
    case OptionsOutcome::UsageError: print_usage(stderr); return release_with(context, kExitUsageError);
    case OptionsOutcome::WrongOutputType:
        std::fputs("Wrong output type\nOutput types: ", stderr);
        print_output_kind_names(stderr);
        std::fputs("\n", stderr);
        return release_with(context, kExitFailure);
    case OptionsOutcome::OutOfMemory: report_system_error(ENOMEM); return release_with(context, kExitFailure);
    case OptionsOutcome::BadValue: return release_with(context, kExitUsageError);
    case OptionsOutcome::BadLineSpeed: print_usage(stderr); return release_with(context, kExitUsageError);
    case OptionsOutcome::Run: break;
    }
    return kExitSuccess;
}

// Someone who types "skytrawl" alone at the shell is read from the terminal: say so
// once, and how to name a log or a receiver instead (not to one who named it: -f -).
void say_when_reading_the_terminal(const RunContext* context) {
    const bool named =
        context->options.given[option_row_named("infile")] || context->options.operand_count > 0;
    if (named || context->options.receiver_setup != ReceiverSetup::None ||
        !is_interactive_terminal(context->input.standard_input))
        return;
    std::fprintf(stderr,
                 "%s: reading SiRF binary from the terminal (Ctrl-D ends it); name a log to convert it "
                 "(%s LOG) or a receiver's device (-f /dev/ttyUSB0)\n",
                 kProgramName, kProgramName);
}

// Ends a run that goes no further than receiver setup: --setup-only, a setup that
// failed (reported already) or one a stop signal ended. Nothing was converted.
int end_after_setup(RunContext* context, SetupRunOutcome setup) {
    release_consumers(context);
    const RunEnd end{0, close_output(context), close_raw_copy(context), stop_signal_pending()};
    end_live_input(context);
    int status = report_run_end(context, end);
    if (setup == SetupRunOutcome::Failed) status = kExitFailure;
    run_context_release(context);
    return status;
}

// The run of the command line, or with several logs the run of operand `log` alone
// (-1: as the command line names its input).
int run_log(int argc, char** argv, int32_t standard_input, int32_t log) {
    RunContext* context = run_context_create();
    if (context == nullptr) {
        report_system_error(ENOMEM);
        return kExitFailure;
    }
    context->input.standard_input = standard_input;
    context->options.chosen_operand = log;
    // A stop that came for a run of several logs ends the log in hand as well.
    if (log < 0) forget_stop_signal();
    // The C library prints the exponents of %e, %E and %g with at least two digits
    // (1.5e+01), which every output kind relies on; nothing to select here.

    prepare_standard_streams(kProgramName);
    const OptionsOutcome outcome = parse_options(context, argc, argv);
    if (outcome != OptionsOutcome::Run) return finish_options(context, outcome);
    if (log < 0 && context->options.operand_count > 1) {
        const int status = run_several_logs(context, argc, argv, standard_input, run_log);
        return release_with(context, status);
    }

    // The stop handlers before any file is opened: an early signal ends the run as a
    // late one does, never by the default action once an output was truncated.
    if (!install_stop_handlers()) {
        report_system_error(errno);
        return release_with(context, kExitFailure);
    }
    if (!open_input(context)) return release_with(context, stopped_or(kExitFailure));
    if (!line_speed_applies(context) || !receiver_setup_applies(context))
        return release_with(context, kExitUsageError);
    if (!split_names_agree(context)) return release_with(context, kExitUsageError);
    if (const int refused = plan_named_outputs(context)) return release_with(context, refused);
    switch (open_run_outputs(context)) {
    case OutputsOpened::Open: break;
    case OutputsOpened::Refused: return release_with(context, kExitFailure);
    case OutputsOpened::Stopped: return release_with(context, stopped_or(kExitFailure));
    }
    if (!start_consumers(context)) return release_with(context, kExitFailure);
    if (!start_live_input(context)) return release_with(context, kExitFailure);
    if (context->options.receiver_setup != ReceiverSetup::None) {
        const SetupRunOutcome setup = run_receiver_setup(context);
        if (setup != SetupRunOutcome::Ready || context->options.receiver_setup != ReceiverSetup::ThenConvert)
            return end_after_setup(context, setup);
    }
    say_when_reading_the_terminal(context);

    // Runs to the end of the input, a failure or a stop signal; a stop ends as the input's end does.
    const int32_t read_error = read_packets(context);
    // The kinds' last writes while every output is sound: also after a read error (a
    // device unplugged), so that what was converted is written out whole (the held fix,
    // the header lines filled at the end, the report page).
    if (context->outputs.main_errno == 0) finish_consumers(context);
    // The names the end completes, before the end-of-run lines name the files.
    const int32_t naming_error = name_outputs_at_end(context);
    const KindOutcome kind_outcome = consumers_outcome(context);
    release_consumers(context);
    const int32_t side_error = close_side_outputs(context);
    RunEnd end{read_error, close_output(context), close_raw_copy(context), stop_signal_pending()};
    end_live_input(context);
    // An error outranks a stop, a stop an empty result; an empty input is no failure of anyone's.
    int status = report_run_end(context, end);
    if (side_error != 0 || naming_error != 0) status = kExitFailure;  // an error outranks a stop too
    // A live run stopped before anything was written says why as well (a receiver still
    // speaking NMEA), keeping the signal's status.
    const bool says_why = status == kExitSuccess || (end.stop_signal != 0 && status != kExitFailure);
    if (says_why && kind_outcome.records_written == 0 && context->reader.bytes_read > 0) {
        report_nothing_written(context, kind_outcome);
        if (status == kExitSuccess) status = kExitNothingWritten;
    }
    run_context_release(context);
    return status;
}

}  // namespace

int run_skytrawl(int argc, char** argv) {
    return run_skytrawl_reading(argc, argv, 0);
}

int run_skytrawl_reading(int argc, char** argv, int32_t standard_input) {
    return run_log(argc, argv, standard_input, -1);
}

}  // namespace skytrawl
