// The other direction of a layout: a record written out as the payload its rows describe,
// for the commands a host sends to the receiver.
#pragma once
#include <cstdint>

#include "codec/catalogue.h"

namespace skytrawl {

// Writes the MID (and SID) and every row of `entry`, a fixed-length layout whose rows are
// integers or text, from `record` (the entry's record type) into `payload`, big-endian as
// on the wire; bytes no row covers are 0. Returns the payload length, or 0 when it does
// not fit `capacity` or a row holds a type a command does not carry (floating point).
uint32_t write_fields(const CatalogueEntry& entry, const void* record, uint8_t* payload, uint32_t capacity);

}  // namespace skytrawl
