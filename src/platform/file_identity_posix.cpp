#include <sys/stat.h>

#include "platform/file_identity.h"

namespace skytrawl {

FileIdentity identify_open_file(int32_t fd) {
    struct stat file_stat;
    if (fd < 0 || fstat(fd, &file_stat) != 0) return FileIdentity{};
    // An inode number of 0 (a system without them) tells nothing about which file it is.
    return FileIdentity{static_cast<uint64_t>(file_stat.st_dev),
                        static_cast<uint64_t>(file_stat.st_ino),
                        file_stat.st_ino != 0,
                        true,
                        S_ISREG(file_stat.st_mode),
                        S_ISCHR(file_stat.st_mode)};
}

FileIdentity identify_open_handle(void*) {
    return FileIdentity{};
}

}  // namespace skytrawl
