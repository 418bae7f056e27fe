// The text layout shared by MIDs 255 and 68: everything after the MID is a text.
#pragma once
#include <cstdint>

#include "codec/catalogue.h"

namespace skytrawl {

// Copies the bytes after the header into a DevelopmentTextRecord and terminates them;
// the record length is the number of text bytes. Any length decodes, down to the header
// alone (an empty text); a text too long for the record gives kStatusCountTooLarge.
uint32_t decode_text_message(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                             uint8_t* record, int32_t* record_length, uint32_t options);

}  // namespace skytrawl
