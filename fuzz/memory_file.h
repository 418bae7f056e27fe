// A file in memory standing in for an output given with -F: seekable, so that the RINEX
// kinds fill their header lines at the end as on a disk file.
#pragma once
#include <cstdio>
#include <string>

struct MemoryFile {
    int fd = -1;
    FILE* stream = nullptr;
};

MemoryFile memory_file(const char* name);              // aborts when none can be made
void empty_memory_file(const MemoryFile& file);        // back to no bytes, the stream at 0
std::string memory_file_text(const MemoryFile& file);  // all written so far
