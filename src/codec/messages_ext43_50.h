// clang-format off: the tables keep the layout of the protocol's own tables.
// Extended messages MIDs 45 to 50. MID 43 and the MID 48 SIDs not listed here keep no
// layout (no layout for the key).
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include "codec/catalogue.h"
#include "codec/counted_parts.h"
#include "codec/records_ext43_50.h"
#include "codec/status.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace extended_43_50_table {

// MID 45: exactly one block (12 bytes) or exactly ten (111 bytes); the record length
// (one block or the whole record) tells the line which.
using R45 = Mid45Record;
// The sum of the field widths in one block, 4 + 2 + 2 + 2 + 1, used as the step between blocks in
// the payload. It is separate from sizeof(Mid45Block), which measures the decoded block in memory
// and may include padding.
constexpr uint16_t kMid45Block = 11;  // wire bytes of one block
// The leading 1 is the MID byte, which the payload and its length both include. That is also why
// the first block starts at offset 1.
constexpr uint32_t kMid45OneBlock = 1 + kMid45Block;
constexpr uint32_t kMid45TenBlocks = 1 + kMid45Block * kMid45BlocksMax;

inline uint32_t decode_mid45(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                             uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length == kMid45OneBlock) {
        *record_length = sizeof(Mid45Block);
        read_counted_fields(entry.fields, payload, record, options, 1);
        return kStatusOk;
    }
    if (length == kMid45TenBlocks) {
        *record_length = sizeof(R45);
        read_fields(entry.fields, payload, record, options);
        return kStatusOk;
    }
    return kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid45 = {
    .key = message_key(45),
    .record_name = "Mid45Record",
    .record_length = sizeof(R45),
    .length = kMid45TenBlocks,  // or kMid45OneBlock
    .fields =
        {
            BLOCK_FIELD(R45, blocks, value1, 1, kMid45Block, 0, 4, U32),
            BLOCK_FIELD(R45, blocks, value2, 1, kMid45Block, 4, 2, I16),
            BLOCK_FIELD(R45, blocks, value3, 1, kMid45Block, 6, 2, I16),
            BLOCK_FIELD(R45, blocks, value4, 1, kMid45Block, 8, 2, U16),
            BLOCK_FIELD(R45, blocks, value5, 1, kMid45Block, 10, 1, U8),
        },
    .line = {.kind = LineKind::Custom},
    .decode = decode_mid45,
};

using R46 = Mid46Record;
inline constexpr CatalogueEntry mid46 = {
    .key = message_key(46),
    .record_name = "Mid46Record",
    .record_length = sizeof(R46),
    .length = 51,
    .fields =
        {
            FIELD(R46, value1, 1, 2, U16),   FIELD(R46, value2, 3, 2, U16),   FIELD(R46, value3, 5, 2, U16),
            FIELD(R46, value4, 7, 2, U16),   FIELD(R46, value5, 9, 2, U16),   FIELD(R46, value6, 11, 2, U16),
            FIELD(R46, value7, 13, 2, U16),  FIELD(R46, value8, 15, 2, U16),  FIELD(R46, value9, 17, 2, U16),
            FIELD(R46, value10, 19, 2, I16), FIELD(R46, value11, 21, 2, I16), FIELD(R46, value12, 23, 2, I16),
            FIELD(R46, value13, 25, 4, I32), FIELD(R46, value14, 29, 2, I16), FIELD(R46, value15, 31, 4, I32),
            FIELD(R46, value16, 35, 4, I32), FIELD(R46, value17, 39, 4, I32), FIELD(R46, value18, 43, 2, U16),
            FIELD(R46, value19, 45, 2, U16), FIELD(R46, value20, 47, 1, U8),  FIELD(R46, value21, 48, 1, U8),
            FIELD(R46, value22, 49, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"46,%u,%u,%u,%u,%u,%u,%u,%u,%u,%d,%d,%d,%ld,%d,%ld,%ld,%ld,%u,%u,%u,%u,%u",
                     {ARG(R46, value1),  ARG(R46, value2),  ARG(R46, value3),  ARG(R46, value4),
                      ARG(R46, value5),  ARG(R46, value6),  ARG(R46, value7),  ARG(R46, value8),
                      ARG(R46, value9),  ARG(R46, value10), ARG(R46, value11), ARG(R46, value12),
                      ARG(R46, value13), ARG(R46, value14), ARG(R46, value15), ARG(R46, value16),
                      ARG(R46, value17), ARG(R46, value18), ARG(R46, value19), ARG(R46, value20),
                      ARG(R46, value21), ARG(R46, value22)}},
        },
};

