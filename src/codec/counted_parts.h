// Helpers for messages whose repeated blocks are counted by the message itself: the
// layout and the line stay tables, and only the number of blocks is decided at run time.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "codec/dump_line.h"
#include "codec/layout.h"

// Reads the rows like read_fields, but rows of repeated blocks only for the first
// `blocks` blocks (at most as many as the row has).
void read_counted_fields(std::initializer_list<FieldSpec> fields, const uint8_t* payload, uint8_t* record,
                         uint32_t options, uint32_t blocks);

// Builds a line of `head` followed by `piece` for each of `count` blocks, `stride` bytes
// apart in the record, as a table line with that many repetitions would be built.
void build_counted_line(const LinePiece& head, const LinePiece& piece, uint32_t count, uint16_t stride,
                        const uint8_t* record, char* line);
