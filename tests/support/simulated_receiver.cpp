#include "support/simulated_receiver.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "support/program_run.h"

bool start_simulated_receiver(const std::string& simulator, const std::string& args,
                              SimulatedReceiver* receiver) {
    std::vector<std::string> words{simulator, "--serve-pty"};
    for (std::string& word : words_of(args)) words.push_back(word);
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return false;
    const int none = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const pid_t pid = start_child(words, {none, out[1], STDERR_FILENO});
    close(none);
    close(out[1]);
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
        wait_child(receiver->pid);
        receiver->pid = -1;
    }
    if (receiver->announcements != nullptr) {
        std::fclose(receiver->announcements);
        receiver->announcements = nullptr;
    }
}
