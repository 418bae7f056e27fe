// clang-format off: the tables keep the layout of the protocol's own tables.
// Extended messages above MID 160 without lines of their own: the dump prints each
// record's byte image.
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include <cstring>

#include "codec/catalogue.h"
#include "codec/layout_rules.h"
#include "codec/records_ext_lines.h"
#include "codec/records_ext_raw.h"
#include "codec/status.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace extended_raw_table {

// The messages without fields whose record is one zero byte.
inline constexpr CatalogueEntry zero_byte_message(MessageKey key, const char* record_name) {
    return {.key = key,
            .record_name = record_name,
            .record_length = 1,
            .length = 2,
            .fields = {},
            .decode = decode_zero_byte_record};
}
inline constexpr CatalogueEntry mid161_sid3 = zero_byte_message(message_key(161, 3), "Mid161Sid3Record");
inline constexpr CatalogueEntry mid172_sid5 = zero_byte_message(message_key(172, 5), "Mid172Sid5Record");
inline constexpr CatalogueEntry mid172_sid6 = zero_byte_message(message_key(172, 6), "Mid172Sid6Record");
inline constexpr CatalogueEntry mid172_sid7 = zero_byte_message(message_key(172, 7), "Mid172Sid7Record");
inline constexpr CatalogueEntry mid205_sid16 = zero_byte_message(message_key(205, 16), "Mid205Sid16Record");

// No fields and an empty record: the line is the MID alone.
inline constexpr CatalogueEntry mid232_sid17 = {
    .key = message_key(232, 17),
    .record_name = "Mid232Sid17Record",
    .record_length = 0,
    .length = 2,
    .fields = {},
};

using R161s1 = Mid161Sid1Record;
inline constexpr CatalogueEntry mid161_sid1 = {
    .key = message_key(161, 1),
    .record_name = "Mid161Sid1Record",
    .record_length = sizeof(R161s1),
    .length = 3,
    .fields =
        {
            FIELD(R161s1, value1, 2, 1, U8),
        },
};

using R161s2 = Mid161Sid2Record;
inline constexpr CatalogueEntry mid161_sid2 = {
    .key = message_key(161, 2),
    .record_name = "Mid161Sid2Record",
    .record_length = sizeof(R161s2),
    .length = 24,
    .fields =
        {
            FIELD(R161s2, value1, 2, 2, U16),
            FIELD(R161s2, value2, 4, 4, U32),
            FIELD(R161s2, value3, 8, 4, U32),
            FIELD(R161s2, value4, 12, 4, U32),
            FIELD(R161s2, value5, 16, 4, U32),
            FIELD(R161s2, value6, 20, 4, U32),
        },
};

// MID 161 SID 8: the fixed rows, and value11 a second time in the image.
using R161s8 = Mid161Sid8Record;

inline uint32_t decode_repeated_value11(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                        uint8_t* record, int32_t* record_length, uint32_t options) {
    uint32_t status = decode_exact_fields(entry, payload, length, record, record_length, options);
    if (status == kStatusTooShort) return status;
    std::memcpy(record + offsetof(R161s8, value11_again), record + offsetof(R161s8, value11),
                sizeof(uint32_t));
    return status;
}