using R48s1 = Mid48Sid1Record;
inline constexpr CatalogueEntry mid48sid1 = {
    .key = message_key(48, 1),
    .record_name = "Mid48Sid1Record",
    .record_length = sizeof(R48s1),
    .length = 20,
    .fields =
        {
            FIELD(R48s1, value1, 2, 1, U8),
            FIELD(R48s1, value2, 3, 2, U16),
            FIELD(R48s1, value3, 5, 1, U8),
            FIELD(R48s1, value4, 6, 1, U8),
            FIELD(R48s1, value5, 7, 1, U8),
            FIELD(R48s1, value6, 8, 1, U8),
            FIELD(R48s1, value7, 9, 1, U8),
            FIELD(R48s1, value8, 10, 1, U8),
            FIELD(R48s1, value9, 11, 1, U8),
            FIELD(R48s1, value10, 12, 1, U8),
            FIELD(R48s1, value11, 13, 1, U8),
            FIELD(R48s1, value12, 14, 1, U8),
            FIELD(R48s1, value13, 15, 1, U8),
            FIELD(R48s1, value14, 16, 1, U8),
            FIELD(R48s1, value15, 17, 2, U16),
            FIELD(R48s1, value16, 19, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"48,1,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u",
                     {ARG(R48s1, value1), ARG(R48s1, value2), ARG(R48s1, value3), ARG(R48s1, value4),
                      ARG(R48s1, value5), ARG(R48s1, value6), ARG(R48s1, value7), ARG(R48s1, value8),
                      ARG(R48s1, value9), ARG(R48s1, value10), ARG(R48s1, value11), ARG(R48s1, value12),
                      ARG(R48s1, value13), ARG(R48s1, value14), ARG(R48s1, value15), ARG(R48s1, value16)}},
        },
};

