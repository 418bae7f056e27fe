#include "support/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/binary.h"

namespace {

int scratch_file(std::string& path) {
    char name[] = "/tmp/skytrawl-run-XXXXXX";
    const int fd = mkostemp(name, O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    path = name;
    return fd;
}

void write_all(int fd, const Bytes& bytes, size_t repeat) {
    for (size_t copy = 0; copy < repeat; ++copy)
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {  // the program stopped reading
                close(fd);
                return;
            }
            done += static_cast<size_t>(n);
        }
    close(fd);
}

void read_all(int fd, std::string& into) {
    char chunk[8192];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        into.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
}

int open_or_throw(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + path);
    return fd;
}

// The other end of the program's standard input, and the descriptor it reads.
struct InputEnds {
    int program = -1;
    int feeder = -1;  // a pipe's write end, fed by a thread
    int held = -1;    // a socket's other end, open until the program has ended
};

InputEnds input_ends(const ProgramInput& input) {
    InputEnds ends;
    int pair[2];
    switch (input.kind) {
    case Stdin::none: ends.program = open_or_throw("/dev/null", O_RDONLY); break;
    case Stdin::file: ends.program = open_or_throw(input.path, O_RDONLY); break;
    case Stdin::pipe:
        if (pipe2(pair, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        ends.program = pair[0];
        ends.feeder = pair[1];
        break;
    case Stdin::failing_socket:
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            throw std::runtime_error("socketpair failed");
        if (write(pair[1], input.bytes.data(), input.bytes.size()) !=
            static_cast<ssize_t>(input.bytes.size()))
            throw std::runtime_error("socket write failed");
        fcntl(pair[0], F_SETFL, fcntl(pair[0], F_GETFL) | O_NONBLOCK);
        ends.program = pair[0];
        ends.held = pair[1];
        break;
    }
    return ends;
}

}  // namespace

pid_t start_child(const std::vector<std::string>& words, ChildStreams streams, ChildSettings settings) {
    // Everything the child needs is made before the fork: after it, only calls that are
    // safe in the child of a threaded program.
    std::vector<std::string> storage = words;
    std::vector<char*> argv;
    for (std::string& w : storage) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        if (settings.new_session) setsid();
        dup2(streams.in, 0);
        dup2(streams.out, 1);
        dup2(streams.err, 2);
        struct sigaction pipe_action {};
        pipe_action.sa_handler = settings.sigpipe_ignored ? SIG_IGN : SIG_DFL;
        sigaction(SIGPIPE, &pipe_action, nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int wait_child(pid_t pid, long* max_rss_kb) {
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {}
    if (max_rss_kb != nullptr) *max_rss_kb = usage.ru_maxrss;
    return exit_status(status);
}

int exit_status(int wait_status) {
    return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

ProgramRun run_program(const std::vector<std::string>& args, const ProgramInput& input,
                       const ProgramOutput& output) {
    return run_program_as({skytrawl_binary()}, args, input, output);
}

ProgramRun run_program_as(const std::vector<std::string>& program, const std::vector<std::string>& args,
                          const ProgramInput& input, const ProgramOutput& output) {
    std::vector<std::string> words = program;
    words.insert(words.end(), args.begin(), args.end());

    const InputEnds in = input_ends(input);
    std::string out_path, err_path;
    const int err_fd = scratch_file(err_path);
    int out_fd = -1, out_pipe = -1;
    switch (output.kind) {
    case Stdout::capture: out_fd = scratch_file(out_path); break;
    case Stdout::file: out_fd = open_or_throw(output.path, O_WRONLY | O_CREAT | O_TRUNC); break;
    case Stdout::append: out_fd = open_or_throw(output.path, O_WRONLY | O_CREAT | O_APPEND); break;
    case Stdout::pipe:
    case Stdout::gone:
        int pair[2];
        if (pipe2(pair, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        out_fd = pair[1];
        out_pipe = pair[0];
        if (output.kind == Stdout::gone) {
            close(out_pipe);  // nobody reads, from the start: every write of the program fails
            out_pipe = -1;
        }
        break;
    }

    const pid_t pid =
        start_child(words, {in.program, out_fd, err_fd}, {.sigpipe_ignored = output.kind == Stdout::gone});
    close(in.program);
    close(out_fd);
    std::thread feeder, collector;
    if (in.feeder >= 0) {
        std::signal(SIGPIPE, SIG_IGN);  // a program that stops reading must not end the test
        feeder = std::thread(write_all, in.feeder, std::cref(input.bytes), input.repeat);
    }
    ProgramRun run;
    if (out_pipe >= 0) collector = std::thread(read_all, out_pipe, std::ref(run.out));
    run.status = wait_child(pid, &run.max_rss_kb);
    if (in.held >= 0) close(in.held);
    if (feeder.joinable()) feeder.join();
    if (collector.joinable()) collector.join();

    if (!out_path.empty()) {
        run.out = read_file(out_path);
        std::remove(out_path.c_str());
    }
    run.err = read_file(err_path);
    close(err_fd);
    std::remove(err_path.c_str());
    return run;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream split(text);
    for (std::string word; split >> word;) words.push_back(word);
    return words;
}

std::string simulated_log(const TempDir& dir, const std::string& options, const std::string& name) {
    const std::string log = dir / name;
    std::vector<std::string> words{simulator_binary()};
    for (std::string& word : words_of(options)) words.push_back(word);
    words.push_back("-o");
    words.push_back(log);
    const int none = open_or_throw("/dev/null", O_RDWR);
    const pid_t pid = start_child(words, {none, none, STDERR_FILENO});
    close(none);
    if (wait_child(pid) != 0) throw std::runtime_error("the simulator failed: " + options);
    return log;
}
