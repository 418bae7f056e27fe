// Opening and closing the run's input and output files.
//
// No output is truncated before every output of the run is open and known to be
// another file than the input and the other outputs (by device and inode, so that
// names, symbolic and hard links reaching the same file are caught): each is opened
// without truncating (hold_output_file), compared (output_clash), and only then
// truncated (commit_output_file). A refusal or a failed open leaves every file as it
// was; one the run created itself for the purpose is removed again.
#pragma once
#include <cstdint>
#include <cstdio>

#include "driver/run_context.h"
#include "platform/file_identity.h"

namespace skytrawl {

// Opens input_path read-only, or takes the standard input. On failure the path and the
// system's error message go to standard error (none when a stop signal interrupted
// the open) and false is returned.
bool open_input(RunContext* context);

// What an output file is to the run; the messages of a clash name it.
enum class OutputRole : uint32_t {
    Output,      // -F or the standard output
    RawCopy,     // -r
    SideOutput,  // -n, --report
};

// An output file open for writing and not yet truncated.
struct HeldOutput {
    int32_t fd;  // -1 when nothing is held
    FileIdentity identity;
    bool created;  // it did not exist: this run created it
};

// A file the run writes already, for the comparison of one more.
struct TakenFile {
    FileIdentity identity;
    OutputRole role;
};

// Opens `path` for writing without truncating it, creating it when it is missing. On
// failure the message names the path (no message when a stop signal interrupted the
// open, as one can while a FIFO waits for its reader) and false is returned.
bool hold_output_file(const char* path, HeldOutput* held);

// Why `file`, to be the run's `role`, may not be opened: it is the input or one of the
// `count` files taken already. nullptr when it may. Several outputs may share a
// character device (a terminal, /dev/null), which keeps nothing to overwrite; the raw
// copy never goes into the input, whatever the input is.
const char* output_clash(OutputRole role, const FileIdentity& file, const FileIdentity& input,
                         const TakenFile* taken, uint32_t count);

// Truncates a held regular file and returns its stream ("wb"), compressing when the
// name ends in ".gz" (gzip_output.h); on failure the message names the path, the file
// is closed and nullptr is returned.
FILE* commit_output_file(HeldOutput* held, const char* path);

// Closes a held file without truncating it; one this run created is removed when
// `path` still names it (not through a symbolic link).
void abandon_output_file(HeldOutput* held, const char* path);

// One more output while the run goes on (a name known only from the data): held,
// compared with the input and every output open now, then truncated. nullptr, with
// the message on standard error, when it is refused or cannot be opened.
FILE* open_output_file(const RunContext* context, const char* path, OutputRole role);

// How the opening of the run's outputs ended.
enum class OutputsOpened : uint32_t {
    Open,
    Refused,  // a clash or a failed open, said on standard error
    Stopped,  // a stop signal came before anything was truncated
};

// Opens every output of the run (-F or the standard output, -r, the side outputs of
// -n and --report) as the header says: all of them or none, nothing truncated unless
// all are open and distinct, and not after a stop signal.
OutputsOpened open_run_outputs(RunContext* context);

// Flushes and closes `output` (the standard output is only flushed). Returns `error` if
// set, else the error number of a flush or close that fails now, else 0.
int32_t close_stream(FILE* output, int32_t error);

// Flushes and closes the output (the standard output is only flushed). Returns 0, or
// the error number of a write, flush or close that failed during the run or now.
int32_t close_output(RunContext* context);

}  // namespace skytrawl
