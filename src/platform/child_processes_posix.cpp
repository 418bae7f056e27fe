#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <initializer_list>
#ifdef __GLIBC__  // known once a C library header is in
#include <malloc.h>
#endif

#include "platform/child_processes.h"
#include "platform/stop_signals.h"

namespace skytrawl {

namespace {

constexpr uint32_t kMostChildren = 256;
constexpr int kExitBySignal = 128;
constexpr int kExitFailure = 1;

extern "C" void note_child_ended(int) {}

struct Children {
    pid_t pids[kMostChildren];
    uint32_t running;
};

// Reaps the children that have ended, each one's status to `work.ended` (false from it
// into `*starting`). True when one had.
bool reap_ended(Children* children, const ChildWork& work, bool* starting) {
    bool any = false;
    for (uint32_t i = 0; i < children->running;) {
        int wait_status = 0;
        const pid_t ended = waitpid(children->pids[i], &wait_status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        any = true;
        int status = kExitFailure;
        if (ended > 0 && WIFEXITED(wait_status)) status = WEXITSTATUS(wait_status);
        if (ended > 0 && WIFSIGNALED(wait_status)) status = kExitBySignal + WTERMSIG(wait_status);
        if (!work.ended(work.data, status)) *starting = false;
        children->pids[i] = children->pids[--children->running];
    }
    return any;
}

// The child's side of a fork: its piece of work, its lines on standard error whole.
[[noreturn]] void work_in_child(const sigset_t& mask, const ChildWork& work, uint32_t index) {
    std::signal(SIGCHLD, SIG_DFL);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    // A line written at once: the children's messages never mix within a line.
    static char line[4096];
    std::setvbuf(stderr, line, _IOLBF, sizeof line);
    const int status = work.run(work.data, index);
    std::fflush(stderr);
    _exit(status);
}

}  // namespace

bool children_can_be_started() {
    return true;
}

int32_t run_in_children(const ChildWork& work) {
    static Children children;
    children.running = 0;
    const uint32_t at_once = work.at_once < kMostChildren ? work.at_once : kMostChildren;
    sigset_t held, mask, waiting;
    sigemptyset(&held);
    for (int number : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, number);
    struct sigaction ended {};
    ended.sa_handler = note_child_ended;
    sigemptyset(&ended.sa_mask);
    struct sigaction previous {};
    if (sigprocmask(SIG_BLOCK, &held, &mask) != 0 || sigaction(SIGCHLD, &ended, &previous) != 0) {
        work.not_started(work.data, errno);
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        return 0;
    }
    waiting = mask;
    for (int number : {SIGCHLD, SIGINT, SIGTERM, SIGHUP}) sigdelset(&waiting, number);
    int32_t stop_sent = 0;
    bool starting = true;
    uint32_t next = 0;
    for (;;) {
        const int32_t stop = stop_signal_pending();
        if (stop != 0 && stop_sent == 0) {
            // Each child ends its piece as a stop ends a run; no further one is started.
            for (uint32_t i = 0; i < children.running; ++i) kill(children.pids[i], stop);
            stop_sent = stop;
            starting = false;
        }
        while (starting && next < work.count && children.running < at_once) {
            std::fflush(stdout);
            std::fflush(stderr);
            const pid_t pid = fork();
            if (pid == 0) work_in_child(mask, work, next);
            if (pid < 0) {
                work.not_started(work.data, errno);
                starting = false;  // wait for those running
                break;
            }
            children.pids[children.running++] = pid;
            ++next;
        }
        if (children.running == 0) break;
        if (!reap_ended(&children, work, &starting)) sigsuspend(&waiting);
    }
    sigaction(SIGCHLD, &previous, nullptr);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    return stop_sent;
}

void* shared_zeroed_memory(size_t size) {
    void* shared = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    return shared != MAP_FAILED ? shared : nullptr;
}

void release_shared_memory(void* memory, size_t size) {
    if (memory != nullptr) munmap(memory, size);
}

void give_free_memory_back() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void yield_to_others() {
    sched_yield();
}

}  // namespace skytrawl
