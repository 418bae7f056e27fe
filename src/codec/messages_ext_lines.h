// clang-format off: the tables keep the layout of the protocol's own tables.
// Extended messages above MID 160 with lines of their own, and MID 218 (raw bytes with SID).
// Included through catalogue_groups.h alone, which lists every group for the indexes.
#pragma once
#include <cstring>

#include "codec/catalogue.h"
#include "codec/counted_parts.h"
#include "codec/layout_rules.h"
#include "codec/records_ext_lines.h"
#include "codec/sensor_blocks_layout.h"
#include "codec/status.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace extended_line_table {

using R161s5 = Mid161Sid5Record;
inline constexpr CatalogueEntry mid161_sid5 = {
    .key = message_key(161, 5),
    .record_name = "Mid161Sid5Record",
    .record_length = sizeof(R161s5),
    .length = 18,
    .fields =
        {
            FIELD(R161s5, value1, 2, 4, U32),
            FIELD(R161s5, value2, 6, 4, U32),
            FIELD(R161s5, value3, 10, 4, U32),
            FIELD(R161s5, value4, 14, 4, U32),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"161,5,%lu,%lu,%lu,%lu",
                     {ARG(R161s5, value1), ARG(R161s5, value2), ARG(R161s5, value3), ARG(R161s5, value4)}},
        },
};

using R161s6 = Mid161Sid6Record;
inline constexpr CatalogueEntry mid161_sid6 = {
    .key = message_key(161, 6),
    .record_name = "Mid161Sid6Record",
    .record_length = sizeof(R161s6),
    .length = 6,
    .fields =
        {
            FIELD(R161s6, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"161,6,%lu", {ARG(R161s6, value1)}}},
};

// No fields: exactly the MID and SID; the record is one zero byte.
inline constexpr CatalogueEntry mid161_sid7 = {
    .key = message_key(161, 7),
    .record_name = "Mid161Sid7Record",
    .record_length = 1,
    .length = 2,
    .fields = {},
    .line = {.kind = LineKind::Own, .head = {"161,7", {}}},
    .decode = decode_zero_byte_record,
};

// MID 172 SIDs 9 and 19: a count at offset 3 of a six-byte header announces the entries
// that follow; the record has room for 11.
constexpr uint32_t kEntriesHeader = 6;
// Both counted entries also have an entry_count row at this offset. The decoder reads the count
// straight from the payload, so the constant and those rows must move together.
constexpr uint32_t kEntryCountOffset = 3;

inline uint32_t decode_counted_entries(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                       uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < kEntriesHeader) return kStatusTooShort;
    // The entries' size and the record's room for them, from the rows of the entries.
    uint32_t entry_size = 0, capacity = 0;
    for (const FieldRow& f : entry.fields)
        if (f.blocks > 1) entry_size = f.block_wire_stride, capacity = f.blocks;
    uint32_t count = payload[kEntryCountOffset];
    uint32_t needed = kEntriesHeader + entry_size * count;
    if (length < needed) return kStatusTooShort;
    if (count > capacity) return kStatusCountTooLarge;
    *record_length = entry.record_length;
    read_counted_fields(entry.fields, payload, record, options, count);
    return length == needed ? kStatusOk : kStatusBytesLeftOver;
}

