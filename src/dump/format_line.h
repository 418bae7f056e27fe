// Printing the catalogue's dump lines: pieces formatted as one bounded write each, lines
// built from their head and repeated parts.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "codec/line_layout.h"

inline constexpr size_t kDumpLineSize = 4096;
inline constexpr size_t kDumpPieceSize = 250;

// Formats one repetition of a piece as one bounded formatted write would (snprintf
// semantics): writes at most size - 1 characters and a NUL, returns the full length.
// `format` must keep its text at its address for the whole run (a string literal, as
// the catalogue's are): each format is read once and what was read is kept by address.
size_t format_piece(char* out, size_t size, const char* format, std::initializer_list<LineArg> args,
                    const uint8_t* record, uint32_t base);

// Builds the line from its head and parts into `line` (kDumpLineSize bytes).
void build_table_line(const DumpLine& entry, const uint8_t* record, char* line);

// The same for a line of the catalogue: the line and everything it refers to must keep
// their contents at their addresses for the whole run (constant data), so that the line
// is read once into a single run of steps and kept by its address.
void build_catalogue_line(const DumpLine& entry, const uint8_t* record, char* line);

// Appends a piece's text to the line of `line_length` characters within kDumpLineSize,
// as append_text does; returns the new length.
size_t append_piece(char* line, size_t line_length, const char* piece, size_t piece_length);
