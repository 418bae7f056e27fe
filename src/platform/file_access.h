// Opening, truncating, closing and removing files by descriptor, and what kind of file
// a descriptor reaches. Every file is opened in binary mode (no CR/LF translation)
// and never becomes the controlling terminal.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/file_identity.h"

namespace skytrawl {

// Puts the standard streams in binary mode, so that SiRF input, RINEX and RTCM
// output pass through byte for byte (NMEA writes its own CR LF), and has the C
// library's own messages (the option parser's) name the program `name` rather than the
// path it was started by. Nothing on POSIX, where the parser is handed the name.
void prepare_standard_streams(const char* name);

// Opens `path` read-only. Returns the descriptor, or -1 with errno set.
int32_t open_for_reading(const char* path);

// How open_for_writing treats a missing file.
enum class WriteOpen : uint32_t {
    Existing,   // only a file that is there
    CreateNew,  // only one that is not there yet (EEXIST otherwise)
    Create,     // either (as fopen does)
};

// Opens `path` write-only without truncating it. Returns the descriptor, or -1 with
// errno set.
int32_t open_for_writing(const char* path, WriteOpen mode);

// Empties the file open on `fd`. False (errno set) on a failure.
bool truncate_open_file(int32_t fd);

// Cuts the last `count` bytes off the file open on `fd`. False (errno set) on a
// failure, or when the file is shorter.
bool drop_file_end(int32_t fd, uint64_t count);

// Closes a descriptor of ours.
void close_file(int32_t fd);

// Removes `path` when the name itself (not a symbolic link on the way to it) is the
// file `identity`: the run takes back a file it created, never another one.
void remove_file_named(const char* path, const FileIdentity& identity);

// The identity of the file `path` reaches (through symbolic links); all false when
// there is none.
FileIdentity identify_path(const char* path);

// True when `path` is a folder.
bool names_folder(const char* path);

// True when `path` is a file that holds no bytes.
bool names_empty_file(const char* path);

// Gives the file `from` the name `to`, replacing a file of that name. False (errno
// set) on a failure.
bool rename_replacing(const char* from, const char* to);

// Creates a new empty file from `pattern`, whose six X before its last `suffix_length`
// characters become a name no file has yet, with the mode outputs get (0666 less the
// umask). False (errno set) when it cannot.
bool create_unique_file(char* pattern, int32_t suffix_length);

// True when `fd` is an interactive terminal or console.
bool is_interactive_terminal(int32_t fd);

// True when the file open on `fd` is a regular file whose bytes may be written again
// in place (not opened for appending only).
bool can_rewrite_in_place(int32_t fd);

// Whether reading `fd` may keep the program waiting.
enum class InputWaits : uint32_t {
    Never,        // a regular file: read straight through
    MayWait,      // a pipe, FIFO, socket, terminal or console
    NonBlocking,  // a descriptor set non-blocking by whoever gave it: reads return at once
};

// What reading `fd` is like; false (errno set) when it cannot be told.
bool input_waits(int32_t fd, InputWaits* waits);

// Reads up to `room` bytes. Returns the count, 0 at the end of the input, or -1 with
// errno set (EINTR when a stop signal cut the read).
int64_t read_bytes(int32_t fd, void* into, size_t room);

}  // namespace skytrawl