using R172s9 = Mid172Sid9Record;
constexpr uint16_t kMid172Sid9Entry = 16;  // wire bytes of one entry
inline constexpr CatalogueEntry mid172_sid9 = {
    .key = message_key(172, 9),
    .record_name = "Mid172Sid9Record",
    .record_length = sizeof(R172s9),
    .length = kEntriesHeader,  // and 16 bytes per entry counted
    .fields =
        {
            FIELD(R172s9, value1, 2, 1, U8),
            FIELD(R172s9, entry_count, 3, 1, U8),
            FIELD(R172s9, value2, 4, 2, U16),
            BLOCK_FIELD(R172s9, entries, value1, kEntriesHeader, kMid172Sid9Entry, 0, 1, U8),
            BLOCK_FIELD(R172s9, entries, value2, kEntriesHeader, kMid172Sid9Entry, 1, 4, U32),
            BLOCK_FIELD(R172s9, entries, value3, kEntriesHeader, kMid172Sid9Entry, 5, 2, U16),
            BLOCK_FIELD(R172s9, entries, value4, kEntriesHeader, kMid172Sid9Entry, 7, 2, I16),
            BLOCK_FIELD(R172s9, entries, value5, kEntriesHeader, kMid172Sid9Entry, 9, 2, I16),
            BLOCK_FIELD(R172s9, entries, value6, kEntriesHeader, kMid172Sid9Entry, 11, 2, I16),
            BLOCK_FIELD(R172s9, entries, value7, kEntriesHeader, kMid172Sid9Entry, 13, 2, I16),
            BLOCK_FIELD(R172s9, entries, value8, kEntriesHeader, kMid172Sid9Entry, 15, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"172,9,%u,%u,%u", {ARG(R172s9, value1), ARG(R172s9, entry_count), ARG(R172s9, value2)}},
            // All 11 entries, whatever the count: those the message did not carry print as 0.
            .parts = {{.pieces = {{",%u,%lu,%u,%d,%d,%d,%d,%u",
                                   {ARG(R172s9, entries[0].value1), ARG(R172s9, entries[0].value2),
                                    ARG(R172s9, entries[0].value3), ARG(R172s9, entries[0].value4),
                                    ARG(R172s9, entries[0].value5), ARG(R172s9, entries[0].value6),
                                    ARG(R172s9, entries[0].value7), ARG(R172s9, entries[0].value8)}}},
                       .repeat = kMid172Sid9Entries,
                       .stride = sizeof(Mid172Sid9Entry)}},
        },
    .decode = decode_counted_entries,
};

using R172s10 = Mid172Sid10Record;
inline constexpr CatalogueEntry mid172_sid10 = {
    .key = message_key(172, 10),
    .record_name = "Mid172Sid10Record",
    .record_length = sizeof(R172s10),
    .length = 6,
    .fields =
        {
            FIELD(R172s10, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"172,10,%lu", {ARG(R172s10, value1)}}},
};

using R172s11 = Mid172Sid11Record;
inline constexpr CatalogueEntry mid172_sid11 = {
    .key = message_key(172, 11),
    .record_name = "Mid172Sid11Record",
    .record_length = sizeof(R172s11),
    .length = 6,
    .fields =
        {
            FIELD(R172s11, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"172,11,%lu", {ARG(R172s11, value1)}}},
};

using R172s19 = Mid172Sid19Record;
constexpr uint16_t kMid172Sid19Entry = 24;  // wire bytes of one entry
inline constexpr CatalogueEntry mid172_sid19 = {
    .key = message_key(172, 19),
    .record_name = "Mid172Sid19Record",
    .record_length = sizeof(R172s19),
    .length = kEntriesHeader,  // and 24 bytes per entry counted
    .fields =
        {
            FIELD(R172s19, value1, 2, 1, U8),
            FIELD(R172s19, entry_count, 3, 1, U8),
            FIELD(R172s19, value2, 4, 2, U16),
            BLOCK_FIELD(R172s19, entries, value1, kEntriesHeader, kMid172Sid19Entry, 0, 2, U16),
            BLOCK_FIELD(R172s19, entries, value2, kEntriesHeader, kMid172Sid19Entry, 2, 4, U32),
            BLOCK_FIELD(R172s19, entries, value3, kEntriesHeader, kMid172Sid19Entry, 6, 2, I16),
            BLOCK_FIELD(R172s19, entries, value4, kEntriesHeader, kMid172Sid19Entry, 8, 2, I16),
            BLOCK_FIELD(R172s19, entries, value5, kEntriesHeader, kMid172Sid19Entry, 10, 2, I16),
            BLOCK_FIELD(R172s19, entries, value6, kEntriesHeader, kMid172Sid19Entry, 12, 2, I16),
            BLOCK_FIELD(R172s19, entries, value7, kEntriesHeader, kMid172Sid19Entry, 14, 2, I16),
            BLOCK_FIELD(R172s19, entries, value8, kEntriesHeader, kMid172Sid19Entry, 16, 2, I16),
            BLOCK_FIELD(R172s19, entries, value9, kEntriesHeader, kMid172Sid19Entry, 18, 2, I16),
            BLOCK_FIELD(R172s19, entries, value10, kEntriesHeader, kMid172Sid19Entry, 20, 2, I16),
            BLOCK_FIELD(R172s19, entries, value11, kEntriesHeader, kMid172Sid19Entry, 22, 2, I16),
        },
    .line = {.kind = LineKind::Custom},
    .decode = decode_counted_entries,
};

