// The dump line of MID 234 SID 1: the head, each sensor block with its three counted
// lists, and the trailer of one pair per announced sensor.
#include <cstring>

#include "codec/records_ext_lines.h"
#include "codec/status.h"
#include "codec/table_macros.h"
#include "dump/custom_lines.h"
#include "dump/format_line.h"

namespace skytrawl {

namespace {

using R = Mid234Sid1Record;
using S = Mid234Sid1Sensor;
using P = Mid234Sid1Pair;
constexpr uint32_t kItemBytes = sizeof(Mid234Sid1Item);

// Limits a count read from the record to the entries its array has, so a loop over them stays
// inside: a count of 9 against a capacity of 4 gives 4.
uint32_t capped(uint32_t count, uint32_t capacity) {
    return count < capacity ? count : capacity;
}

// Appends `piece` once for each of `repeat` repetitions, `stride` bytes apart.
void append_repeated(char* line, size_t* line_length, const LinePiece& piece, const uint8_t* record,
                     uint32_t base, uint32_t repeat = 1, uint32_t stride = 0) {
    char text[kDumpPieceSize];
    for (uint32_t k = 0; k < repeat; ++k) {
        // The offsets in a piece's args name element 0 of a list, so repetition k reads its values
        // k strides further on from `base`.
        size_t n = format_piece(text, sizeof text, piece.format, piece.args, record, base + k * stride);
        // The returned length can exceed what the buffer holds, so a cut piece counts only the
        // characters before the terminator.
        if (n >= sizeof text) n = sizeof text - 1;
        *line_length = append_piece(line, *line_length, text, n);
    }
}

// Pieces with S arguments hold offsets within one sensor block and need the block's start as base;
// those with R arguments hold offsets within the whole record and take base 0.
constexpr LinePiece kHead = {"234,1,%u,%u", {ARG(R, sensor_count), ARG(R, value1)}};
constexpr LinePiece kSensorValues = {
    ",%u,%u,%u,%u,%u,%u,%u,%u,%u,%u",
    {ARG(S, value1), ARG(S, value2), ARG(S, value3), ARG(S, value4), ARG(S, value5), ARG(S, value6),
     ARG(S, value7), ARG(S, value8), ARG(S, list1_count), ARG(S, value9)}};
constexpr LinePiece kList1Item = {",%u,%u", {ARG(S, list1[0].first), ARG(S, list1[0].second)}};
constexpr LinePiece kList1After = {",%u,%u,%u,%u",
                                   {ARG(S, value10), ARG(S, value11), ARG(S, value12), ARG(S, list2_count)}};
constexpr LinePiece kList2Item = {",%u,%u", {ARG(S, list2[0].first), ARG(S, list2[0].second)}};
constexpr LinePiece kList2After = {",%u,%u", {ARG(S, list3_count), ARG(S, value13)}};
constexpr LinePiece kList3Item = {",%u,%u", {ARG(S, list3[0].first), ARG(S, list3[0].second)}};
constexpr LinePiece kAfterSensors = {",%u", {ARG(R, value2)}};
constexpr LinePiece kTrailerItem = {",%u,%u", {ARG(R, trailer[0].first), ARG(R, trailer[0].second)}};

// A new piece has to be added to this list by hand, or its format and arguments go unchecked at
// compile time.
consteval bool pieces_match() {
    for (const LinePiece* p : {&kHead, &kSensorValues, &kList1Item, &kList1After, &kList2Item, &kList2After,
                               &kList3Item, &kAfterSensors, &kTrailerItem})
        if (!format_matches(p->format, p->args)) return false;
    return true;
}
static_assert(pieces_match());

}  // namespace

// The size argument is ignored: the bound is kDumpLineSize, so the caller's buffer must hold at
// least that many characters. `length` carries the end of the text from one append to the next, so
// the order of the calls is the order of the fields.
uint32_t sensor_blocks_line(const uint8_t* record, int32_t, char* line, size_t) {
    size_t length = format_piece(line, kDumpLineSize, kHead.format, kHead.args, record, 0);
    if (length >= kDumpLineSize) length = kDumpLineSize - 1;
    uint32_t sensor_count = record[offsetof(R, sensor_count)];
    for (uint32_t i = 0; i < capped(sensor_count, kMid234Sid1Sensors); ++i) {
        const uint32_t base = offsetof(R, sensors) + i * sizeof(S);
        const uint8_t* sensor = record + base;
        append_repeated(line, &length, kSensorValues, record, base);
        // The count already printed is the announced one, while the items are limited to the
        // capacity, so fewer pairs than it says can follow.
        append_repeated(line, &length, kList1Item, record, base,
                        capped(sensor[offsetof(S, list1_count)], kMid234Sid1List1Capacity), kItemBytes);
        append_repeated(line, &length, kList1After, record, base);
        append_repeated(line, &length, kList2Item, record, base,
                        capped(sensor[offsetof(S, list2_count)], kMid234Sid1List2Capacity), kItemBytes);
        append_repeated(line, &length, kList2After, record, base);
        append_repeated(line, &length, kList3Item, record, base,
                        capped(sensor[offsetof(S, list3_count)], kMid234Sid1List3Capacity), kItemBytes);
    }
    append_repeated(line, &length, kAfterSensors, record, 0);
    append_repeated(line, &length, kTrailerItem, record, 0, sensor_count, sizeof(P));
    return kStatusOk;
}

}  // namespace skytrawl