inline constexpr CatalogueEntry mid161_sid8 = {
    .key = message_key(161, 8),
    .record_name = "Mid161Sid8Record",
    .record_length = sizeof(R161s8),
    .length = 196,
    .fields =
        {
            FIELD(R161s8, value1, 2, 4, U32),   FIELD(R161s8, value2, 6, 1, U8),
            FIELD(R161s8, value3, 7, 1, U8),    FIELD(R161s8, value4, 8, 4, U32),
            FIELD(R161s8, value5, 12, 1, U8),   FIELD(R161s8, value6, 13, 1, U8),
            FIELD(R161s8, value7, 14, 1, U8),   FIELD(R161s8, value8, 15, 2, U16),
            FIELD(R161s8, value9, 17, 4, U32),  FIELD(R161s8, value10, 21, 4, U32),
            FIELD(R161s8, value11, 25, 4, U32), FIELD(R161s8, value12, 29, 1, U8),
            FIELD(R161s8, value13, 30, 2, U16), FIELD(R161s8, value14, 32, 2, U16),
            FIELD(R161s8, value15, 34, 2, U16), FIELD(R161s8, value16, 36, 2, U16),
            FIELD(R161s8, value17, 38, 2, U16), FIELD(R161s8, value18, 40, 2, U16),
            FIELD(R161s8, value19, 42, 2, U16), FIELD(R161s8, value20, 44, 2, U16),
            FIELD(R161s8, value21, 46, 2, U16), FIELD(R161s8, value22, 48, 2, U16),
            FIELD(R161s8, value23, 50, 2, U16), FIELD(R161s8, value24, 52, 2, U16),
            FIELD(R161s8, value25, 54, 2, U16), FIELD(R161s8, value26, 56, 1, U8),
            FIELD(R161s8, value27, 57, 1, U8),  FIELD(R161s8, value28, 58, 1, U8),
            FIELD(R161s8, value29, 59, 1, U8),  FIELD(R161s8, value30, 60, 1, U8),
            FIELD(R161s8, value31, 61, 1, U8),  ARRAY(R161s8, value32, 62, 1, U8, 128),
            FIELD(R161s8, value33, 190, 1, U8), FIELD(R161s8, value34, 191, 4, U32),
            FIELD(R161s8, value35, 195, 1, U8),
        },
    .decode = decode_repeated_value11,
};

// MID 172 SID 0: the rows end at offset 38; the six bytes after them are passed over, and
// a payload that ends among them has bytes left over.
using R172s0 = Mid172Sid0Record;

inline uint32_t decode_with_passed_over_tail(const CatalogueEntry& entry, const uint8_t* payload,
                                             uint32_t length, uint8_t* record, int32_t* record_length,
                                             uint32_t options) {
    if (length < fields_end(entry.fields)) return kStatusTooShort;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);
    return length == entry.length ? kStatusOk : kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid172_sid0 = {
    .key = message_key(172, 0),
    .record_name = "Mid172Sid0Record",
    .record_length = sizeof(R172s0),
    .length = 44,
    .fields =
        {
            FIELD(R172s0, value1, 2, 4, U32), FIELD(R172s0, value2, 6, 4, U32),
            FIELD(R172s0, value3, 10, 4, U32), FIELD(R172s0, value4, 14, 4, U32),
            FIELD(R172s0, value5, 18, 4, U32), FIELD(R172s0, value6, 22, 4, U32),
            FIELD(R172s0, value7, 26, 2, U16), FIELD(R172s0, value8, 28, 2, U16),
            FIELD(R172s0, value9, 30, 4, U32), FIELD(R172s0, value10, 34, 4, U32),
            // 38 to 43: passed over
        },
    .decode = decode_with_passed_over_tail,
};

using R172s1 = Mid172Sid1Record;
inline constexpr CatalogueEntry mid172_sid1 = {
    .key = message_key(172, 1),
    .record_name = "Mid172Sid1Record",
    .record_length = sizeof(R172s1),
    .length = 28,
    .fields =
        {
            FIELD(R172s1, value1, 2, 4, U32),
            FIELD(R172s1, value2, 6, 4, U32),
            FIELD(R172s1, value3, 10, 4, U32),
            FIELD(R172s1, value4, 14, 2, U16),
            FIELD(R172s1, value5, 16, 4, U32),
            FIELD(R172s1, value6, 20, 4, U32),
            FIELD(R172s1, value7, 24, 2, U16),
            FIELD(R172s1, value8, 26, 1, U8),
            FIELD(R172s1, value9, 27, 1, U8),
        },
};

using R172s2 = Mid172Sid2Record;
inline constexpr CatalogueEntry mid172_sid2 = {
    .key = message_key(172, 2),
    .record_name = "Mid172Sid2Record",
    .record_length = sizeof(R172s2),
    .length = 3,
    .fields =
        {
            FIELD(R172s2, value1, 2, 1, U8),
        },
};

using R172s3 = Mid172Sid3Record;
inline constexpr CatalogueEntry mid172_sid3 = {
    .key = message_key(172, 3),
    .record_name = "Mid172Sid3Record",
    .record_length = sizeof(R172s3),
    .length = 4,
    .fields =
        {
            FIELD(R172s3, value1, 2, 1, U8),
            FIELD(R172s3, value2, 3, 1, U8),
        },
};

