/*
 * Two decoders of the CustomDecodeFn shape that refuse a short payload before touching the record
 * and report extra bytes only after filling it.
 */
#include "codec/layout_rules.h"

#include "codec/status.h"

namespace skytrawl {

uint32_t decode_exact_fields(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                             uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < entry.length) return kStatusTooShort;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);
    return length == entry.length ? kStatusOk : kStatusBytesLeftOver;
}

uint32_t decode_zero_byte_record(const CatalogueEntry& entry, const uint8_t*, uint32_t length,
                                 uint8_t* record, int32_t* record_length, uint32_t) {
    if (length < entry.length) return kStatusTooShort;
    // Written even when bytes are left over, so kStatusBytesLeftOver still comes with a one-byte
    // record.
    record[0] = 0;
    *record_length = 1;
    return length == entry.length ? kStatusOk : kStatusBytesLeftOver;
}

}  // namespace skytrawl