using R172s80 = Mid172Sid80Record;
constexpr uint16_t kMid172Sid80Block = 26;  // wire bytes of one block
inline constexpr CatalogueEntry mid172_sid80 = {
    .key = message_key(172, 80),
    .record_name = "Mid172Sid80Record",
    .record_length = sizeof(R172s80),
    .length = 86,
    .fields =
        {
            FIELD(R172s80, value1, 2, 4, U32),
            FIELD(R172s80, value2, 6, 1, U8),
            FIELD(R172s80, value3, 7, 1, U8),
            BLOCK_FIELD(R172s80, blocks, value1, 8, kMid172Sid80Block, 0, 4, I32),
            BLOCK_FIELD(R172s80, blocks, value2, 8, kMid172Sid80Block, 4, 4, I32),
            BLOCK_FIELD(R172s80, blocks, value3, 8, kMid172Sid80Block, 8, 4, U32),
            BLOCK_FIELD(R172s80, blocks, value4, 8, kMid172Sid80Block, 12, 4, I32),
            BLOCK_FIELD(R172s80, blocks, value5, 8, kMid172Sid80Block, 16, 4, U32),
            BLOCK_FIELD(R172s80, blocks, value6, 8, kMid172Sid80Block, 20, 2, U16),
            BLOCK_FIELD(R172s80, blocks, value7, 8, kMid172Sid80Block, 22, 2, U16),
            BLOCK_FIELD(R172s80, blocks, value8, 8, kMid172Sid80Block, 24, 2, U16),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"172,80,%lu,%u,%u", {ARG(R172s80, value1), ARG(R172s80, value2), ARG(R172s80, value3)}},
            .parts = {{.pieces = {{",%ld,%ld,%lu,%ld,%lu,%u,%u,%u",
                                   {ARG(R172s80, blocks[0].value1), ARG(R172s80, blocks[0].value2),
                                    ARG(R172s80, blocks[0].value3), ARG(R172s80, blocks[0].value4),
                                    ARG(R172s80, blocks[0].value5), ARG(R172s80, blocks[0].value6),
                                    ARG(R172s80, blocks[0].value7), ARG(R172s80, blocks[0].value8)}}},
                       .repeat = 3,
                       .stride = sizeof(Mid172Sid80Block)}},
        },
};

using R172s81 = Mid172Sid81Record;
inline constexpr CatalogueEntry mid172_sid81 = {
    .key = message_key(172, 81),
    .record_name = "Mid172Sid81Record",
    .record_length = sizeof(R172s81),
    .length = 6,
    .fields =
        {
            FIELD(R172s81, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"172,81,%lu", {ARG(R172s81, value1)}}},
};

using R178s48 = Mid178Sid48Record;
inline constexpr CatalogueEntry mid178_sid48 = {
    .key = message_key(178, 48),
    .record_name = "Mid178Sid48Record",
    .record_length = sizeof(R178s48),
    .length = 6,
    .fields =
        {
            FIELD(R178s48, value1, 2, 2, U16),
            FIELD(R178s48, value2, 4, 2, U16),
        },
    .line = {.kind = LineKind::Own, .head = {"178,48,%u,%u", {ARG(R178s48, value1), ARG(R178s48, value2)}}},
};

using R178s49 = Mid178Sid49Record;
inline constexpr CatalogueEntry mid178_sid49 = {
    .key = message_key(178, 49),
    .record_name = "Mid178Sid49Record",
    .record_length = sizeof(R178s49),
    .length = 8,
    .fields =
        {
            FIELD(R178s49, value1, 2, 2, U16),
            FIELD(R178s49, value2, 4, 2, U16),
            FIELD(R178s49, value3, 6, 2, U16),
        },
    .line = {.kind = LineKind::Own,
             .head = {"178,49,%u,%u,%u", {ARG(R178s49, value1), ARG(R178s49, value2), ARG(R178s49, value3)}}},
};