using R172s4 = Mid172Sid4Record;
inline constexpr CatalogueEntry mid172_sid4 = {
    .key = message_key(172, 4),
    .record_name = "Mid172Sid4Record",
    .record_length = sizeof(R172s4),
    .length = 7,
    .fields =
        {
            FIELD(R172s4, value1, 2, 1, U8),
            FIELD(R172s4, value2, 3, 2, U16),
            FIELD(R172s4, value3, 5, 2, U16),
        },
};

// MID 178 SID 1: a message whose first two values are not 1 and 0 is refused as having
// bytes left over.
using R178s1 = Mid178Sid1Record;

inline uint32_t decode_marked_triple(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                     uint8_t* record, int32_t* record_length, uint32_t options) {
    uint32_t status = decode_exact_fields(entry, payload, length, record, record_length, options);
    if (status == kStatusTooShort) return status;
    if (record[offsetof(R178s1, value1)] != 1 || record[offsetof(R178s1, value2)] != 0)
        return kStatusBytesLeftOver;
    return status;
}

inline constexpr CatalogueEntry mid178_sid1 = {
    .key = message_key(178, 1),
    .record_name = "Mid178Sid1Record",
    .record_length = sizeof(R178s1),
    .length = 5,
    .fields =
        {
            FIELD(R178s1, value1, 2, 1, U8),
            FIELD(R178s1, value2, 3, 1, U8),
            FIELD(R178s1, value3, 4, 1, U8),
        },
    .decode = decode_marked_triple,
};

// Rows in wire order; value18 to value21 land in the image in another order.
using R178s2 = Mid178Sid2Record;
inline constexpr CatalogueEntry mid178_sid2 = {
    .key = message_key(178, 2),
    .record_name = "Mid178Sid2Record",
    .record_length = sizeof(R178s2),
    .length = 57,
    .fields =
        {
            FIELD(R178s2, value1, 2, 4, U32),   FIELD(R178s2, value2, 6, 2, U16),
            FIELD(R178s2, value3, 8, 4, U32),   FIELD(R178s2, value4, 12, 4, U32),
            FIELD(R178s2, value5, 16, 1, U8),   FIELD(R178s2, value6, 17, 1, U8),
            FIELD(R178s2, value7, 18, 2, U16),  FIELD(R178s2, value8, 20, 2, U16),
            FIELD(R178s2, value9, 22, 2, U16),  FIELD(R178s2, value10, 24, 2, U16),
            FIELD(R178s2, value11, 26, 2, U16), FIELD(R178s2, value12, 28, 2, U16),
            FIELD(R178s2, value13, 30, 2, U16), FIELD(R178s2, value14, 32, 2, U16),
            FIELD(R178s2, value15, 34, 2, U16), FIELD(R178s2, value16, 36, 2, U16),
            FIELD(R178s2, value17, 38, 2, U16), FIELD(R178s2, value18, 40, 1, U8),
            FIELD(R178s2, value19, 41, 1, U8),  FIELD(R178s2, value20, 42, 4, U32),
            FIELD(R178s2, value21, 46, 1, U8),  FIELD(R178s2, value22, 47, 2, U16),
            FIELD(R178s2, value23, 49, 2, U16), FIELD(R178s2, value24, 51, 1, U8),
            FIELD(R178s2, value25, 52, 1, U8),  FIELD(R178s2, value26, 53, 2, U16),
            FIELD(R178s2, value27, 55, 1, U8),  FIELD(R178s2, value28, 56, 1, U8),
        },
};