using R48s2 = Mid48Sid2Record;
inline constexpr CatalogueEntry mid48sid2 = {
    .key = message_key(48, 2),
    .record_name = "Mid48Sid2Record",
    .record_length = sizeof(R48s2),
    .length = 75,
    .fields =
        {
            FIELD(R48s2, value1, 2, 2, U16),   FIELD(R48s2, value2, 4, 2, U16),
            FIELD(R48s2, value3, 6, 2, I16),   FIELD(R48s2, value4, 8, 2, U16),
            FIELD(R48s2, value5, 10, 2, I16),  FIELD(R48s2, value6, 12, 2, U16),
            FIELD(R48s2, value7, 14, 2, I16),  FIELD(R48s2, value8, 16, 2, U16),
            FIELD(R48s2, value9, 18, 2, I16),  FIELD(R48s2, value10, 20, 2, U16),
            FIELD(R48s2, value11, 22, 4, U32), FIELD(R48s2, value12, 26, 2, U16),
            FIELD(R48s2, value13, 28, 1, U8),  FIELD(R48s2, value14, 29, 1, U8),
            FIELD(R48s2, value15, 30, 2, U16), FIELD(R48s2, value16, 32, 1, U8),
            FIELD(R48s2, value17, 33, 2, U16), FIELD(R48s2, value18, 35, 2, I16),
            FIELD(R48s2, value19, 37, 2, U16), FIELD(R48s2, value20, 39, 2, I16),
            FIELD(R48s2, value21, 41, 2, U16), FIELD(R48s2, value22, 43, 2, I16),
            FIELD(R48s2, value23, 45, 2, U16), FIELD(R48s2, value24, 47, 2, I16),
            FIELD(R48s2, value25, 49, 2, U16), FIELD(R48s2, value26, 51, 2, I16),
            FIELD(R48s2, value27, 53, 2, U16), FIELD(R48s2, value28, 55, 2, I16),
            FIELD(R48s2, value29, 57, 2, U16), FIELD(R48s2, value30, 59, 2, U16),
            FIELD(R48s2, value31, 61, 2, I16), FIELD(R48s2, value32, 63, 2, U16),
            FIELD(R48s2, value33, 65, 2, I16), FIELD(R48s2, value34, 67, 2, U16),
            FIELD(R48s2, value35, 69, 2, U16), FIELD(R48s2, value36, 71, 2, I16),
            FIELD(R48s2, value37, 73, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            // The receiver's format carries a blank in front of value16.
            .head = {"48,2,%u,%u,%d,%u,%d,%u,%d,%u,%d,%u,%lu,%u,%u,%u,%u, "
                     "%u,%u,%d,%u,%d,%u,%d,%u,%d,%u,%d,%u,%d,%u,"
                     "%u,%d,%u,%d,%u,%u,%d,%u",
                     {ARG(R48s2, value1),  ARG(R48s2, value2),  ARG(R48s2, value3),  ARG(R48s2, value4),
                      ARG(R48s2, value5),  ARG(R48s2, value6),  ARG(R48s2, value7),  ARG(R48s2, value8),
                      ARG(R48s2, value9),  ARG(R48s2, value10), ARG(R48s2, value11), ARG(R48s2, value12),
                      ARG(R48s2, value13), ARG(R48s2, value14), ARG(R48s2, value15), ARG(R48s2, value16),
                      ARG(R48s2, value17), ARG(R48s2, value18), ARG(R48s2, value19), ARG(R48s2, value20),
                      ARG(R48s2, value21), ARG(R48s2, value22), ARG(R48s2, value23), ARG(R48s2, value24),
                      ARG(R48s2, value25), ARG(R48s2, value26), ARG(R48s2, value27), ARG(R48s2, value28),
                      ARG(R48s2, value29), ARG(R48s2, value30), ARG(R48s2, value31), ARG(R48s2, value32),
                      ARG(R48s2, value33), ARG(R48s2, value34), ARG(R48s2, value35), ARG(R48s2, value36),
                      ARG(R48s2, value37)}},
        },
};

using R48s3 = Mid48Sid3Record;
inline constexpr CatalogueEntry mid48sid3 = {
    .key = message_key(48, 3),
    .record_name = "Mid48Sid3Record",
    .record_length = sizeof(R48s3),
    .length = 36,
    .fields =
        {
            FIELD(R48s3, value1, 2, 2, I16),
            FIELD(R48s3, value2, 4, 2, U16),
            FIELD(R48s3, value3, 6, 2, U16),
            FIELD(R48s3, value4, 8, 2, U16),
            FIELD(R48s3, value5, 10, 2, U16),
            FIELD(R48s3, value6, 12, 2, U16),
            FIELD(R48s3, value7, 14, 4, U32),
            FIELD(R48s3, value8, 18, 2, I16),
            FIELD(R48s3, value9, 20, 2, U16),
            FIELD(R48s3, value10, 22, 2, U16),
            FIELD(R48s3, value11, 24, 2, U16),
            FIELD(R48s3, value12, 26, 2, U16),
            FIELD(R48s3, value13, 28, 2, U16),
            FIELD(R48s3, value14, 30, 4, U32),
            FIELD(R48s3, value15, 34, 1, U8),
            FIELD(R48s3, value16, 35, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"48,3,%d,%u,%u,%u,%u,%u,%lu,%d,%u,%u,%u,%u,%u,%lu,%u,%u",
                     {ARG(R48s3, value1), ARG(R48s3, value2), ARG(R48s3, value3), ARG(R48s3, value4),
                      ARG(R48s3, value5), ARG(R48s3, value6), ARG(R48s3, value7), ARG(R48s3, value8),
                      ARG(R48s3, value9), ARG(R48s3, value10), ARG(R48s3, value11), ARG(R48s3, value12),
                      ARG(R48s3, value13), ARG(R48s3, value14), ARG(R48s3, value15), ARG(R48s3, value16)}},
        },
};

using R48s5 = Mid48Sid5Record;
inline constexpr CatalogueEntry mid48sid5 = {
    .key = message_key(48, 5),
    .record_name = "Mid48Sid5Record",
    .record_length = sizeof(R48s5),
    .length = 10,
    .fields =
        {
            FIELD(R48s5, value1, 2, 4, U32),
            FIELD(R48s5, value2, 6, 4, U32),
        },
    .line = {.kind = LineKind::RawBytes},
};

using R48s6 = Mid48Sid6Record;
inline constexpr CatalogueEntry mid48sid6 = {
    .key = message_key(48, 6),
    .record_name = "Mid48Sid6Record",
    .record_length = sizeof(R48s6),
    .length = 4,
    .fields =
        {
            FIELD(R48s6, value1, 2, 1, U8),
            FIELD(R48s6, value2, 3, 1, U8),
        },
    .line = {.kind = LineKind::RawBytes},
};

using R48s7 = Mid48Sid7Record;
inline constexpr CatalogueEntry mid48sid7 = {
    .key = message_key(48, 7),
    .record_name = "Mid48Sid7Record",
    .record_length = sizeof(R48s7),
    .length = 7,
    .fields =
        {
            FIELD(R48s7, value1, 2, 1, U8),
            FIELD(R48s7, value2, 3, 2, U16),
            FIELD(R48s7, value3, 5, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"48,7,%u,%u,%u,", {ARG(R48s7, value1), ARG(R48s7, value2), ARG(R48s7, value3)}},
        },
};

using R48s8 = Mid48Sid8Record;
constexpr uint16_t kMid48Sid8Block = 8;  // wire bytes of one block
inline constexpr CatalogueEntry mid48sid8 = {
    .key = message_key(48, 8),
    .record_name = "Mid48Sid8Record",
    .record_length = sizeof(R48s8),
    .length = 86,
    .fields =
        {
            FIELD(R48s8, value1, 2, 1, U8),
            FIELD(R48s8, value2, 3, 1, U8),
            FIELD(R48s8, value3, 4, 2, U16),
            BLOCK_FIELD(R48s8, blocks, value1, 6, kMid48Sid8Block, 0, 4, U32),
            BLOCK_FIELD(R48s8, blocks, value2, 6, kMid48Sid8Block, 4, 2, U16),
            BLOCK_FIELD(R48s8, blocks, value3, 6, kMid48Sid8Block, 6, 2, I16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"48,8,%u,%u,%u", {ARG(R48s8, value1), ARG(R48s8, value2), ARG(R48s8, value3)}},
            .parts = {{{{",%lu,%u,%d",
                         {ARG(R48s8, blocks[0].value1), ARG(R48s8, blocks[0].value2),
                          ARG(R48s8, blocks[0].value3)},
                         10,
                         sizeof(Mid48Sid8Block)}}}},
        },
};

using R48s80 = Mid48Sid80Record;
inline constexpr CatalogueEntry mid48sid80 = {
    .key = message_key(48, 80),
    .record_name = "Mid48Sid80Record",
    .record_length = sizeof(R48s80),
    .length = 42,
    .fields =
        {
            FIELD(R48s80, value1, 2, 4, U32),
            FIELD(R48s80, value2, 6, 2, U16),
            FIELD(R48s80, value3, 8, 4, I32),
            FIELD(R48s80, value4, 12, 4, I32),
            FIELD(R48s80, value5, 16, 4, I32),
            FIELD(R48s80, value6, 20, 4, U32),
            FIELD(R48s80, value7, 24, 2, U16),
            FIELD(R48s80, value8, 26, 4, I32),
            FIELD(R48s80, value9, 30, 4, I32),
            FIELD(R48s80, value10, 34, 4, I32),
            FIELD(R48s80, value11, 38, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"48,80,%lu,%u,%ld,%ld,%ld,%lu,%u,%ld,%ld,%ld,%lu",
                     {ARG(R48s80, value1), ARG(R48s80, value2), ARG(R48s80, value3), ARG(R48s80, value4),
                      ARG(R48s80, value5), ARG(R48s80, value6), ARG(R48s80, value7), ARG(R48s80, value8),
                      ARG(R48s80, value9), ARG(R48s80, value10), ARG(R48s80, value11)}},
        },
};

using R50 = Mid50Record;
inline constexpr CatalogueEntry mid50 = {
    .key = message_key(50),
    .record_name = "Mid50Record",
    .record_length = sizeof(R50),
    .length = 13,
    .fields =
        {
            FIELD(R50, value1, 1, 1, U8),
            FIELD(R50, value2, 2, 1, U8),
            FIELD(R50, value3, 3, 1, U8),
            FIELD(R50, value4, 4, 1, U8),
            FIELD(R50, value5, 5, 1, U8),
            FIELD(R50, value6, 6, 1, U8),
            FIELD(R50, value7, 7, 1, U8),
            FIELD(R50, value8, 8, 1, U8),
            FIELD(R50, value9, 9, 1, U8),
            FIELD(R50, value10, 10, 1, U8),
            FIELD(R50, value11, 11, 1, U8),
            FIELD(R50, value12, 12, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"50,%u,%u,%u,%u",
                     {ARG(R50, value1), ARG(R50, value2), ARG(R50, value3), ARG(R50, value4)}},
        },
};

inline constexpr auto kExtended43To50Messages =
    catalogue_group<mid45, mid46, mid48sid1, mid48sid2, mid48sid3, mid48sid5, mid48sid6, mid48sid7, mid48sid8,
                    mid48sid80, mid50>();

}  // namespace extended_43_50_table

}  // namespace skytrawl