using R207 = Mid207Record;
inline constexpr CatalogueEntry mid207 = {
    .key = message_key(207),
    .record_name = "Mid207Record",
    .record_length = sizeof(R207),
    .length = 3,
    .fields =
        {
            FIELD(R207, value1, 1, 1, U8),
            FIELD(R207, value2, 2, 1, U8),
        },
    .line = {.kind = LineKind::Own, .head = {"207,%d,%d", {ARG(R207, value1), ARG(R207, value2)}}},
};

// MID 218: the raw-bytes line with the SID.
inline constexpr CatalogueEntry mid218_sid0 = {
    .key = message_key(218, 0),
    .record_name = "Mid218Sid0Record",
    .record_length = 1,
    .length = 2,
    .fields = {},
    .line = {.kind = LineKind::RawBytesWithSid},
    .decode = decode_zero_byte_record,
};

using R218s2 = Mid218Sid2Record;
inline constexpr CatalogueEntry mid218_sid2 = {
    .key = message_key(218, 2),
    .record_name = "Mid218Sid2Record",
    .record_length = sizeof(R218s2),
    .length = 6,
    .fields =
        {
            FIELD(R218s2, value1, 2, 1, U8),
            FIELD(R218s2, value2, 3, 1, U8),
            FIELD(R218s2, value3, 4, 2, U16),
        },
    .line = {.kind = LineKind::RawBytesWithSid},
};

using R218s3 = Mid218Sid3Record;
inline constexpr CatalogueEntry mid218_sid3 = {
    .key = message_key(218, 3),
    .record_name = "Mid218Sid3Record",
    .record_length = sizeof(R218s3),
    .length = 16,
    .fields =
        {
            FIELD(R218s3, value1, 2, 2, U16),
            FIELD(R218s3, value2, 4, 4, U32),
            FIELD(R218s3, value3, 8, 4, U32),
            FIELD(R218s3, value4, 12, 4, U32),
        },
    .line = {.kind = LineKind::RawBytesWithSid},
};

using R218s4 = Mid218Sid4Record;
inline constexpr CatalogueEntry mid218_sid4 = {
    .key = message_key(218, 4),
    .record_name = "Mid218Sid4Record",
    .record_length = sizeof(R218s4),
    .length = 14,
    .fields =
        {
            FIELD(R218s4, value1, 2, 4, U32),
            FIELD(R218s4, value2, 6, 4, U32),
            FIELD(R218s4, value3, 10, 4, U32),
        },
    .line = {.kind = LineKind::RawBytesWithSid},
};

using R225s6 = Mid225Sid6Record;
inline constexpr CatalogueEntry mid225_sid6 = {
    .key = message_key(225, 6),
    .record_name = "Mid225Sid6Record",
    .record_length = sizeof(R225s6),
    .length = 39,
    .fields =
        {
            FIELD(R225s6, value1, 2, 2, U16),   FIELD(R225s6, value2, 4, 2, U16),
            FIELD(R225s6, value3, 6, 2, U16),   FIELD(R225s6, value4, 8, 4, I32),
            FIELD(R225s6, value5, 12, 4, I32),  FIELD(R225s6, value6, 16, 4, I32),
            FIELD(R225s6, value7, 20, 4, I32),  FIELD(R225s6, value8, 24, 2, I16),
            FIELD(R225s6, value9, 26, 1, U8),   FIELD(R225s6, value10, 27, 2, U16),
            FIELD(R225s6, value11, 29, 1, U8),  FIELD(R225s6, value12, 30, 1, U8),
            FIELD(R225s6, value13, 31, 1, U8),  FIELD(R225s6, value14, 32, 1, U8),
            FIELD(R225s6, value15, 33, 1, U8),  FIELD(R225s6, value16, 34, 1, U8),
            FIELD(R225s6, value17, 35, 2, U16), FIELD(R225s6, value18, 37, 1, U8),
            FIELD(R225s6, value19, 38, 1, U8),
        },
    .line =
        {
            .kind = LineKind::Own,
            .head = {"225,6,%u,%u,%u,%ld,%ld,%ld,%ld,%d,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u,%u",
                     {ARG(R225s6, value1), ARG(R225s6, value2), ARG(R225s6, value3), ARG(R225s6, value4),
                      ARG(R225s6, value5), ARG(R225s6, value6), ARG(R225s6, value7), ARG(R225s6, value8),
                      ARG(R225s6, value9), ARG(R225s6, value10), ARG(R225s6, value11), ARG(R225s6, value12),
                      ARG(R225s6, value13), ARG(R225s6, value14), ARG(R225s6, value15), ARG(R225s6, value16),
                      ARG(R225s6, value17), ARG(R225s6, value18), ARG(R225s6, value19)}},
        },
};

