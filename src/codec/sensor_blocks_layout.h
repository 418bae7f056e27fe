// MID 234 SID 1: up to four sensor blocks, each with three counted lists, and a trailer of
// one pair per announced sensor. The layout follows the counts (and so does its line,
// dump/sensor_blocks_line.cpp).
#pragma once
#include <cstddef>
#include <cstdint>

#include "codec/catalogue.h"
#include "codec/status.h"

namespace skytrawl {

uint32_t decode_sensor_blocks(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                              uint8_t* record, int32_t* record_length, uint32_t options);

}  // namespace skytrawl
