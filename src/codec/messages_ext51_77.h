// clang-format off: the tables keep the layout of the protocol's own tables.
// Extended messages MID 51 to 77 (MID 68 takes the text layout of MID 255).
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include <cstdio>

#include "codec/catalogue.h"
#include "codec/counted_parts.h"
#include "codec/records_ext51_77.h"
#include "codec/records_navigation.h"
#include "codec/records_text.h"
#include "codec/status.h"
#include "codec/table_macros.h"
#include "codec/text_layout.h"

namespace skytrawl {

namespace extended_51_77_table {

using R51s1 = Mid51Sid1Record;
inline constexpr CatalogueEntry mid51_sid1 = {
    .key = message_key(51, 1),
    .record_name = "Mid51Sid1Record",
    .record_length = sizeof(R51s1),
    .length = 3,
    .fields =
        {
            FIELD(R51s1, value1, 2, 1, U8),
        },
    .line = {.kind = LineKind::Own, .head = {"51,1,%u", {ARG(R51s1, value1)}}},
};

using R51s4 = Mid51Sid4Record;
inline constexpr CatalogueEntry mid51_sid4 = {
    .key = message_key(51, 4),
    .record_name = "Mid51Sid4Record",
    .record_length = sizeof(R51s4),
    .length = 24,
    .fields =
        {
            FIELD(R51s4, value1, 2, 4, U32),
            FIELD(R51s4, value2, 6, 2, U16),
            FIELD(R51s4, value3, 8, 4, U32),
            FIELD(R51s4, value4, 12, 1, U8),
            FIELD(R51s4, value5, 13, 1, U8),
            FIELD(R51s4, value6, 14, 1, U8),
            FIELD(R51s4, value7, 15, 1, U8),
            FIELD(R51s4, value8, 16, 2, U16),
            FIELD(R51s4, value9, 18, 1, U8),
            FIELD(R51s4, value10, 19, 1, U8),
            FIELD(R51s4, value11, 20, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"51,4,%lu,%u,%lu,%u,%u,%u,%u,%u,%u,%u,%lu",
                     {ARG(R51s4, value1), ARG(R51s4, value2), ARG(R51s4, value3), ARG(R51s4, value4),
                      ARG(R51s4, value5), ARG(R51s4, value6), ARG(R51s4, value7), ARG(R51s4, value8),
                      ARG(R51s4, value9), ARG(R51s4, value10), ARG(R51s4, value11)}},
        },
};

// SIDs 6 and 7 share one layout and differ in their lines' prefixes.
using R51s6 = Mid51Sid6Record;
inline constexpr CatalogueEntry mid51_sid6 = {
    .key = message_key(51, 6),
    .record_name = "Mid51Sid6Record",
    .record_length = sizeof(R51s6),
    .length = 18,
    .fields =
        {
            FIELD(R51s6, value1, 2, 4, U32),
            FIELD(R51s6, value2, 6, 4, U32),
            FIELD(R51s6, value3, 10, 4, U32),
            FIELD(R51s6, value4, 14, 4, U32),
        },
    .line = {.kind = LineKind::Own,
             .head = {"51,6,%lu,%lu,%lu,%lu",
                      {ARG(R51s6, value1), ARG(R51s6, value2), ARG(R51s6, value3), ARG(R51s6, value4)}}},
};

inline constexpr CatalogueEntry mid51_sid7 = {
    .key = message_key(51, 7),
    .record_name = "Mid51Sid6Record",
    .record_length = sizeof(R51s6),
    .length = 18,
    .fields = mid51_sid6.fields,
    .line = {.kind = LineKind::Own,
             .head = {"51,7,%lu,%lu,%lu,%lu",
                      {ARG(R51s6, value1), ARG(R51s6, value2), ARG(R51s6, value3), ARG(R51s6, value4)}}},
};

using R51s8 = Mid51Sid8Record;
inline constexpr CatalogueEntry mid51_sid8 = {
    .key = message_key(51, 8),
    .record_name = "Mid51Sid8Record",
    .record_length = sizeof(R51s8),
    .length = 6,
    .fields =
        {
            FIELD(R51s8, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"51,8,%lu", {ARG(R51s8, value1)}}},
};

using R54s1 = Mid54Sid1Record;
inline constexpr CatalogueEntry mid54_sid1 = {
    .key = message_key(54, 1),
    .record_name = "Mid54Sid1Record",
    .record_length = sizeof(R54s1),
    .length = 57,
    .fields =
        {
            FIELD(R54s1, value1, 2, 1, U8),    FIELD(R54s1, value2, 3, 1, U8),
            FIELD(R54s1, value3, 4, 1, U8),    FIELD(R54s1, value4, 5, 4, U32),
            FIELD(R54s1, value5, 9, 2, U16),   FIELD(R54s1, value6, 11, 4, U32),
            FIELD(R54s1, value7, 15, 2, U16),  FIELD(R54s1, value8, 17, 1, U8),
            FIELD(R54s1, value9, 18, 1, U8),   FIELD(R54s1, value10, 19, 1, U8),
            FIELD(R54s1, value11, 20, 1, U8),  FIELD(R54s1, value12, 21, 2, U16),
            FIELD(R54s1, value13, 23, 4, I32), FIELD(R54s1, value14, 27, 4, I32),
            FIELD(R54s1, value15, 31, 4, I32), FIELD(R54s1, value16, 35, 2, U16),
            FIELD(R54s1, value17, 37, 4, U32), FIELD(R54s1, value18, 41, 4, U32),
            FIELD(R54s1, value19, 45, 2, U16), FIELD(R54s1, value20, 47, 2, U16),
            FIELD(R54s1, value21, 49, 4, I32), FIELD(R54s1, value22, 53, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"54,1,%u,%u,%u,%lu,%u,%lu,%u,%u,%u,%u,%u,%u,%ld,%ld,%ld,%u,%lu,%lu,%u,%u,%ld,%lu",
                     {ARG(R54s1, value1),  ARG(R54s1, value2),  ARG(R54s1, value3),  ARG(R54s1, value4),
                      ARG(R54s1, value5),  ARG(R54s1, value6),  ARG(R54s1, value7),  ARG(R54s1, value8),
                      ARG(R54s1, value9),  ARG(R54s1, value10), ARG(R54s1, value11), ARG(R54s1, value12),
                      ARG(R54s1, value13), ARG(R54s1, value14), ARG(R54s1, value15), ARG(R54s1, value16),
                      ARG(R54s1, value17), ARG(R54s1, value18), ARG(R54s1, value19), ARG(R54s1, value20),
                      ARG(R54s1, value21), ARG(R54s1, value22)}},
        },
};

using R56s1 = Mid56Sid1Record;
inline constexpr CatalogueEntry mid56_sid1 = {
    .key = message_key(56, 1),
    .record_name = "Mid56Sid1Record",
    .record_length = sizeof(R56s1),
    .length = 13,
    .fields =
        {
            FIELD(R56s1, value1, 2, 1, U8),
            FIELD(R56s1, value2, 3, 2, U16),
            FIELD(R56s1, value3, 5, 4, U32),
            FIELD(R56s1, value4, 9, 4, U32),
        },
    .line = {.kind = LineKind::Own,
             .head = {"56,1,%u,%u,%lu,%lu",
                      {ARG(R56s1, value1), ARG(R56s1, value2), ARG(R56s1, value3), ARG(R56s1, value4)}}},
};

// SIDs 2, 3 and 4: no fields, an empty record; the raw-bytes line is the MID alone.
inline constexpr CatalogueEntry mid56_sid2 = {.key = message_key(56, 2),
                                              .record_name = "Mid56Sid2Record",
                                              .record_length = 0,
                                              .length = 2,
                                              .fields = {}};
inline constexpr CatalogueEntry mid56_sid3 = {.key = message_key(56, 3),
                                              .record_name = "Mid56Sid3Record",
                                              .record_length = 0,
                                              .length = 2,
                                              .fields = {}};
inline constexpr CatalogueEntry mid56_sid4 = {.key = message_key(56, 4),
                                              .record_name = "Mid56Sid4Record",
                                              .record_length = 0,
                                              .length = 2,
                                              .fields = {}};

// SID 5: the subframe of MID 8, one byte further on.
using R56s5 = SubframeDataRecord;
inline constexpr CatalogueEntry mid56_sid5 = {
    .key = message_key(56, 5),
    .record_name = "SubframeDataRecord",
    .record_length = sizeof(R56s5),
    .length = 44,
    .fields =
        {
            FIELD(R56s5, channel, 2, 1, U8),
            FIELD(R56s5, sv_id, 3, 1, U8),
            ARRAY(R56s5, words, 4, 4, U32, 10),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"56,5,%02u %02u ", {ARG(R56s5, channel), ARG(R56s5, sv_id)}},
            .parts = {{{{"%08lx ", {ARG(R56s5, words[0])}, 10, 4}}}},
        },
};

using R56s255 = Mid56Sid255Record;
inline constexpr CatalogueEntry mid56_sid255 = {
    .key = message_key(56, 255),
    .record_name = "Mid56Sid255Record",
    .record_length = sizeof(R56s255),
    .length = 4,
    .fields =
        {
            FIELD(R56s255, value1, 2, 1, U8),
            FIELD(R56s255, value2, 3, 1, U8),
        },
    .line = {.kind = LineKind::Own, .head = {"56,255,%u,%u", {ARG(R56s255, value1), ARG(R56s255, value2)}}},
};

using R64s1 = Mid64Sid1Record;
inline constexpr CatalogueEntry mid64_sid1 = {
    .key = message_key(64, 1),
    .record_name = "Mid64Sid1Record",
    .record_length = sizeof(R64s1),
    .length = 36,
    .fields =
        {
            FIELD(R64s1, value1, 2, 4, U32),
            FIELD(R64s1, value2, 6, 2, U16),
            FIELD(R64s1, value3, 8, 4, U32),
            FIELD(R64s1, value4, 12, 2, U16),
            FIELD(R64s1, value5, 14, 2, U16),
            FIELD(R64s1, value6, 16, 1, U8),
            FIELD(R64s1, value7, 17, 1, U8),
            FIELD(R64s1, value8, 18, 2, U16),
            FIELD(R64s1, value9, 20, 4, U32),
            FIELD(R64s1, value10, 24, 4, U32),
            FIELD(R64s1, value11, 28, 4, U32),
            FIELD(R64s1, value12, 32, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"64,1,%lu,%u,%lu,%u,%u,%u,%u,%u,%lu,%lu,%lu,%lu",
                     {ARG(R64s1, value1), ARG(R64s1, value2), ARG(R64s1, value3), ARG(R64s1, value4),
                      ARG(R64s1, value5), ARG(R64s1, value6), ARG(R64s1, value7), ARG(R64s1, value8),
                      ARG(R64s1, value9), ARG(R64s1, value10), ARG(R64s1, value11), ARG(R64s1, value12)}},
        },
};

using R64s2 = Mid64Sid2Record;
inline constexpr CatalogueEntry mid64_sid2 = {
    .key = message_key(64, 2),
    .record_name = "Mid64Sid2Record",
    .record_length = sizeof(R64s2),
    .length = 67,
    .fields =
        {
            FIELD(R64s2, value1, 2, 1, U8),    FIELD(R64s2, value2, 3, 1, U8),
            FIELD(R64s2, value3, 4, 1, U8),    FIELD(R64s2, value4, 5, 1, U8),
            FIELD(R64s2, value5, 6, 4, U32),   FIELD(R64s2, value6, 10, 4, U32),
            FIELD(R64s2, value7, 14, 4, I32),  FIELD(R64s2, value8, 18, 4, I32),
            FIELD(R64s2, value9, 22, 2, I16),  FIELD(R64s2, value10, 24, 2, I16),
            FIELD(R64s2, value11, 26, 4, I32), FIELD(R64s2, value12, 30, 4, I32),
            FIELD(R64s2, value13, 34, 4, I32), FIELD(R64s2, value14, 38, 4, I32),
            FIELD(R64s2, value15, 42, 2, I16), FIELD(R64s2, value16, 44, 2, I16),
            FIELD(R64s2, value17, 46, 2, I16), FIELD(R64s2, value18, 48, 2, I16),
            FIELD(R64s2, value19, 50, 2, U16), FIELD(R64s2, value20, 52, 2, U16),
            FIELD(R64s2, value21, 54, 4, I32), FIELD(R64s2, value22, 58, 2, I16),
            FIELD(R64s2, value23, 60, 2, I16), FIELD(R64s2, value24, 62, 1, U8),
            FIELD(R64s2, value25, 63, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head =
                {"64,2,%u,%u,%u,%u,%lu,%lu,%ld,%ld,%d,%d,%ld,%ld,%ld,%ld,%d,%d,%d,%d,%u,%u,%ld,%d,%d,%u,%lu",
                 {ARG(R64s2, value1),  ARG(R64s2, value2),  ARG(R64s2, value3),  ARG(R64s2, value4),
                  ARG(R64s2, value5),  ARG(R64s2, value6),  ARG(R64s2, value7),  ARG(R64s2, value8),
                  ARG(R64s2, value9),  ARG(R64s2, value10), ARG(R64s2, value11), ARG(R64s2, value12),
                  ARG(R64s2, value13), ARG(R64s2, value14), ARG(R64s2, value15), ARG(R64s2, value16),
                  ARG(R64s2, value17), ARG(R64s2, value18), ARG(R64s2, value19), ARG(R64s2, value20),
                  ARG(R64s2, value21), ARG(R64s2, value22), ARG(R64s2, value23), ARG(R64s2, value24),
                  ARG(R64s2, value25)}},
        },
};

using R64s3 = Mid64Sid3Record;
inline constexpr CatalogueEntry mid64_sid3 = {
    .key = message_key(64, 3),
    .record_name = "Mid64Sid3Record",
    .record_length = sizeof(R64s3),
    .length = 24,
    .fields =
        {
            FIELD(R64s3, value1, 2, 4, I32),
            FIELD(R64s3, value2, 6, 4, I32),
            FIELD(R64s3, value3, 10, 4, I32),
            FIELD(R64s3, value4, 14, 4, U32),
            FIELD(R64s3, value5, 18, 2, U16),
            FIELD(R64s3, value6, 20, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"64,3,%ld,%ld,%ld,%lu,%u,%lu",
                     {ARG(R64s3, value1), ARG(R64s3, value2), ARG(R64s3, value3), ARG(R64s3, value4),
                      ARG(R64s3, value5), ARG(R64s3, value6)}},
        },
};

using R65s192 = Mid65Sid192Record;
inline constexpr CatalogueEntry mid65_sid192 = {
    .key = message_key(65, 192),
    .record_name = "Mid65Sid192Record",
    .record_length = sizeof(R65s192),
    .length = 4,
    .fields =
        {
            FIELD(R65s192, value1, 2, 2, U16),
        },
    .line = {.kind = LineKind::Own, .head = {"65,192,%u", {ARG(R65s192, value1)}}},
};

using R66 = Mid66Record;
inline constexpr CatalogueEntry mid66 = {
    .key = message_key(66),
    .record_name = "Mid66Record",
    .record_length = sizeof(R66),
    .length = 15,
    .fields =
        {
            FIELD(R66, value1, 1, 4, U32),
            FIELD(R66, value2, 5, 2, U16),
            FIELD(R66, value3, 7, 2, U16),
            FIELD(R66, value4, 9, 2, U16),
            FIELD(R66, value5, 11, 2, U16),
            FIELD(R66, value6, 13, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"66,%lu,%u,%u,%u,%u,%u",
                     {ARG(R66, value1), ARG(R66, value2), ARG(R66, value3), ARG(R66, value4),
                      ARG(R66, value5), ARG(R66, value6)}},
        },
};

// MID 68: the text layout of MID 255. A text that starts with 0xE1 0x00 is printed as
// bytes; any other as its first byte and the rest right-aligned in the text's width.
using R68 = DevelopmentTextRecord;
inline constexpr CatalogueEntry mid68 = {
    .key = message_key(68),
    .record_name = "DevelopmentTextRecord",
    .record_length = sizeof(R68),
    .length = 1,  // the text is every byte after the MID
    .fields = {},
    .line = {.kind = LineKind::Custom},
    .decode = decode_text_message,
};

inline constexpr auto kExtended51To77Messages =
    catalogue_group<mid51_sid1, mid51_sid4, mid51_sid6, mid51_sid7, mid51_sid8, mid54_sid1, mid56_sid1,
                    mid56_sid2, mid56_sid3, mid56_sid4, mid56_sid5, mid56_sid255, mid64_sid1, mid64_sid2,
                    mid64_sid3, mid65_sid192, mid66, mid68>();

}  // namespace extended_51_77_table

}  // namespace skytrawl
