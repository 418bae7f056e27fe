// Compressed outputs: a file whose name ends in ".gz" is written as one gzip member
// through a stream the kinds write as they write any file. Whatever has been handed on
// (each flush of the stream, and each time its buffer fills) is complete compressed
// data behind a sync point, so a reader of a growing file, or of one cut off by a
// crash, inflates every byte written before it.
#pragma once
#include <cstdio>

namespace skytrawl {

// Whether `path` names a compressed output (ends in ".gz").
bool names_gzip_file(const char* path);

// Whether `path` names a file that holds nothing: no byte, or (a name ending in ".gz")
// gzip data that inflates to nothing, as a compressed output that got no record is.
bool names_file_holding_nothing(const char* path);

// A stream that compresses into `file` (opened "wb"; taken over: closing the stream
// finishes the member and closes it). nullptr (file closed, errno set) when memory is
// exhausted.
FILE* open_gzip_stream(FILE* file);

// The descriptor of the file `stream` writes: its own, or the compressed file's for a
// stream of open_gzip_stream. -1 when there is none.
int stream_descriptor(FILE* stream);

}  // namespace skytrawl
