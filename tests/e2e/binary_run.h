// Runs the built skytrawl binary (SKYTRAWL_BIN) and collects what it did.
#pragma once
#include <string>
#include <vector>

#include "support/external_tools.h"  // read_file
#include "support/frame_builder.h"

struct BinaryRun {
    std::string out;  // standard output
    std::string err;  // standard error
    int status;       // exit status, or 128 + signal
};

// none: /dev/null. failing_socket: a non-blocking socket that holds `bytes` and then,
// its writer still open, fails the next read (EAGAIN): a read error after good input.
enum class Stdin { none, pipe, file, failing_socket };

struct BinaryInput {
    Stdin kind = Stdin::none;
    Bytes bytes;       // written into the pipe or the socket
    std::string path;  // redirected from this file (Stdin::file)
};

// Runs the binary with `args`; standard output goes to `stdout_path` when given
// (then `out` stays empty). With `ignore_sigpipe` the child starts with SIGPIPE
// ignored and its standard output is a pipe whose reading end is already closed.
BinaryRun run_binary(const std::vector<std::string>& args, const BinaryInput& input = {},
                     const std::string& stdout_path = "", bool ignore_sigpipe = false);

// A fresh scratch directory for one test, removed with its files at destruction.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    std::string write(const std::string& name, const Bytes& bytes) const;  // returns the path

  private:
    std::string dir_;
};

std::string source_path(const std::string& relative);  // inside SKYTRAWL_SOURCE

// The receiver simulator's log written with `options` into `dir` (as log.sirf); its
// path, or "" when the program or the simulator is missing or fails.
std::string simulated_log(const ScratchDir& dir, const std::string& options);
