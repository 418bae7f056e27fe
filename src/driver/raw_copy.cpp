/*
 * Writes the bytes read from the input to the file at raw_path as well, when one is given.
 * open_raw_copy needs the input and output already open, since it compares the path with both
 * before truncating anything. With no copy open, writing and flushing succeed at once. The first
 * failure stays in raw_errno, which close_raw_copy returns.
 */
#include "driver/raw_copy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "driver/diagnostics.h"

namespace skytrawl {

namespace {

// True when `path` reaches the file open on `fd` (the same device and inode, by any
// name or link). A path that does not exist reaches nothing.
bool is_open_file(int fd, const char* path) {
    struct stat open_stat;
    struct stat path_stat;
    if (fd < 0 || fstat(fd, &open_stat) != 0 || stat(path, &path_stat) != 0) return false;
    return open_stat.st_dev == path_stat.st_dev && open_stat.st_ino == path_stat.st_ino;
}

void record_error(RunContext* context) {
    // Callers clear errno before the failing call, so 0 here means the library gave no cause; EIO
    // then keeps the failure visible as a nonzero number.
    if (context->raw_errno == 0) context->raw_errno = errno != 0 ? errno : EIO;
}

}  // namespace

bool open_raw_copy(RunContext* context) {
    const char* path = context->raw_path;
    if (path == nullptr) return true;
    const char* clash = nullptr;
    if (is_open_file(context->input_fd, path)) clash = "the raw copy would overwrite the input; refusing";
    if (context->output != nullptr && is_open_file(fileno(context->output), path)) {
        clash = "the raw copy would overwrite the output; refusing";
    }
    if (clash != nullptr) {
        report(path, clash);
        return false;
    }
    context->raw_copy = std::fopen(path, "wb");
    if (context->raw_copy == nullptr) {
        report_error(path, errno);
        return false;
    }
    return true;
}

bool write_raw_copy(RunContext* context, const uint8_t* bytes, size_t count) {
    if (context->raw_copy == nullptr) return true;
    errno = 0;
    if (std::fwrite(bytes, 1, count, context->raw_copy) == count) return true;
    record_error(context);
    return false;
}

bool flush_raw_copy(RunContext* context) {
    if (context->raw_copy == nullptr) return true;
    errno = 0;
    if (std::fflush(context->raw_copy) == 0) return true;
    record_error(context);
    return false;
}

int32_t close_raw_copy(RunContext* context) {
    FILE* copy = context->raw_copy;
    if (copy == nullptr) return context->raw_errno;
    // Cleared before closing, because run_context_release closes a raw_copy that is still set.
    context->raw_copy = nullptr;
    errno = 0;
    // ferror catches an earlier failed write even when this flush succeeds.
    if ((std::fflush(copy) != 0 || std::ferror(copy)) && context->raw_errno == 0) record_error(context);
    errno = 0;
    if (std::fclose(copy) != 0 && context->raw_errno == 0) record_error(context);
    return context->raw_errno;
}

}  // namespace skytrawl
