// Which file an open descriptor reaches, whatever name, symbolic or hard link led to
// it, so that the run can tell its input and outputs apart before it writes.
#pragma once
#include <cstdint>

namespace skytrawl {

struct FileIdentity {
    uint64_t device;
    uint64_t inode;
    bool known;             // device and inode tell the file (fd open, inode numbers kept)
    bool regular;           // a regular file: one that truncating empties
    bool character_device;  // a terminal, /dev/null, /dev/zero: holds no bytes of its own
};

// The identity of the file open on `fd`; all false when fd is not open.
FileIdentity identify_open_file(int32_t fd);

// True when both are known and are the same file.
bool same_file(const FileIdentity& a, const FileIdentity& b);

}  // namespace skytrawl
