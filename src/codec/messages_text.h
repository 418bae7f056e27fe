// clang-format off: the tables keep the layout of the protocol's own tables.
// MIDs 10 and 255: the receiver's error reports and its development text.
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include <cstring>

#include "codec/catalogue.h"
#include "codec/records_text.h"
#include "codec/status.h"
#include "codec/table_macros.h"
#include "codec/text_layout.h"

namespace skytrawl {

namespace text_table {

using R10 = ErrorRecord;
constexpr uint32_t kErrorWordsMax = 6;
constexpr uint32_t kErrorWords = 5;        // wire offset of the first data word
constexpr uint32_t kErrorFullLength = 29;  // all six words, whatever the count says

// MID 10 comes in two forms: the full 29 bytes with all six words, or, as receivers
// send it, only the `error_count` words announced (up to six); words not sent are 0.
inline uint32_t decode_error(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                             uint8_t* record, int32_t* record_length, uint32_t options) {
    uint32_t words = kErrorWordsMax;
    if (length != kErrorFullLength) {
        if (length < kErrorWords) return kStatusTooShort;
        words = static_cast<uint32_t>(payload[3]) << 8 | payload[4];
        if (words > kErrorWordsMax) return kStatusCountTooLarge;
        if (length < kErrorWords + 4 * words) return kStatusTooShort;
        if (length > kErrorWords + 4 * words) return kStatusBytesLeftOver;
    }
    *record_length = entry.record_length;
    std::memset(record + offsetof(R10, error_data), 0, sizeof(R10::error_data));
    // The rows of the words sent; the table holds them as one row of six.
    for (FieldRow f : entry.fields) {
        if (f.count > 1) f.count = static_cast<uint16_t>(words);
        if (f.count > 0) read_fields({f}, payload, record, options);
    }
    return kStatusOk;
}

inline constexpr CatalogueEntry mid10 = {
    .key = message_key(10),
    .record_name = "ErrorRecord",
    .record_length = sizeof(R10),
    .length = kErrorFullLength,
    .fields =
        {
            FIELD(R10, error_id, 1, 2, U16),
            FIELD(R10, error_count, 3, 2, U16),
            ARRAY(R10, error_data, kErrorWords, 4, U32, kErrorWordsMax),
        },
    .line = {.kind = LineKind::Custom},
    .decode = decode_error,
};

using R255 = DevelopmentTextRecord;

inline constexpr CatalogueEntry mid255 = {
    .key = message_key(255),
    .record_name = "DevelopmentTextRecord",
    .record_length = sizeof(R255),
    .length = 1,  // the text is every byte after the MID
    .fields = {},
    .line = {.kind = LineKind::Custom},
    .decode = decode_text_message,
};

inline constexpr auto kTextMessages = catalogue_group<mid10, mid255>();

}  // namespace text_table

}  // namespace skytrawl