// MID 178 SID 3: the fixed rows, then the variant that record_type selects.
using R178s3 = Mid178Sid3Record;
// The three variant rows share wire offset 8, where the fixed rows end, and one of them is read
// per message. They are kept out of the entry's fields because reading them together would take
// the same bytes for different members. This one ends at 12.
constexpr FieldRow kMid178Sid3Counter = FIELD(R178s3, value3, 8, 4, U32);          // record_type 0, 1
// Two bytes wide, so a message of this type ends at 10, two bytes before one of type 0 or 1.
constexpr FieldRow kMid178Sid3Short = FIELD(R178s3, value4, 8, 2, U16);            // record_type 2
constexpr FieldRow kMid178Sid3DataLength = FIELD(R178s3, data_length, 8, 2, U16);  // record_type 3
// Equals the end of the data_length row, 8 + 2. If that row moves or changes width, this offset
// must move with it.
constexpr uint32_t kMid178Sid3Data = 10;  // wire offset of record_type 3's bytes

inline uint32_t decode_typed_variant(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                     uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < fields_end(entry.fields)) return kStatusTooShort;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);
    const FieldRow* variant;
    switch (record[offsetof(R178s3, record_type)]) {
    case 0:
    case 1: variant = &kMid178Sid3Counter; break;
    case 2: variant = &kMid178Sid3Short; break;
    case 3: variant = &kMid178Sid3DataLength; break;
    default: return kStatusCountTooLarge;
    }
    uint32_t end = variant->wire_offset + variant->width;
    if (length < end) return kStatusTooShort;
    read_fields({*variant}, payload, record, options);
    if (variant == &kMid178Sid3DataLength) {
        uint16_t data_length;
        std::memcpy(&data_length, record + offsetof(R178s3, data_length), sizeof data_length);
        if (data_length > kMid178Sid3DataCapacity) return kStatusCountTooLarge;
        end = kMid178Sid3Data + data_length;
        if (length < end) return kStatusTooShort;
        std::memcpy(record + offsetof(R178s3, data), payload + kMid178Sid3Data, data_length);
    }
    return length == end ? kStatusOk : kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid178_sid3 = {
    .key = message_key(178, 3),
    .record_name = "Mid178Sid3Record",
    .record_length = sizeof(R178s3),
    .length = 12,  // with record_type 0; the variant decides
    .fields =
        {
            FIELD(R178s3, record_type, 2, 1, U8),
            FIELD(R178s3, value1, 3, 1, U8),
            FIELD(R178s3, value2, 4, 4, U32),
        },
    .decode = decode_typed_variant,
};

// MID 206: one value, then 17 bytes passed over and kept as zeros. A payload that ends
// after the value but before the 19th byte has bytes left over.
using R206 = Mid206Record;

inline uint32_t decode_value_and_skipped_bytes(const CatalogueEntry& entry, const uint8_t* payload,
                                               uint32_t length, uint8_t* record, int32_t* record_length,
                                               uint32_t options) {
    if (length < fields_end(entry.fields)) return kStatusTooShort;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);
    std::memset(record + offsetof(R206, passed_over), 0, sizeof(R206::passed_over));
    return length == entry.length ? kStatusOk : kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid206 = {
    .key = message_key(206),
    .record_name = "Mid206Record",
    .record_length = sizeof(R206),
    .length = 19,
    .fields =
        {
            FIELD(R206, value1, 1, 1, U8),
            // 2 to 18: passed over
        },
    .decode = decode_value_and_skipped_bytes,
};

// MID 220 SID 1: the record starts with the SID itself.
using R220s1 = Mid220Sid1Record;

inline uint32_t decode_with_sid_first(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                      uint8_t* record, int32_t* record_length, uint32_t options) {
    uint32_t status = decode_exact_fields(entry, payload, length, record, record_length, options);
    if (status != kStatusTooShort) record[offsetof(R220s1, sid)] = payload[1];
    return status;
}

inline constexpr CatalogueEntry mid220_sid1 = {
    .key = message_key(220, 1),
    .record_name = "Mid220Sid1Record",
    .record_length = sizeof(R220s1),
    .length = 3,
    .fields =
        {
            FIELD(R220s1, value1, 2, 1, U8),
        },
    .decode = decode_with_sid_first,
};

using R221s0 = Mid221Sid0Record;
inline constexpr CatalogueEntry mid221_sid0 = {
    .key = message_key(221, 0),
    .record_name = "Mid221Sid0Record",
    .record_length = sizeof(R221s0),
    .length = 10,
    .fields =
        {
            FIELD(R221s0, value1, 2, 2, U16),
            FIELD(R221s0, value2, 4, 2, U16),
            FIELD(R221s0, value3, 6, 2, U16),
            FIELD(R221s0, value4, 8, 2, U16),
        },
};

