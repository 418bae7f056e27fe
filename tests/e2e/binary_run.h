// The runner's former names, kept while tests written with them land; new tests use
// support/program_run.h (run_program, TempDir) and support/binary.h.
#pragma once
#include "support/binary.h"
#include "support/program_run.h"

using BinaryRun = ProgramRun;
using BinaryInput = ProgramInput;

inline BinaryRun run_binary(const std::vector<std::string>& args, const BinaryInput& input = {},
                            const std::string& stdout_path = "", bool ignore_sigpipe = false) {
    if (ignore_sigpipe) return run_program(args, input, {Stdout::gone});
    if (!stdout_path.empty()) return run_program(args, input, {Stdout::file, stdout_path});
    return run_program(args, input);
}

struct ScratchDir : TempDir {
    std::string path(const std::string& name) const { return *this / name; }
};
