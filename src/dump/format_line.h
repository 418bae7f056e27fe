// Printing the catalogue's dump lines: a line's plan walked step by step, and the bounded
// interpreter that formats pieces as one bounded write each (for the lines that may reach
// a bound, and as the printf model the plans are tested against). One header for both
// halves (line_runner.cpp, line_interpreter.cpp): a caller prints a line, whichever half does it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "dump/line_layout.h"
#include "dump/line_plan.h"

namespace skytrawl {

// Formats one repetition of a piece as one bounded formatted write would (snprintf
// semantics): writes at most size - 1 characters and a NUL, returns the full length.
// Correct for any format text at any address: the text is read at every call.
size_t format_piece(char* out, size_t size, const char* format, std::initializer_list<LineArg> args,
                    const uint8_t* record, uint32_t base);

// Builds the line from its head and parts into `line` (kDumpLineSize bytes), piece by
// piece within the line and piece buffers.
void build_table_line(const DumpLine& entry, const uint8_t* record, char* line);

// Appends a piece's text to the line of `line_length` characters within kDumpLineSize,
// as append_text does; returns the new length.
size_t append_piece(char* line, size_t line_length, const char* piece, size_t piece_length);

// Writes the steps' text at `at` (room for the plan's max_length + kStepSlack) and returns
// its end; no terminator.
char* run_line_steps(char* at, std::span<const LineStep> steps, const uint8_t* record);

// Builds a line from its plan into `line` (kDumpLineSize bytes) and returns its length;
// 0, writing nothing, when the line has no plan (a planned line holds at least its MID).
size_t build_planned_line(const LinePlan& plan, const uint8_t* record, char* line);

// Builds a line of `head` followed by `piece` for each of `count` blocks, `stride` bytes
// apart in the record, as a table line with that many repetitions would be built: from
// the pieces' plans when the whole line can never reach a bound, else piece by piece.
void build_counted_line(const PlannedPiece& head, const PlannedPiece& piece, uint32_t count, uint16_t stride,
                        const uint8_t* record, char* line);

}  // namespace skytrawl
