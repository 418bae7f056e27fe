#include "driver/several_logs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/claimed_names.h"
#include "driver/diagnostics.h"
#include "driver/name_template.h"
#include "driver/run_end.h"
#include "driver/split_outputs.h"
#include "epoch/message_log.h"
#include "platform/child_processes.h"
#include "platform/stop_signals.h"

namespace skytrawl {

namespace {

// The order of the statuses, worst last: 0, 3, 128 + n, 1, and 2 (the command line
// refused: no log converted).
int severity(int status) {
    if (status == kExitSuccess) return 0;
    if (status == kExitNothingWritten) return 1;
    if (status > kExitBySignal) return 2;
    if (status == kExitUsageError) return 4;
    return 3;
}

int worse(int a, int b) {
    return severity(b) > severity(a) ? b : a;
}

// A file output named without a keyword would be each log's in turn.
bool is_fixed_name(const char* path) {
    return path != nullptr && std::strcmp(path, "+") != 0 && !name_has_keywords(path);
}

bool outputs_are_templates(const RunContext* plan) {
    if (plan->options.output_path == nullptr && plan->options.standard_names == StandardNames::None) {
        std::fprintf(stderr,
                     "%s: several logs to the standard output; name each log's output by a template "
                     "(-F %%i.obs) or by --name\n",
                     kProgramName);
        return false;
    }
    const char* paths[kMaxConsumers + 1] = {plan->options.output_path, plan->options.raw_path};
    uint32_t count = 2;
    for (uint32_t i = 1; i < plan->outputs.consumer_count; ++i)
        paths[count++] = plan->outputs.consumers[i].path;
    for (uint32_t i = 0; i < count; ++i) {
        if (!is_fixed_name(paths[i])) continue;
        std::fprintf(stderr,
                     "%s: %s: a fixed name for several logs; give each log's file a name of its own by a "
                     "template (%%i, %%r or the time keywords)\n",
                     kProgramName, paths[i]);
        return false;
    }
    return true;
}

// One log after the other in this process.
int run_in_turn(const RunContext* plan, int argc, char** argv, int32_t standard_input, LogRun run_log) {
    int status = kExitSuccess;
    for (uint32_t log = 0; log < plan->options.operand_count; ++log) {
        // A stop held during the last log is taken now; the next one's opening may wait.
        release_stop_signals();
        if (stop_signal_pending() != 0) break;  // no further log once a stop came
        claim_names_for_log(static_cast<int32_t>(log));
        name_log_in_messages(plan->options.operands[log]);
        const int log_status = run_log(argc, argv, standard_input, static_cast<int32_t>(log));
        name_log_in_messages(nullptr);
        if (log_status == kExitUsageError) return log_status;  // the command line's, not the log's
        status = worse(status, log_status);
        if (stop_signal_pending() != 0) break;
        give_free_memory_back();  // the last log's, so that each log runs in its own footprint
    }
    const int32_t stop = stop_signal_pending();
    return stop != 0 ? worse(status, kExitBySignal + stop) : status;
}

struct AtOnce {
    const RunContext* plan;
    int argc;
    char** argv;
    int32_t standard_input;
    LogRun run_log;
    int status;
};

int convert_log_in_child(void* data, uint32_t log) {
    const AtOnce* at_once = static_cast<const AtOnce*>(data);
    claim_names_for_log(static_cast<int32_t>(log));
    name_log_in_messages(at_once->plan->options.operands[log]);
    return at_once->run_log(at_once->argc, at_once->argv, at_once->standard_input, static_cast<int32_t>(log));
}

// A log's end; no further log once the command line was refused (not a log's fault).
bool take_log_status(void* data, int status) {
    AtOnce* at_once = static_cast<AtOnce*>(data);
    at_once->status = worse(at_once->status, status);
    return at_once->status != kExitUsageError;
}

void take_start_failure(void* data, int error) {
    report_system_error(error);
    AtOnce* at_once = static_cast<AtOnce*>(data);
    at_once->status = worse(at_once->status, kExitFailure);
}

// Up to `jobs` logs at once, each in a child process.
int run_at_once(const RunContext* plan, int argc, char** argv, int32_t standard_input, LogRun run_log) {
    AtOnce at_once{plan, argc, argv, standard_input, run_log, kExitSuccess};
    const ChildWork work{plan->options.operand_count, plan->options.jobs,
                         convert_log_in_child,        take_log_status,
                         take_start_failure,          &at_once};
    const int32_t stop_sent = run_in_children(work);
    return stop_sent != 0 ? worse(at_once.status, kExitBySignal + stop_sent) : at_once.status;
}

}  // namespace

bool take_jobs(RunContext* context, const char* value) {
    uint32_t jobs = 0;
    const char* c = value;
    for (; *c >= '0' && *c <= '9' && jobs <= kMostJobs; ++c)
        jobs = jobs * 10 + static_cast<uint32_t>(*c - '0');
    if (*c != '\0' || c == value || jobs == 0 || jobs > kMostJobs) {
        std::fprintf(stderr, "%s: -j %s: the logs converted at once are 1 to %u\n", kProgramName, value,
                     kMostJobs);
        return false;
    }
    context->options.jobs = jobs;
    return true;
}

int run_several_logs(const RunContext* plan, int argc, char** argv, int32_t standard_input, LogRun run_log) {
    if (!outputs_are_templates(plan) || !split_names_agree(plan)) return kExitUsageError;
    // A stop between two logs is taken as one during them, never by the default action.
    if (!install_stop_handlers() || !start_claimed_names()) {
        report_system_error(errno);
        return kExitFailure;
    }
    forget_stop_signal();
    // Windows starts no children: its logs are converted in turn whatever -j says.
    if (plan->options.jobs > 1 && children_can_be_started())
        return run_at_once(plan, argc, argv, standard_input, run_log);
    return run_in_turn(plan, argc, argv, standard_input, run_log);
}

}  // namespace skytrawl
