// The simulator's live receiver behind a pseudo-terminal, run as a child process for
// tests of receiver setup: it prints the terminal's path, then serves until stopped.
#pragma once
#include <sys/types.h>

#include <cstdio>
#include <string>

struct SimulatedReceiver {
    pid_t pid = -1;
    FILE* announcements = nullptr;  // the simulator's standard output
    std::string device;             // the terminal side of the pair
};

// Starts `simulator --serve-pty ARGS` (ARGS split at spaces) and reads the device's path.
// False when it could not be started.
bool start_simulated_receiver(const std::string& simulator, const std::string& args,
                              SimulatedReceiver* receiver);

// Waits for the simulator's "log sent: N bytes" line; N, or -1 when it ended first.
long wait_until_log_sent(SimulatedReceiver* receiver);

// Stops it (SIGTERM) and waits for it.
void stop_simulated_receiver(SimulatedReceiver* receiver);
