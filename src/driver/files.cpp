#include "driver/files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "driver/diagnostics.h"
#include "driver/live_input.h"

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
