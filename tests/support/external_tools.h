// For tests that run programs through the shell: the built program, the receiver
// simulator and peer tools (RTKLIB, ...), with their files in a scratch directory.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/frame_builder.h"

// A fresh directory under /tmp, removed with everything in it when the test ends (one
// that cannot be made throws, which fails the test).
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path / name).string(); }
    std::string write(const std::string& name, const Bytes& bytes) const;  // the file's path
};

// Runs `command` with the shell; its exit status, or -1 when it did not exit normally.
int run(const std::string& command);
// `s` in single quotes, for a shell command line.
std::string quoted(const std::string& s);
// Whether the shell finds `tool`.
bool tool_available(const std::string& tool);
// The whole file, or an empty text when it cannot be read.
std::string read_file(const std::string& path);
// The lines of a RINEX text after its END OF HEADER line.
std::vector<std::string> lines_after_header(const std::string& text);
// The receiver simulator beside the program `binary` in the build tree, unless the
// environment names it in SKYTRAWL_SIMULATE.
std::string simulator_path(const std::string& binary);
