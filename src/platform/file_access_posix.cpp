#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/file_access.h"

namespace skytrawl {

namespace {

constexpr int kOutputFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // as fopen creates, less the umask

}  // namespace

void prepare_standard_streams(const char*) {}

int32_t open_for_reading(const char* path) {
    return open(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

int32_t open_for_writing(const char* path, WriteOpen mode) {
    switch (mode) {
    case WriteOpen::Existing: return open(path, kOutputFlags);
    case WriteOpen::CreateNew: return open(path, kOutputFlags | O_CREAT | O_EXCL, kNewFileMode);
    case WriteOpen::Create: return open(path, kOutputFlags | O_CREAT, kNewFileMode);
    }
    return -1;
}

bool truncate_open_file(int32_t fd) {
    // An empty file is left as it is: truncating it anyway would have ext4 start writing
    // the file out at its close (its guard for files rewritten from empty).
    struct stat file_stat;
    if (fstat(fd, &file_stat) == 0 && S_ISREG(file_stat.st_mode) && file_stat.st_size == 0) return true;
    return ftruncate(fd, 0) == 0;
}

bool drop_file_end(int32_t fd, uint64_t count) {
    struct stat file_stat;
    if (fstat(fd, &file_stat) != 0) return false;
    if (static_cast<uint64_t>(file_stat.st_size) < count) {
        errno = EINVAL;
        return false;
    }
    return ftruncate(fd, file_stat.st_size - static_cast<off_t>(count)) == 0;
}

void close_file(int32_t fd) {
    close(fd);
}

void remove_file_named(const char* path, const FileIdentity& identity) {
    struct stat path_stat;
    if (lstat(path, &path_stat) == 0 && static_cast<uint64_t>(path_stat.st_dev) == identity.device &&
        static_cast<uint64_t>(path_stat.st_ino) == identity.inode) {
        unlink(path);
    }
}

FileIdentity identify_path(const char* path) {
    struct stat path_stat;
    if (stat(path, &path_stat) != 0) return FileIdentity{};
    return FileIdentity{static_cast<uint64_t>(path_stat.st_dev),
                        static_cast<uint64_t>(path_stat.st_ino),
                        true,
                        true,
                        S_ISREG(path_stat.st_mode),
                        S_ISCHR(path_stat.st_mode)};
}

bool names_folder(const char* path) {
    struct stat path_stat;
    return stat(path, &path_stat) == 0 && S_ISDIR(path_stat.st_mode);
}

bool names_empty_file(const char* path) {
    struct stat path_stat;
    return stat(path, &path_stat) == 0 && path_stat.st_size == 0;
}

bool rename_replacing(const char* from, const char* to) {
    return std::rename(from, to) == 0;
}

bool create_unique_file(char* pattern, int32_t suffix_length) {
    const int fd = mkstemps(pattern, suffix_length);
    if (fd < 0) return false;
    // The mode any output gets (0666 less the umask), not mkstemp's private 0600.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    return true;
}

bool is_interactive_terminal(int32_t fd) {
    return isatty(fd) == 1;
}

bool can_rewrite_in_place(int32_t fd) {
    struct stat file_status;
    if (fd < 0 || fstat(fd, &file_status) != 0 || !S_ISREG(file_status.st_mode)) return false;
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_APPEND) == 0;
}

bool input_waits(int32_t fd, InputWaits* waits) {
    struct stat input_stat;
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &input_stat) != 0 || flags < 0) return false;
    if (S_ISREG(input_stat.st_mode)) {
        *waits = InputWaits::Never;
    } else {
        *waits = (flags & O_NONBLOCK) != 0 ? InputWaits::NonBlocking : InputWaits::MayWait;
    }
    return true;
}

int64_t read_bytes(int32_t fd, void* into, size_t room) {
    return read(fd, into, room);
}

}  // namespace skytrawl
