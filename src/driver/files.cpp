#include "driver/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/live_input.h"

namespace skytrawl {

namespace {

// True when `path` names the regular file open as the input (the same device and
// inode, whichever name or link reaches it). A path that does not exist is not it.
bool is_input_file(const RunContext* context, const char* path) {
    struct stat input_stat;
    struct stat output_stat;
    if (fstat(context->input_fd, &input_stat) != 0 || !S_ISREG(input_stat.st_mode)) return false;
    if (stat(path, &output_stat) != 0) return false;
    return input_stat.st_dev == output_stat.st_dev && input_stat.st_ino == output_stat.st_ino;
}

// True when `path` names the file open as `stream` (by any name or link). A path that
// does not exist names no open file.
bool is_open_stream(FILE* stream, const char* path) {
    struct stat open_stat;
    struct stat path_stat;
    if (stream == nullptr || fstat(fileno(stream), &open_stat) != 0 || stat(path, &path_stat) != 0)
        return false;
    return open_stat.st_dev == path_stat.st_dev && open_stat.st_ino == path_stat.st_ino;
}

// Why `path` may not be opened as one more output: it is a file the run writes already
// (the output, the raw copy, a side output). nullptr when it is none of them.
const char* clash_with_outputs(const RunContext* context, const char* path) {
    // The standard output counts when it is a regular file (a redirection), not a terminal or pipe.
    struct stat output_stat;
    const bool output_is_file = context->output != nullptr &&
                                fstat(fileno(context->output), &output_stat) == 0 &&
                                S_ISREG(output_stat.st_mode);
    if (output_is_file && is_open_stream(context->output, path))
        return "the file is the run's output; refusing";
    if (is_open_stream(context->raw_copy, path)) return "the file is the run's raw copy; refusing";
    for (uint32_t i = 1; i < context->consumer_count; ++i) {
        if (is_open_stream(context->consumers[i].output, path))
            return "the file is another output of the run; refusing";
    }
    return nullptr;
}

}  // namespace

bool open_input(RunContext* context) {
    if (context->input_path == nullptr) {
        context->input_fd = 0;
        return true;
    }
    context->input_fd = open_input_path(context, context->input_path);
    if (context->input_fd < 0) {
        report_error(context->input_path, errno);
        return false;
    }
    return true;
}

bool open_output(RunContext* context) {
    if (context->output_path == nullptr) {
        context->output = stdout;
        return true;
    }
    context->output = open_output_file(context, context->output_path);
    return context->output != nullptr;
}

FILE* open_output_file(const RunContext* context, const char* path) {
    if (is_input_file(context, path)) {
        report(path, "the output file is the input file; refusing to overwrite it");
        return nullptr;
    }
    if (const char* clash = clash_with_outputs(context, path)) {
        report(path, clash);
        return nullptr;
    }
    FILE* output = std::fopen(path, "wb");
    if (output == nullptr) report_error(path, errno);
    return output;
}

int32_t close_stream(FILE* output, int32_t error) {
    errno = 0;
    const bool flushed = std::fflush(output) == 0 && !std::ferror(output);
    if (!flushed && error == 0) error = errno != 0 ? errno : EIO;
    if (output != stdout && std::fclose(output) != 0 && error == 0) error = errno != 0 ? errno : EIO;
    return error;
}

int32_t close_output(RunContext* context) {
    FILE* output = context->output;
    if (output == nullptr) return 0;
    context->output = nullptr;
    context->consumers[0].output = nullptr;
    return close_stream(output, context->output_errno);
}

}  // namespace skytrawl