using R232s1 = Mid232Sid1Record;
constexpr uint16_t kMid232Sid1Block = 61;  // wire bytes of one block
inline constexpr CatalogueEntry mid232_sid1 = {
    .key = message_key(232, 1), .record_name = "Mid232Sid1Record",
    .record_length = sizeof(R232s1), .length = 504,
    .fields = {
        FIELD(R232s1, value1, 2, 2, U16),
        FIELD(R232s1, value2, 4, 4, U32),
        BLOCK_FIELD(R232s1, blocks, value1, 8, kMid232Sid1Block, 0, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value2, 8, kMid232Sid1Block, 1, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value3, 8, kMid232Sid1Block, 2, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value4, 8, kMid232Sid1Block, 3, 1, U8),
        BLOCK_FIELD(R232s1, blocks, value5, 8, kMid232Sid1Block, 4, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value6, 8, kMid232Sid1Block, 6, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value7, 8, kMid232Sid1Block, 8, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value8, 8, kMid232Sid1Block, 12, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value9, 8, kMid232Sid1Block, 14, 4, U32),
        BLOCK_FIELD(R232s1, blocks, value10, 8, kMid232Sid1Block, 18, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value11, 8, kMid232Sid1Block, 20, 4, U32),
        BLOCK_FIELD(R232s1, blocks, value12, 8, kMid232Sid1Block, 24, 2, U16),
        BLOCK_FIELD(R232s1, blocks, value13, 8, kMid232Sid1Block, 26, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value14, 8, kMid232Sid1Block, 28, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value15, 8, kMid232Sid1Block, 32, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value16, 8, kMid232Sid1Block, 34, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value17, 8, kMid232Sid1Block, 38, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value18, 8, kMid232Sid1Block, 40, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value19, 8, kMid232Sid1Block, 44, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value20, 8, kMid232Sid1Block, 48, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value21, 8, kMid232Sid1Block, 50, 2, U16),
        BLOCK_FIELD(R232s1, blocks, value22, 8, kMid232Sid1Block, 52, 1, I8),
        BLOCK_FIELD(R232s1, blocks, value23, 8, kMid232Sid1Block, 53, 1, I8),
        BLOCK_FIELD(R232s1, blocks, value24, 8, kMid232Sid1Block, 54, 2, I16),
        BLOCK_FIELD(R232s1, blocks, value25, 8, kMid232Sid1Block, 56, 4, I32),
        BLOCK_FIELD(R232s1, blocks, value26, 8, kMid232Sid1Block, 60, 1, U8),
        FIELD(R232s1, value3, 496, 1, I8),
        FIELD(R232s1, value4, 497, 1, I8),
        FIELD(R232s1, value5, 498, 1, I8),
        FIELD(R232s1, value6, 499, 1, I8),
        FIELD(R232s1, value7, 500, 1, I8),
        FIELD(R232s1, value8, 501, 1, I8),
        FIELD(R232s1, value9, 502, 1, I8),
        FIELD(R232s1, value10, 503, 1, I8),
    },
    .line = {
        .kind = LineKind::Own,
        .head = {"232,1,%u,%lu", {ARG(R232s1, value1), ARG(R232s1, value2)}},
        .parts = {
            {.pieces = {{",%u,%u,%u,%u,%d,%d,%ld,%d,%lu,%d,%lu,%u,%d,%ld,%d,%ld,%d,%ld,%ld,%d,%u,%d,%d,%d,%ld,%u",
                         {ARG(R232s1, blocks[0].value1), ARG(R232s1, blocks[0].value2),
                          ARG(R232s1, blocks[0].value3), ARG(R232s1, blocks[0].value4),
                          ARG(R232s1, blocks[0].value5), ARG(R232s1, blocks[0].value6),
                          ARG(R232s1, blocks[0].value7), ARG(R232s1, blocks[0].value8),
                          ARG(R232s1, blocks[0].value9), ARG(R232s1, blocks[0].value10),
                          ARG(R232s1, blocks[0].value11), ARG(R232s1, blocks[0].value12),
                          ARG(R232s1, blocks[0].value13), ARG(R232s1, blocks[0].value14),
                          ARG(R232s1, blocks[0].value15), ARG(R232s1, blocks[0].value16),
                          ARG(R232s1, blocks[0].value17), ARG(R232s1, blocks[0].value18),
                          ARG(R232s1, blocks[0].value19), ARG(R232s1, blocks[0].value20),
                          ARG(R232s1, blocks[0].value21), ARG(R232s1, blocks[0].value22),
                          ARG(R232s1, blocks[0].value23), ARG(R232s1, blocks[0].value24),
                          ARG(R232s1, blocks[0].value25), ARG(R232s1, blocks[0].value26)}}},
             .repeat = kMid232Sid1Blocks,
             .stride = sizeof(Mid232Sid1Block)},
            // The trailing bytes are signed and print as such, as PSRF108 prints them.
            {{{",%d,%d,%d,%d,%d,%d,%d,%d",
               {ARG(R232s1, value3), ARG(R232s1, value4), ARG(R232s1, value5), ARG(R232s1, value6),
                ARG(R232s1, value7), ARG(R232s1, value8), ARG(R232s1, value9), ARG(R232s1, value10)}}}},
        },
    },
};

