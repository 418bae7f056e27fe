// Files through the C run-time library's descriptors, every one in binary mode; the
// handle beneath one (_get_osfhandle) answers what the C library cannot.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_access.h"

namespace skytrawl {

namespace {

HANDLE handle_of(int32_t fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

}  // namespace

void prepare_standard_streams(const char* name) {
    // MinGW-w64's getopt names the program by __argv[0].
    static char program[32];
    std::snprintf(program, sizeof program, "%s", name);
    if (__argv != nullptr) __argv[0] = program;
    // The C library takes every character device for a console and writes to it
    // unbuffered, a system call per text: NUL made the day log's dump take a minute.
    // Only a real console gets its output at once, as a terminal does on POSIX.
    if (!is_interactive_terminal(1)) {
        static char buffer[64 * 1024];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    }
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

int32_t open_for_reading(const char* path) {
    return _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

int32_t open_for_writing(const char* path, WriteOpen mode) {
    // Shared for deleting too, so that a part file open here can take its name from the
    // data (a rename) before it is closed, as on POSIX.
    DWORD disposition = OPEN_EXISTING;
    if (mode == WriteOpen::CreateNew) disposition = CREATE_NEW;
    if (mode == WriteOpen::Create) disposition = OPEN_ALWAYS;
    const HANDLE handle =
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME: errno = ENOENT; break;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: errno = EEXIST; break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: errno = EACCES; break;
        default: errno = EIO; break;
        }
        return -1;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return fd;
}

bool truncate_open_file(int32_t fd) {
    const errno_t error = _chsize_s(fd, 0);
    if (error != 0) errno = error;
    return error == 0;
}

bool drop_file_end(int32_t fd, uint64_t count) {
    const int64_t length = _filelengthi64(fd);
    if (length < 0) return false;
    if (static_cast<uint64_t>(length) < count) {
        errno = EINVAL;
        return false;
    }
    const errno_t error = _chsize_s(fd, length - static_cast<int64_t>(count));
    if (error != 0) errno = error;
    return error == 0;
}

void close_file(int32_t fd) {
    _close(fd);
}

void remove_file_named(const char* path, const FileIdentity& identity) {
    // The name itself, not what a symbolic link leads to.
    const HANDLE handle = CreateFileA(
        path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    const bool same = same_file(identify_open_handle(handle), identity);
    CloseHandle(handle);
    if (same) DeleteFileA(path);
}

FileIdentity identify_path(const char* path) {
    const HANDLE handle =
        CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return FileIdentity{};
    const FileIdentity identity = identify_open_handle(handle);
    CloseHandle(handle);
    return identity;
}

bool names_folder(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool names_empty_file(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && data.nFileSizeHigh == 0 &&
           data.nFileSizeLow == 0;
}

bool rename_replacing(const char* from, const char* to) {
    if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

bool create_unique_file(char* pattern, int32_t suffix_length) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const size_t length = std::strlen(pattern);
    if (suffix_length < 0 || length < static_cast<size_t>(suffix_length) + 6) {
        errno = EINVAL;
        return false;
    }
    char* x = pattern + length - static_cast<size_t>(suffix_length) - 6;
    uint64_t seed = GetTickCount64() ^ (static_cast<uint64_t>(GetCurrentProcessId()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            x[i] = kLetters[(seed >> 33) % (sizeof kLetters - 1)];
        }
        const int fd = open_for_writing(pattern, WriteOpen::CreateNew);
        if (fd >= 0) {
            _close(fd);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool is_interactive_terminal(int32_t fd) {
    DWORD mode;
    return _isatty(fd) != 0 && GetConsoleMode(handle_of(fd), &mode) != 0;
}

bool can_rewrite_in_place(int32_t fd) {
    // A standard stream a shell opened for appending (>>) cannot be told from one
    // opened for writing (the handle's access is the same, under Wine too), and there a
    // write in place lands at the end: only the files the run opened itself.
    if (fd >= 0 && fd <= 2) return false;
    const HANDLE handle = handle_of(fd);
    return handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
}

bool input_waits(int32_t fd, InputWaits* waits) {
    const HANDLE handle = handle_of(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return false;
    }
    *waits = GetFileType(handle) == FILE_TYPE_DISK ? InputWaits::Never : InputWaits::MayWait;
    return true;
}

}  // namespace skytrawl
