// Length rules shared by several layouts whose decoding needs a step beyond their rows.
#pragma once
#include <cstdint>

#include "codec/catalogue.h"

namespace skytrawl {

// The fixed-length rule: fewer bytes than entry.length give kStatusTooShort; otherwise the
// rows are read and bytes left over give kStatusBytesLeftOver.
uint32_t decode_exact_fields(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                             uint8_t* record, int32_t* record_length, uint32_t options);

// Messages without fields whose record is one zero byte: exactly entry.length bytes.
uint32_t decode_zero_byte_record(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                 uint8_t* record, int32_t* record_length, uint32_t options);

}  // namespace skytrawl