using R232s16 = Mid232Sid16Record;
inline constexpr CatalogueEntry mid232_sid16 = {
    .key = message_key(232, 16),
    .record_name = "Mid232Sid16Record",
    .record_length = sizeof(R232s16),
    .length = 6,
    .fields =
        {
            FIELD(R232s16, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"232,16,%lu", {ARG(R232s16, value1)}}},
};

// MID 232 SID 18: a 32-bit length, then that many bytes (at most 512). The decoder reports
// a record length of 0: the line counts the bytes by data_length.
using R232s18 = Mid232Sid18Record;
// The 32-bit length occupies offsets 2 to 5, so the bytes begin at 6. This is also the shortest
// message accepted, one whose length field is 0.
constexpr uint32_t kMid232Sid18Data = 6;  // wire offset of the bytes

inline uint32_t decode_counted_bytes(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                     uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < kMid232Sid18Data) return kStatusTooShort;
    read_fields(entry.fields, payload, record, options);
    uint32_t data_length;
    std::memcpy(&data_length, record + offsetof(R232s18, data_length), sizeof data_length);
    uint64_t needed = uint64_t{kMid232Sid18Data} + data_length;
    if (length < needed || data_length > kMid232Sid18Capacity) return kStatusTooShort;
    std::memcpy(record + offsetof(R232s18, data), payload + kMid232Sid18Data, data_length);
    *record_length = 0;
    return length == needed ? kStatusOk : kStatusBytesLeftOver;
}

inline constexpr CatalogueEntry mid232_sid18 = {
    .key = message_key(232, 18),
    .record_name = "Mid232Sid18Record",
    .record_length = sizeof(R232s18),
    .length = kMid232Sid18Data,  // and data_length bytes
    .fields =
        {
            FIELD(R232s18, data_length, 2, 4, U32),
        },
    .line = {.kind = LineKind::Custom},
    .decode = decode_counted_bytes,
};

