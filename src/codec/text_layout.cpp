/*
 * Decodes a message whose whole body is text, by skipping the header, checking the rest against
 * the record's capacity, then copying and terminating it.
 */
#include "codec/text_layout.h"

#include <cstddef>
#include <cstring>

#include "codec/records_text.h"
#include "codec/status.h"

namespace skytrawl {

uint32_t decode_text_message(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                             uint8_t* record, int32_t* record_length, uint32_t) {
    uint32_t header = mid_carries_sid(key_mid(entry.key)) ? 2 : 1;
    if (length < header) return kStatusTooShort;
    // Cannot wrap, since length is at least header here; a bare header gives n = 0.
    uint32_t n = length - header;
    if (n > kDevelopmentTextCapacity) return kStatusCountTooLarge;
    std::memcpy(record + offsetof(DevelopmentTextRecord, text), payload + header, n);
    record[offsetof(DevelopmentTextRecord, text) + n] = 0;
    *record_length = static_cast<int32_t>(n);
    return kStatusOk;
}

}  // namespace skytrawl
