#include "driver/several_logs.h"

#include <sys/wait.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/claimed_names.h"
#include "driver/diagnostics.h"
#include "driver/name_template.h"
#include "driver/run.h"
#include "driver/run_end.h"
#include "driver/split_outputs.h"
#include "driver/stop_signals.h"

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
    if (plan->output_path == nullptr && plan->standard_names == StandardNames::None) {
        std::fprintf(stderr,
                     "%s: several logs to the standard output; name each log's output by a template "
                     "(-F %%i.obs) or by --name\n",
                     kProgramName);
        return false;
    }
    const char* paths[kMaxConsumers + 1] = {plan->output_path, plan->raw_path};
    uint32_t count = 2;
    for (uint32_t i = 1; i < plan->consumer_count; ++i) paths[count++] = plan->consumers[i].path;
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
    for (uint32_t log = 0; log < plan->operand_count; ++log) {
        // A stop held during the last log is taken now; the next one's opening may wait.
        release_stop_signals();
        if (stop_signal_pending() != 0) break;  // no further log once a stop came
        claim_names_for_log(static_cast<int32_t>(log));
        const int log_status = run_log(argc, argv, standard_input, static_cast<int32_t>(log));
        if (log_status == kExitUsageError) return log_status;  // the command line's, not the log's
        status = worse(status, log_status);
        if (stop_signal_pending() != 0) break;
#ifdef __GLIBC__
        malloc_trim(0);  // the last log's memory back, so that each log runs in its own footprint
#endif
    }
    const int32_t stop = stop_signal_pending();
    return stop != 0 ? worse(status, kExitBySignal + stop) : status;
}

extern "C" void note_child_ended(int) {}

struct Children {
    pid_t pids[kMostJobs];
    uint32_t running;
};

// Reaps the children that have ended, their statuses into `status`. True when one had.
bool reap_ended(Children* children, int* status) {
    bool any = false;
    for (uint32_t i = 0; i < children->running;) {
        int wait_status = 0;
        const pid_t ended = waitpid(children->pids[i], &wait_status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        any = true;
        int log_status = kExitFailure;
        if (ended > 0 && WIFEXITED(wait_status)) log_status = WEXITSTATUS(wait_status);
        if (ended > 0 && WIFSIGNALED(wait_status)) log_status = kExitBySignal + WTERMSIG(wait_status);
        *status = worse(*status, log_status);
        children->pids[i] = children->pids[--children->running];
    }
    return any;
}

// The child's side of a fork: its own run of the log, its lines on standard error whole.
[[noreturn]] void convert_in_child(const sigset_t& mask, int argc, char** argv, int32_t standard_input,
                                   LogRun run_log, int32_t log) {
    std::signal(SIGCHLD, SIG_DFL);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    // A line written at once: the logs' messages never mix within a line.
    static char line[4096];
    std::setvbuf(stderr, line, _IOLBF, sizeof line);
    claim_names_for_log(log);
    const int status = run_log(argc, argv, standard_input, log);
    std::fflush(stderr);
    _exit(status);
}

// Up to `jobs` logs at once, each in a child process.
int run_at_once(const RunContext* plan, int argc, char** argv, int32_t standard_input, LogRun run_log) {
    static Children children;
    children.running = 0;
    sigset_t held, mask, waiting;
    sigemptyset(&held);
    for (int number : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, number);
    struct sigaction ended {};
    ended.sa_handler = note_child_ended;
    sigemptyset(&ended.sa_mask);
    struct sigaction previous {};
    if (sigprocmask(SIG_BLOCK, &held, &mask) != 0 || sigaction(SIGCHLD, &ended, &previous) != 0) {
        report_system_error(errno);
        return kExitFailure;
    }
    waiting = mask;
    for (int number : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigdelset(&waiting, number);
    int status = kExitSuccess;
    int32_t stop_sent = 0;
    bool starting = true;
    uint32_t next = 0;
    for (;;) {
        const int32_t stop = stop_signal_pending();
        if (stop != 0 && stop_sent == 0) {
            // Each child ends its log as a stop ends a run; no further log is started.
            for (uint32_t i = 0; i < children.running; ++i) kill(children.pids[i], stop);
            stop_sent = stop;
            starting = false;
        }
        while (starting && next < plan->operand_count && children.running < plan->jobs) {
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid == 0)
                convert_in_child(mask, argc, argv, standard_input, run_log, static_cast<int32_t>(next));
            if (pid < 0) {
                report_system_error(errno);
                status = worse(status, kExitFailure);
                starting = false;  // wait for those running
                break;
            }
            children.pids[children.running++] = pid;
            ++next;
        }
        if (children.running == 0) break;
        if (!reap_ended(&children, &status)) sigsuspend(&waiting);
        if (status == kExitUsageError) starting = false;  // the command line's, not a log's
    }
    sigaction(SIGCHLD, &previous, nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    return stop_sent != 0 ? worse(status, kExitBySignal + stop_sent) : status;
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
    context->jobs = jobs;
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
    if (plan->jobs > 1) return run_at_once(plan, argc, argv, standard_input, run_log);
    return run_in_turn(plan, argc, argv, standard_input, run_log);
}

}  // namespace skytrawl
