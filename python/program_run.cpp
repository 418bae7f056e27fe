#include "program_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "driver/run.h"
#include "driver/run_end.h"

namespace skytrawl {

namespace {

std::mutex command_line_mutex;

constexpr int kSignalsTheRunSets[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

// The process's signal state as it was before a run.
struct SignalState {
    struct sigaction actions[4];
    sigset_t mask;
};

void save_signals(SignalState* state) {
    for (int i = 0; i < 4; ++i) sigaction(kSignalsTheRunSets[i], nullptr, &state->actions[i]);
    pthread_sigmask(SIG_SETMASK, nullptr, &state->mask);
}

// The interpreter's handlers first, then the mask: a stop signal the run held back
// reaches the interpreter (a KeyboardInterrupt for Ctrl-C).
void restore_signals(const SignalState& state) {
    for (int i = 0; i < 4; ++i) sigaction(kSignalsTheRunSets[i], &state.actions[i], nullptr);
    pthread_sigmask(SIG_SETMASK, &state.mask, nullptr);
}

// A stream into memory; its text is taken when it is closed.
struct MemoryStream {
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = nullptr;
    MemoryStream() { stream = open_memstream(&text, &size); }
    std::string close() {
        if (stream != nullptr) std::fclose(stream);
        stream = nullptr;
        std::string taken = text != nullptr ? std::string(text, size) : std::string();
        std::free(text);
        text = nullptr;
        return taken;
    }
    ~MemoryStream() { close(); }
};

}  // namespace

void lock_command_line() {
    command_line_mutex.lock();
}

void unlock_command_line() {
    command_line_mutex.unlock();
}

ProgramRun run_program(const std::vector<std::string>& arguments, int32_t standard_input) {
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.emplace_back("skytrawl");
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    MemoryStream output, diagnostics;
    ProgramRun run{kExitFailure, {}, {}};
    if (output.stream == nullptr || diagnostics.stream == nullptr) {
        run.diagnostics = "skytrawl: out of memory\n";
        return run;
    }
    std::lock_guard<std::mutex> one_run(command_line_mutex);
    SignalState signals;
    save_signals(&signals);
    FILE* const saved_output = stdout;
    FILE* const saved_diagnostics = stderr;
    stdout = output.stream;
    stderr = diagnostics.stream;
    run.status = run_skytrawl_reading(static_cast<int>(words.size()), argv.data(),
                                      standard_input >= 0 ? standard_input : 0);
    std::fflush(stdout);
    std::fflush(stderr);
    stdout = saved_output;
    stderr = saved_diagnostics;
    restore_signals(signals);
    run.output = output.close();
    run.diagnostics = diagnostics.close();
    return run;
}

}  // namespace skytrawl
