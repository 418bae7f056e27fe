#include "platform/stop_signals.h"

#include <poll.h>

#include <cerrno>
#include <csignal>

namespace skytrawl {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t received_signal = 0;
sigset_t stop_set;   // the three stop signals
sigset_t wait_mask;  // the mask while waiting: the run's mask without them

extern "C" void record_stop_signal(int number) {
    if (received_signal == 0) received_signal = number;
}

}  // namespace

bool install_stop_handlers() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGPIPE, &ignore, nullptr) != 0) return false;

    sigemptyset(&stop_set);
    for (int number : kStopSignals) sigaddset(&stop_set, number);
    struct sigaction stop {};
    stop.sa_handler = record_stop_signal;
    stop.sa_mask = stop_set;
    stop.sa_flags = 0;  // no SA_RESTART: an interrupted wait returns to look at the flag
    for (int number : kStopSignals) {
        struct sigaction inherited {};
        if (sigaction(number, nullptr, &inherited) != 0) return false;
        if (inherited.sa_handler == SIG_IGN) continue;
        if (sigaction(number, &stop, nullptr) != 0) return false;
    }
    return true;
}

bool hold_stop_signals() {
    sigset_t previous;
    if (sigprocmask(SIG_BLOCK, &stop_set, &previous) != 0) return false;
    wait_mask = previous;
    for (int number : kStopSignals) sigdelset(&wait_mask, number);
    return true;
}

bool release_stop_signals() {
    return sigprocmask(SIG_UNBLOCK, &stop_set, nullptr) == 0;
}

void forget_stop_signal() {
    received_signal = 0;
}

int32_t stop_signal() {
    return received_signal;
}

int32_t stop_signal_pending() {
    if (received_signal != 0) return received_signal;
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    for (int number : kStopSignals) {
        if (sigismember(&pending, number) == 1 && sigismember(&stop_set, number) == 1) {
            received_signal = number;
            break;
        }
    }
    return received_signal;
}

int32_t wait_for_input(int32_t fd) {
    if (received_signal != 0) return 0;
    // The handler, if a signal is pending or arrives, runs inside ppoll, so none can
    // come between a look at the flag and the wait.
    pollfd watched{fd, POLLIN, 0};
    for (;;) {
        const int ready = ppoll(&watched, 1, nullptr, &wait_mask);
        if (received_signal != 0) return 0;
        if (ready >= 0) return ready;
        if (errno != EINTR) return -1;
    }
}

bool input_ready_now(int32_t fd) {
    pollfd watched{fd, POLLIN, 0};
    int ready;
    do { ready = poll(&watched, 1, 0); } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

}  // namespace skytrawl
