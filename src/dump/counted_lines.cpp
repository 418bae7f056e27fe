// The dump lines of messages whose blocks are counted by the message itself: a head and
// one piece per block, as a table line with that many repetitions.
#include <algorithm>
#include <cstdio>

#include "codec/records_ext43_50.h"
#include "codec/records_ext_lines.h"
#include "codec/records_status.h"
#include "codec/records_text.h"
#include "codec/status.h"
#include "codec/table_macros.h"
#include "dump/custom_lines.h"
#include "dump/format_line.h"

namespace skytrawl {

// MID 13: the satellites the message counted, at most 32.
using R13 = VisibleListRecord;
constexpr LinePiece kVisibleListHead = {"Visible List\n", {}};
constexpr LinePiece kVisibleSatelliteLine = {
    "SVID:%02u  Az:%03d  El:%03d\n",
    {ARG(R13, visible[0].sv_id), ARG(R13, visible[0].azimuth), ARG(R13, visible[0].elevation)}};
static_assert(format_matches(kVisibleSatelliteLine.format, kVisibleSatelliteLine.args));

uint32_t visible_list_line(const uint8_t* record, int32_t, char* line, size_t) {
    uint32_t count = record[offsetof(R13, visible_count)];
    if (count > kVisibleSatellitesMax) count = kVisibleSatellitesMax;
    build_counted_line(planned_piece<kVisibleListHead>(), planned_piece<kVisibleSatelliteLine>(), count,
                       sizeof(VisibleSatellite), record, line);
    return kStatusOk;
}

// MID 45: one block or ten; the record length tells which.
using R45 = Mid45Record;
constexpr LinePiece kMid45Head = {"45", {}};
constexpr LinePiece kMid45BlockLine = {
    ",%lu,%d,%d,%u,%u",
    {ARG(R45, blocks[0].value1), ARG(R45, blocks[0].value2), ARG(R45, blocks[0].value3),
     ARG(R45, blocks[0].value4), ARG(R45, blocks[0].value5)}};
static_assert(format_matches(kMid45BlockLine.format, kMid45BlockLine.args));

uint32_t mid45_line(const uint8_t* record, int32_t record_length, char* line, size_t) {
    uint32_t blocks = record_length > 0 ? static_cast<uint32_t>(record_length) / sizeof(Mid45Block) : 0;
    if (blocks > kMid45BlocksMax) blocks = kMid45BlocksMax;
    build_counted_line(planned_piece<kMid45Head>(), planned_piece<kMid45BlockLine>(), blocks,
                       sizeof(Mid45Block), record, line);
    return kStatusOk;
}

// MID 68: the text layout of MID 255. A text that starts with 0xE1 0x00 is printed as
// bytes; any other as its first byte and the rest right-aligned in the text's width.
using R68 = DevelopmentTextRecord;
constexpr LinePiece kMid68BytesHead = {
    "68,%ld,%02X",
    {LineArg{offsetof(R68, text), WireType::U8}, LineArg{offsetof(R68, text) + 1, WireType::U8}}};
constexpr LinePiece kMid68Byte = {",%02X", {LineArg{offsetof(R68, text) + 2, WireType::U8}}};
static_assert(format_matches(kMid68BytesHead.format, kMid68BytesHead.args) &&
              format_matches(kMid68Byte.format, kMid68Byte.args));

uint32_t mid68_line(const uint8_t* record, int32_t record_length, char* line, size_t size) {
    if (record_length < 0 || record_length > static_cast<int32_t>(kDevelopmentTextCapacity))
        return kStatusCountTooLarge;
    const uint8_t* text = record + offsetof(R68, text);
    if (text[0] == 0xE1 && text[1] == 0) {
        uint32_t bytes_after = record_length > 2 ? record_length - 2 : 0;
        build_counted_line(planned_piece<kMid68BytesHead>(), planned_piece<kMid68Byte>(), bytes_after, 1,
                           record, line);
        return kStatusOk;
    }
    // Only the MID: the text would start beyond the record, so nothing follows the comma.
    if (record_length == 0) {
        std::snprintf(line, size, "68,%u,", static_cast<unsigned>(text[0]));
        return kStatusOk;
    }
    // The precision keeps the read within the record whatever it holds; the text's line
    // ends become spaces, as MID 255's do, so that the message stays one line.
    int width = record_length - 1;
    const int written = std::snprintf(line, size, "68,%u,%*.*s", static_cast<unsigned>(text[0]), width, width,
                                      reinterpret_cast<const char*>(text + 1));
    if (written > 0) keep_on_one_line(line, std::min(static_cast<size_t>(written), size - 1));
    return kStatusOk;
}

using R172s19 = Mid172Sid19Record;
constexpr LinePiece kMid172Sid19Head = {
    "172,19,%u,%u,%u", {ARG(R172s19, value1), ARG(R172s19, entry_count), ARG(R172s19, value2)}};
constexpr LinePiece kMid172Sid19EntryLine = {
    ",%u,%lu,%d,%d,%d,%d,%d,%d,%d,%d,%d",
    {ARG(R172s19, entries[0].value1), ARG(R172s19, entries[0].value2), ARG(R172s19, entries[0].value3),
     ARG(R172s19, entries[0].value4), ARG(R172s19, entries[0].value5), ARG(R172s19, entries[0].value6),
     ARG(R172s19, entries[0].value7), ARG(R172s19, entries[0].value8), ARG(R172s19, entries[0].value9),
     ARG(R172s19, entries[0].value10), ARG(R172s19, entries[0].value11)}};
static_assert(format_matches(kMid172Sid19Head.format, kMid172Sid19Head.args) &&
              format_matches(kMid172Sid19EntryLine.format, kMid172Sid19EntryLine.args));

// Only the entries the message carried; a count the record cannot hold gives no line.
uint32_t mid172_sid19_line(const uint8_t* record, int32_t, char* line, size_t) {
    uint32_t count = record[offsetof(R172s19, entry_count)];
    if (count > kMid172Sid19Entries) return kStatusCountTooLarge;
    build_counted_line(planned_piece<kMid172Sid19Head>(), planned_piece<kMid172Sid19EntryLine>(), count,
                       sizeof(Mid172Sid19Entry), record, line);
    return kStatusOk;
}

using R232s18 = Mid232Sid18Record;
constexpr LinePiece kMid232Sid18Head = {"232,18", {}};
constexpr LinePiece kMid232Sid18Byte = {",%u", {ARG(R232s18, data[0])}};
static_assert(format_matches(kMid232Sid18Byte.format, kMid232Sid18Byte.args));

// A length the record cannot hold gives no line.
uint32_t mid232_sid18_line(const uint8_t* record, int32_t, char* line, size_t) {
    uint32_t data_length;
    std::memcpy(&data_length, record + offsetof(R232s18, data_length), sizeof data_length);
    if (data_length > kMid232Sid18Capacity) return kStatusCountTooLarge;
    build_counted_line(planned_piece<kMid232Sid18Head>(), planned_piece<kMid232Sid18Byte>(), data_length, 1,
                       record, line);
    return kStatusOk;
}

}  // namespace skytrawl
