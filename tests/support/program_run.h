// The one runner of the tests' child processes: the built program (or the simulator)
// started with its arguments and standard streams, and what it did collected. Whole
// runs go through run_program; live ones, fed and watched event by event, through
// LiveRun (support/live_run.h), which starts its child the same way.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/external_tools.h"
#include "support/frame_builder.h"

enum class Stdin {
    none,            // /dev/null
    pipe,            // `bytes` written into a pipe, then its end
    file,            // redirected from `path`
    failing_socket,  // a non-blocking socket that holds `bytes` and then, its writer still
                     // open, fails the next read (EAGAIN): a read error after good input
};

enum class Stdout {
    capture,  // a temporary file (seekable, like a real output file) read into `out`
    pipe,     // a pipe (not seekable, like | cat) read into `out`
    file,     // into `path`, made anew; `out` stays empty
    append,   // appended to `path` (>>); `out` stays empty
    gone,     // a pipe whose reader has gone from the start, SIGPIPE ignored (| head)
};

struct ProgramInput {
    Stdin kind = Stdin::none;
    Bytes bytes;
    std::string path;
    size_t repeat = 1;  // a pipe is fed `bytes` this many times (large inputs, little memory)
};

struct ProgramOutput {
    Stdout kind = Stdout::capture;
    std::string path;
};

struct ProgramRun {
    std::string out;  // standard output
    std::string err;  // standard error
    int status = -1;  // exit status, or 128 + signal
    long max_rss_kb = 0;
};

// Runs the built program with `args` to its end; standard error is always collected.
ProgramRun run_program(const std::vector<std::string>& args, const ProgramInput& input = {},
                       const ProgramOutput& output = {});

// The same with another program: `program` is its command (e.g. wine and the Windows
// executable), `args` are added after it.
ProgramRun run_program_as(const std::vector<std::string>& program, const std::vector<std::string>& args,
                          const ProgramInput& input = {}, const ProgramOutput& output = {});

// `text` split at spaces, for options written as one line.
std::vector<std::string> words_of(const std::string& text);

// The receiver simulator's log written with `options` (split at spaces) into `dir`, as
// `name`; its path. A simulator that is missing or fails fails the test.
std::string simulated_log(const TempDir& dir, const std::string& options,
                          const std::string& name = "log.sirf");

// The start every runner shares: `words` (the program first) with `in`, `out` and `err`
// as its standard streams, SIGPIPE at its default unless `sigpipe_ignored`, in a session
// of its own when asked. The caller closes its copies of the three descriptors.
struct ChildStreams {
    int in = -1;
    int out = -1;
    int err = -1;
};
struct ChildSettings {
    bool new_session = false;
    bool sigpipe_ignored = false;
};
pid_t start_child(const std::vector<std::string>& words, ChildStreams streams, ChildSettings settings = {});
// Waits for the child's end: its exit status, or 128 + the signal that ended it.
int wait_child(pid_t pid, long* max_rss_kb = nullptr);
int exit_status(int wait_status);  // a wait status in that form
