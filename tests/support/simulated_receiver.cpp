/*
 * Forks a child that runs the simulator with its standard output on a pipe, then reads that pipe
 * line by line: the first line is the device's path, and later ones are scanned for the sent-log
 * line. The child's pid and the pipe's read end stay in the SimulatedReceiver from start to stop,
 * so waiting needs a successful start before it.
 */
#include "support/simulated_receiver.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

bool start_simulated_receiver(const std::string& simulator, const std::string& args,
                              SimulatedReceiver* receiver) {
    std::vector<std::string> words{simulator, "--serve-pty"};
    std::istringstream split(args);
    for (std::string w; split >> w;) words.push_back(w);
    int out[2];
    if (pipe(out) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. The pipe then ends without a line, so the parent's first
        // fgets returns null.
        _exit(127);
    }
    // While the parent held this write end, its reads could not see end of file after the child
    // exits.
    close(out[1]);
    // Stored before the path is read, so stop can still end the child when start returns false.
    receiver->pid = pid;
    receiver->announcements = fdopen(out[0], "r");
    char line[256];
    if (receiver->announcements == nullptr ||
        std::fgets(line, sizeof line, receiver->announcements) == nullptr)
        return false;
    line[std::strcspn(line, "\n")] = '\0';
    receiver->device = line;
    return !receiver->device.empty();
}

long wait_until_log_sent(SimulatedReceiver* receiver) {
    char line[256];
    while (std::fgets(line, sizeof line, receiver->announcements) != nullptr) {
        long bytes = 0;
        if (std::sscanf(line, "log sent: %ld bytes", &bytes) == 1) return bytes;
    }
    return -1;
}

void stop_simulated_receiver(SimulatedReceiver* receiver) {
    if (receiver->pid > 0) {
        kill(receiver->pid, SIGTERM);
        waitpid(receiver->pid, nullptr, 0);
        receiver->pid = -1;
    }
    if (receiver->announcements != nullptr) {
        std::fclose(receiver->announcements);
        receiver->announcements = nullptr;
    }
}