using R232s252 = Mid232Sid252Record;
inline constexpr CatalogueEntry mid232_sid252 = {
    .key = message_key(232, 252),
    .record_name = "Mid232Sid252Record",
    .record_length = sizeof(R232s252),
    .length = 7,
    .fields =
        {
            FIELD(R232s252, value1, 2, 1, U8),
            FIELD(R232s252, value2, 3, 1, U8),
            FIELD(R232s252, value3, 4, 1, U8),
            FIELD(R232s252, value4, 5, 1, U8),
            FIELD(R232s252, value5, 6, 1, U8),
        },
    .line = {.kind = LineKind::Own,
             .head = {"232,252,%u,%u,%u,%u,%u",
                      {ARG(R232s252, value1), ARG(R232s252, value2), ARG(R232s252, value3),
                       ARG(R232s252, value4), ARG(R232s252, value5)}}},
};

using R232s254 = Mid232Sid254Record;
inline constexpr CatalogueEntry mid232_sid254 = {
    .key = message_key(232, 254),
    .record_name = "Mid232Sid254Record",
    .record_length = sizeof(R232s254),
    .length = 6,
    .fields =
        {
            FIELD(R232s254, value1, 2, 4, U32),
        },
    .line = {.kind = LineKind::Own, .head = {"232,254,%lu", {ARG(R232s254, value1)}}},
};

// SID 255 takes the layout of SID 254.
inline constexpr CatalogueEntry mid232_sid255 = {
    .key = message_key(232, 255),
    .record_name = "Mid232Sid254Record",
    .record_length = sizeof(R232s254),
    .length = 6,
    .fields = mid232_sid254.fields,
    .line = {.kind = LineKind::Own, .head = {"232,255,%lu", {ARG(R232s254, value1)}}},
};

using R234s1 = Mid234Sid1Record;
inline constexpr CatalogueEntry mid234_sid1 = {
    .key = message_key(234, 1),
    .record_name = "Mid234Sid1Record",
    .record_length = sizeof(R234s1),
    .length = 5,  // with no sensors; blocks and trailer counted
    .fields =
        {
            FIELD(R234s1, sensor_count, 2, 1, U8),
            FIELD(R234s1, value1, 3, 1, U8),
        },
    .line = {.kind = LineKind::Custom},
    .decode = decode_sensor_blocks,
};

// MID 234 SID 2: a value of 0 to 3; any of the bits 0xFC set is refused.
using R234s2 = Mid234Sid2Record;

inline uint32_t decode_two_bit_value(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
                                     uint8_t* record, int32_t* record_length, uint32_t options) {
    uint32_t status = decode_exact_fields(entry, payload, length, record, record_length, options);
    if (status != kStatusTooShort && (record[offsetof(R234s2, value1)] & 0xFC)) return kStatusCountTooLarge;
    return status;
}

inline constexpr CatalogueEntry mid234_sid2 = {
    .key = message_key(234, 2),
    .record_name = "Mid234Sid2Record",
    .record_length = sizeof(R234s2),
    .length = 3,
    .fields =
        {
            FIELD(R234s2, value1, 2, 1, U8),
        },
    .line = {.kind = LineKind::Own, .head = {"234,2,%u", {ARG(R234s2, value1)}}},
    .decode = decode_two_bit_value,
};

// The counted layouts' fixed headers, and the layouts with a check beyond their rows.
static_assert(fields_end(mid172_sid9.fields) == kEntriesHeader + 11 * kMid172Sid9Entry &&
              fields_end(mid172_sid19.fields) == kEntriesHeader + 11 * kMid172Sid19Entry &&
              fields_end(mid232_sid18.fields) == kMid232Sid18Data && fields_end(mid234_sid1.fields) == 4 &&
              fields_end(mid234_sid2.fields) == mid234_sid2.length);

inline constexpr auto kExtendedLineMessages =
    catalogue_group<mid161_sid5, mid161_sid6, mid161_sid7, mid172_sid9, mid172_sid10, mid172_sid11,
                    mid172_sid19, mid172_sid80, mid172_sid81, mid178_sid48, mid178_sid49, mid207, mid218_sid0,
                    mid218_sid2, mid218_sid3, mid218_sid4, mid225_sid6, mid232_sid1, mid232_sid16,
                    mid232_sid18, mid232_sid252, mid232_sid254, mid232_sid255, mid234_sid1, mid234_sid2>();

}  // namespace extended_line_table

}  // namespace skytrawl
