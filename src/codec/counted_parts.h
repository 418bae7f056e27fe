// Reading messages whose repeated blocks are counted by the message itself: the layout
// stays a table, and only the number of blocks is decided at run time.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "codec/layout.h"

namespace skytrawl {

// Reads the rows like read_fields, but rows of repeated blocks only for the first
// `blocks` blocks (at most as many as the row has).
void read_counted_fields(std::initializer_list<FieldRow> fields, const uint8_t* payload, uint8_t* record,
                         uint32_t options, uint32_t blocks);

}  // namespace skytrawl
