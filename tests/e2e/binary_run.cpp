/*
 * Starts the program named by SKYTRAWL_BIN as a child process with chosen standard input and
 * output, waits for it to end and returns its exit status with the text it wrote. run_binary first
 * records the redirections as spawn file actions, then spawns, feeds the input pipe from a second
 * thread if there is one, waits, and only then reads the temporary files that caught the output.
 * The remaining functions supply a scratch directory, paths in the source tree and simulated logs.
 */
#include "binary_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// A variable set to the empty string counts as not set.
std::string env_or_throw(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') throw std::runtime_error(std::string(name) + " is not set");
    return value;
}

// mkstemp fills in the X's in place, so the name must be a writable array. The caller closes the
// descriptor and removes the file.
int temp_file(std::string& path) {
    char name[] = "/tmp/skytrawl-e2e-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    path = name;
    return fd;
}

// Takes over fd: closing it is what gives the reader its end of input. A failed write, as when the
// reader has exited, just ends the copy.
void write_all(int fd, const Bytes& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace

BinaryRun run_binary(const std::vector<std::string>& args, const BinaryInput& input,
                     const std::string& stdout_path, bool ignore_sigpipe) {
    const std::string binary = env_or_throw("SKYTRAWL_BIN");
    std::vector<std::string> storage{binary};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into storage, so it must be complete before this loop and unchanged until
    // the spawn.
    for (std::string& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);

    int stdin_pipe[2] = {-1, -1};
    int stdin_socket[2] = {-1, -1};
    if (input.kind == Stdin::failing_socket) {
        if (socketpair(AF_UNIX, SOCK_STREAM, 0, stdin_socket) != 0)
            throw std::runtime_error("socketpair failed");
        // Written before the child exists, so the bytes must fit in the socket's buffer.
        if (write(stdin_socket[1], input.bytes.data(), input.bytes.size()) !=
            static_cast<ssize_t>(input.bytes.size()))
            throw std::runtime_error("socket write failed");
        // The flag belongs to the open socket, not to the descriptor, so the child's copy on 0 is
        // non-blocking too.
        fcntl(stdin_socket[0], F_SETFL, fcntl(stdin_socket[0], F_GETFL) | O_NONBLOCK);
        posix_spawn_file_actions_adddup2(&actions, stdin_socket[0], 0);
        posix_spawn_file_actions_addclose(&actions, stdin_socket[1]);
    } else if (input.kind == Stdin::pipe) {
        if (pipe(stdin_pipe) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_adddup2(&actions, stdin_pipe[0], 0);
        // If the child kept its copy of the writing end, its own standard input would never end.
        posix_spawn_file_actions_addclose(&actions, stdin_pipe[1]);
    } else {
        const std::string path = input.kind == Stdin::file ? input.path : "/dev/null";
        posix_spawn_file_actions_addopen(&actions, 0, path.c_str(), O_RDONLY, 0);
    }

    std::string out_path, err_path;
    // Files rather than pipes: the child can write any amount while nobody drains it.
    const int out_fd = temp_file(out_path);
    const int err_fd = temp_file(err_path);
    int stdout_pipe[2] = {-1, -1};
    if (ignore_sigpipe) {
        if (pipe(stdout_pipe) != 0) throw std::runtime_error("pipe failed");
        // Nobody will read, from the start: every write of the child fails.
        close(stdout_pipe[0]);
        posix_spawn_file_actions_adddup2(&actions, stdout_pipe[1], 1);
    } else if (!stdout_path.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    }
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);

    // An ignored signal stays ignored across exec.
    struct sigaction previous {};
    if (ignore_sigpipe) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previous);
    }
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    // The disposition is process-wide, so it is put back as soon as the child has inherited it.
    if (ignore_sigpipe) sigaction(SIGPIPE, &previous, nullptr);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + binary);

    if (ignore_sigpipe) { close(stdout_pipe[1]); }
    std::thread feeder;
    if (input.kind == Stdin::pipe) {
        // With no reading end left here, the feeder's write fails once the child is gone, and the
        // join below returns.
        close(stdin_pipe[0]);
        // Writes to a reader that may stop early must not kill the test program.
        signal(SIGPIPE, SIG_IGN);
        feeder = std::thread(write_all, stdin_pipe[1], input.bytes);
    }
    if (stdin_socket[0] >= 0) close(stdin_socket[0]);
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    if (stdin_socket[1] >= 0) close(stdin_socket[1]);  // open until the end: no end of input
    if (feeder.joinable()) feeder.join();

    BinaryRun run;
    // A child that exits with 2 gives 2; one killed by SIGKILL (9) gives 137.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
    run.out = read_file(out_path);
    run.err = read_file(err_path);
    close(out_fd);
    close(err_fd);
    std::remove(out_path.c_str());
    std::remove(err_path.c_str());
    return run;
}

ScratchDir::ScratchDir() {
    char name[] = "/tmp/skytrawl-e2e-dir-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = name;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string ScratchDir::write(const std::string& name, const Bytes& bytes) const {
    const std::string file = path(name);
    // The temporary stream is closed at the end of this statement, so the file is complete when
    // its path is returned.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

std::string source_path(const std::string& relative) {
    return env_or_throw("SKYTRAWL_SOURCE") + "/" + relative;
}

// The options go into the command as given, so they may hold several arguments. The log's name is
// fixed: a second call with the same directory names the same file.
std::string simulated_log(const ScratchDir& dir, const std::string& options) {
    const char* binary = std::getenv("SKYTRAWL_BIN");
    if (binary == nullptr) return "";
    const std::string simulate = simulator_path(binary), log = dir.path("log.sirf");
    if (access(simulate.c_str(), X_OK) != 0) return "";
    if (run(quoted(simulate) + " " + options + " -o " + quoted(log)) != 0) return "";
    return log;
}
