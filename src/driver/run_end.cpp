#include "driver/run_end.h"

#include <cerrno>

#include "driver/diagnostics.h"
#include "driver/live_input.h"
#include "platform/stop_signals.h"

namespace skytrawl {

int report_run_end(const RunContext* context, const RunEnd& end) {
    bool failed = false;
    if (end.read_error != 0) {
        failed = true;
        report(input_name(context), read_error_text(end.read_error));
    }
    const bool consumer_gone = end.write_error == EPIPE || end.raw_error == EPIPE;
    if (end.write_error != 0 && end.write_error != EPIPE) {
        failed = true;
        report_error(output_name(context), end.write_error);
    }
    if (end.raw_error != 0 && end.raw_error != EPIPE) {
        failed = true;
        report_error(context->options.raw_path, end.raw_error);
    }
    if (failed) return kExitFailure;
    if (end.stop_signal != 0) return kExitBySignal + end.stop_signal;
    if (consumer_gone) return kExitBySignal + kBrokenPipeSignal;
    return kExitSuccess;
}

}  // namespace skytrawl