using R221s1 = Mid221Sid1Record;
inline constexpr CatalogueEntry mid221_sid1 = {
    .key = message_key(221, 1),
    .record_name = "Mid221Sid1Record",
    .record_length = sizeof(R221s1),
    .length = 18,
    .fields =
        {
            FIELD(R221s1, value1, 2, 1, U8),
            FIELD(R221s1, value2, 3, 1, U8),
            FIELD(R221s1, value3, 4, 1, U8),
            FIELD(R221s1, value4, 5, 1, U8),
            FIELD(R221s1, value5, 6, 4, U32),
            FIELD(R221s1, value6, 10, 2, U16),
            FIELD(R221s1, value7, 12, 2, U16),
            FIELD(R221s1, value8, 14, 4, U32),
        },
};

using R221s2 = Mid221Sid2Record;
inline constexpr CatalogueEntry mid221_sid2 = {
    .key = message_key(221, 2),
    .record_name = "Mid221Sid2Record",
    .record_length = sizeof(R221s2),
    .length = 150,
    .fields =
        {
            FIELD(R221s2, value1, 2, 4, U32),
            FIELD(R221s2, value2, 6, 2, U16),
            FIELD(R221s2, value3, 8, 2, U16),
            FIELD(R221s2, value4, 10, 2, U16),
            FIELD(R221s2, value5, 12, 2, U16),
            FIELD(R221s2, value6, 14, 2, U16),
            FIELD(R221s2, value7, 16, 2, U16),
            FIELD(R221s2, value8, 18, 1, U8),
            FIELD(R221s2, value9, 19, 1, U8),
            FIELD(R221s2, value10, 20, 1, U8),
            FIELD(R221s2, value11, 21, 1, U8),
            ARRAY(R221s2, value12, 22, 1, U8, 64),
            ARRAY(R221s2, value13, 86, 1, U8, 64),
        },
};

using R221s3 = Mid221Sid3Record;
inline constexpr CatalogueEntry mid221_sid3 = {
    .key = message_key(221, 3),
    .record_name = "Mid221Sid3Record",
    .record_length = sizeof(R221s3),
    .length = 6,
    .fields =
        {
            FIELD(R221s3, value1, 2, 1, U8),
            FIELD(R221s3, value2, 3, 1, U8),
            FIELD(R221s3, value3, 4, 2, U16),
        },
};

// MID 232 SID 2 reports the record length of MID 232 SID 1, of which it fills two fields.
using R232s2 = Mid232Sid2Record;
inline constexpr CatalogueEntry mid232_sid2 = {
    .key = message_key(232, 2),
    .record_name = "Mid232Sid2Record",
    .record_length = sizeof(Mid232Sid1Record),
    .length = 8,
    .fields =
        {
            FIELD(R232s2, value1, 2, 2, U16),
            FIELD(R232s2, value2, 4, 4, U32),
        },
};

// Layouts decoded with a step beyond their rows: where their rows end.
static_assert(fields_end(mid161_sid8.fields) == mid161_sid8.length && fields_end(mid172_sid0.fields) == 38 &&
              fields_end(mid178_sid1.fields) == mid178_sid1.length && fields_end(mid178_sid3.fields) == 8 &&
              fields_end(mid206.fields) == 2 && fields_end(mid220_sid1.fields) == mid220_sid1.length);

inline constexpr auto kExtendedRawMessages =
    catalogue_group<mid161_sid1, mid161_sid2, mid161_sid3, mid161_sid8, mid172_sid0, mid172_sid1, mid172_sid2,
                    mid172_sid3, mid172_sid4, mid172_sid5, mid172_sid6, mid172_sid7, mid178_sid1, mid178_sid2,
                    mid178_sid3, mid205_sid16, mid206, mid220_sid1, mid221_sid0, mid221_sid1, mid221_sid2,
                    mid221_sid3, mid232_sid2, mid232_sid17>();

}  // namespace extended_raw_table

}  // namespace skytrawl
