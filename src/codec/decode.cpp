/*
 * Turns one payload into a key and a record image. The first byte, and for some MIDs the second,
 * make the key; the catalogue then gives the form for the payload's length, and either that
 * entry's own decoder or the fixed rule fills the record. Keys without a layout are copied raw or
 * refused.
 */
#include "codec/decode.h"

#include <cstring>

#include "codec/catalogue.h"

namespace skytrawl {

namespace {

// MIDs 180 to 199 and 228 (and 225 with SID 0) carry no layout: their bytes are copied.
bool is_raw_copy_mid(uint32_t mid) {
    return (mid >= 180 && mid <= 199) || mid == 228;
}

uint32_t decode_fixed(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length, uint8_t* record,
                      int32_t* record_length, uint32_t options) {
    // A length that fits no form is measured against the first one: shorter stops here with
    // nothing read, longer is decoded and then reported as left over.
    if (length < entry.length) return kStatusTooShort;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);
    return length == entry.length ? kStatusOk : kStatusBytesLeftOver;
}

}  // namespace

uint32_t decode_message(const uint8_t* payload, uint32_t length, MessageKey* key, MessageRecord* record,
                        int32_t* record_length, const uint32_t* options) {
    if (!payload || !key || !record || !record_length) return kStatusArgumentMissing;
    if (length == 0) return kStatusTooShort;
    uint32_t mid = payload[0];
    *key = message_key(mid);
    *record_length = 0;
    uint32_t header = 1;
    if (mid_carries_sid(mid)) {
        // The key already holds the MID alone here, and the record length is 0.
        if (length < 2) return kStatusTooShort;
        *key = message_key(mid, payload[1]);
        header = 2;
    }
    uint32_t word = options ? *options : 0;

    const CatalogueEntry* entry = catalogue_find_form(*key, length);
    if (entry == nullptr) {
        if ((header == 1 && is_raw_copy_mid(mid)) || *key == message_key(225, 0)) {
            // The header is not copied: a 20-byte payload of MID 225, SID 0 gives an 18-byte
            // record.
            uint32_t n = length - header;  // a payload never exceeds the record's 2048 bytes
            if (n > kMessageRecordSize) n = kMessageRecordSize;
            std::memcpy(record->bytes, payload + header, n);
            *record_length = static_cast<int32_t>(n);
            return kStatusOk;
        }
        return kStatusNoLayout;
    }

    uint32_t status = entry->decode
                          ? entry->decode(*entry, payload, length, record->bytes, record_length, word)
                          : decode_fixed(*entry, payload, length, record->bytes, record_length, word);
    // The record's bytes may already be filled, so the zero key and length mark the result as
    // unusable.
    if (status == kStatusBytesLeftOver) {
        *key = 0;
        *record_length = 0;
    }
    return status;
}

}  // namespace skytrawl
