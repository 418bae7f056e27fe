// Which file an open descriptor reaches, whatever name, symbolic or hard link led to
// it, so that the run can tell its input and outputs apart before it writes: device
// and inode on POSIX, volume serial number and file index on Windows.
#pragma once
#include <cstdint>

namespace skytrawl {

struct FileIdentity {
    uint64_t device;
    uint64_t inode;
    bool known;             // device and inode tell the file (fd open, inode numbers kept)
    bool device_known;      // the device is known too (not always so on Windows under Wine)
    bool regular;           // a regular file: one that truncating empties
    bool character_device;  // a terminal, /dev/null, /dev/zero, NUL, a COM port: holds no bytes of its own
};

// The identity of the file open on `fd`; all false when fd is not open.
FileIdentity identify_open_file(int32_t fd);

// The identity of the file open on a Windows handle (a HANDLE); all false on POSIX.
FileIdentity identify_open_handle(void* handle);

// True when both are known and are the same file; when the device of one is not known,
// the same inode counts as the same file (a refusal rather than an overwrite).
inline bool same_file(const FileIdentity& a, const FileIdentity& b) {
    if (!a.known || !b.known || a.inode != b.inode) return false;
    return !a.device_known || !b.device_known || a.device == b.device;
}

}  // namespace skytrawl
