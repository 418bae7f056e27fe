#include "memory_file.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

MemoryFile memory_file(const char* name) {
    MemoryFile file;
    file.fd = memfd_create(name, MFD_CLOEXEC);
    file.stream = file.fd < 0 ? nullptr : fdopen(file.fd, "w+b");
    if (file.stream == nullptr) std::abort();
    return file;
}

void empty_memory_file(const MemoryFile& file) {
    if (std::fflush(file.stream) != 0 || ftruncate(file.fd, 0) != 0 ||
        std::fseek(file.stream, 0, SEEK_SET) != 0)
        std::abort();
}

std::string memory_file_text(const MemoryFile& file) {
    if (std::fflush(file.stream) != 0) std::abort();
    struct stat file_stat;
    if (fstat(file.fd, &file_stat) != 0) std::abort();
    std::string text(static_cast<size_t>(file_stat.st_size), '\0');
    if (pread(file.fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) std::abort();
    return text;
}
