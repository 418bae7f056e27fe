#include "codec/sensor_blocks_layout.h"

#include <cstring>
#include <span>

#include "codec/records_ext_lines.h"
#include "codec/status.h"

namespace {

using R = Mid234Sid1Record;
using S = Mid234Sid1Sensor;
using P = Mid234Sid1Pair;

// Rows of a sensor block, with offsets from the start of the part they belong to: the
// fixed part, the part after list 1 and the part after list 2.
constexpr FieldSpec kSensorHead[] = {
    FIELD(S, value1, 0, 2, U16), FIELD(S, value2, 2, 1, U8), FIELD(S, value3, 3, 1, U8),
    FIELD(S, value4, 4, 1, U8),  FIELD(S, value5, 5, 1, U8), FIELD(S, value6, 6, 1, U8),
    FIELD(S, value7, 7, 1, U8),  FIELD(S, value8, 8, 1, U8), FIELD(S, list1_count, 9, 1, U8),
    FIELD(S, value9, 10, 1, U8),
};
constexpr FieldSpec kAfterList1[] = {
    FIELD(S, value10, 0, 1, U8),
    FIELD(S, value11, 1, 1, U8),
    FIELD(S, value12, 2, 1, U8),
    FIELD(S, list2_count, 3, 1, U8),
};
constexpr FieldSpec kAfterList2[] = {
    FIELD(S, list3_count, 0, 1, U8),
    FIELD(S, value13, 1, 1, U8),
};
constexpr FieldSpec kTrailerPair[] = {
    FIELD(P, first, 0, 2, U16),
    FIELD(P, second, 2, 2, U16),
};
constexpr uint32_t kItemBytes = sizeof(Mid234Sid1Item);  // two single bytes, kept as sent
constexpr uint32_t kSensorCountOffset = 2;
constexpr uint32_t kFirstBlock = 4;

// Reads the payload front to back, checking each part against what is left before it
// is read.
struct WireCursor {
    const uint8_t* payload;
    uint32_t length;
    uint32_t at;

    bool holds(uint32_t n) const { return length - at >= n; }
    void read(std::span<const FieldSpec> rows, uint8_t* part) {
        uint32_t end = 0;
        for (const FieldSpec& row : rows) {
            read_fields({row}, payload + at, part, 0);
            end = row.wire_offset + row.width > end ? row.wire_offset + row.width : end;
        }
        at += end;
    }
    void copy_items(uint8_t* items, uint32_t count) {
        std::memcpy(items, payload + at, count * kItemBytes);
        at += count * kItemBytes;
    }
};

uint32_t rows_length(std::span<const FieldSpec> rows) {
    uint32_t end = 0;
    for (const FieldSpec& row : rows)
        end = row.wire_offset + row.width > end ? row.wire_offset + row.width : end;
    return end;
}

uint32_t read_sensor(WireCursor& wire, uint8_t* sensor) {
    if (!wire.holds(rows_length(kSensorHead))) return kStatusTooShort;
    wire.read(kSensorHead, sensor);
    uint32_t list1 = sensor[offsetof(S, list1_count)];
    if (list1 == 0 || list1 > kMid234Sid1List1Capacity) return kStatusCountTooLarge;
    if (!wire.holds(list1 * kItemBytes)) return kStatusTooShort;
    wire.copy_items(sensor + offsetof(S, list1), list1);

    if (!wire.holds(rows_length(kAfterList1))) return kStatusTooShort;
    wire.read(kAfterList1, sensor);
    uint32_t list2 = sensor[offsetof(S, list2_count)];
    if (list2 > kMid234Sid1List2Capacity) return kStatusCountTooLarge;
    if (!wire.holds(list2 * kItemBytes)) return kStatusTooShort;
    wire.copy_items(sensor + offsetof(S, list2), list2);

    if (!wire.holds(rows_length(kAfterList2))) return kStatusTooShort;
    wire.read(kAfterList2, sensor);
    uint32_t list3 = sensor[offsetof(S, list3_count)];
    if (list3 > kMid234Sid1List3Capacity) return kStatusCountTooLarge;
    if (!wire.holds(list3 * kItemBytes)) return kStatusTooShort;
    wire.copy_items(sensor + offsetof(S, list3), list3);
    return kStatusOk;
}

// Appends `piece` once for each of `repeat` repetitions, `stride` bytes apart.
void append_repeated(char* line, size_t* line_length, const LinePiece& piece, const uint8_t* record,
                     uint32_t base, uint32_t repeat = 1, uint32_t stride = 0) {
    char text[kDumpPieceSize];
    for (uint32_t k = 0; k < repeat; ++k) {
        size_t n = format_piece(text, sizeof text, piece.format, piece.args, record, base + k * stride);
        if (n >= sizeof text) n = sizeof text - 1;
        *line_length = append_piece(line, *line_length, text, n);
    }
}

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

consteval bool pieces_match() {
    for (const LinePiece* p : {&kHead, &kSensorValues, &kList1Item, &kList1After, &kList2Item, &kList2After,
                               &kList3Item, &kAfterSensors, &kTrailerItem})
        if (!format_matches(p->format, p->args)) return false;
    return true;
}
static_assert(pieces_match());

uint32_t capped(uint32_t count, uint32_t capacity) {
    return count < capacity ? count : capacity;
}

// The first length test once sensor_count is known: 5 + 20 bytes for each announced
// sensor, counted as 16 for its block and 4 for its trailer pair. Only four blocks are
// on the wire, so sensors beyond the fourth count their trailer pair alone; otherwise a
// complete message of five or more sensors with short lists would be refused.
uint32_t least_length(uint32_t sensor_count) {
    return 5 + 16 * capped(sensor_count, kMid234Sid1Sensors) + 4 * sensor_count;
}

}  // namespace

uint32_t decode_sensor_blocks(const MessageSpec& entry, const uint8_t* payload, uint32_t length,
                              uint8_t* record, int32_t* record_length, uint32_t options) {
    if (length < kFirstBlock) return kStatusTooShort;
    uint32_t sensor_count = payload[kSensorCountOffset];
    if (length < least_length(sensor_count)) return kStatusTooShort;
    *record_length = entry.record_length;
    read_fields(entry.fields, payload, record, options);  // sensor_count and value1

    WireCursor wire{payload, length, kFirstBlock};
    for (uint32_t i = 0; i < capped(sensor_count, kMid234Sid1Sensors); ++i) {
        uint32_t status = read_sensor(wire, record + offsetof(R, sensors) + i * sizeof(S));
        if (status != kStatusOk) return status;
    }
    if (!wire.holds(1 + sensor_count * rows_length(kTrailerPair))) return kStatusTooShort;
    record[offsetof(R, value2)] = payload[wire.at++];
    for (uint32_t k = 0; k < sensor_count; ++k)
        wire.read(kTrailerPair, record + offsetof(R, trailer) + k * sizeof(P));
    return wire.at == length ? kStatusOk : kStatusBytesLeftOver;
}

uint32_t sensor_blocks_line(const uint8_t* record, int32_t, char* line, size_t) {
    size_t length = format_piece(line, kDumpLineSize, kHead.format, kHead.args, record, 0);
    if (length >= kDumpLineSize) length = kDumpLineSize - 1;
    uint32_t sensor_count = record[offsetof(R, sensor_count)];
    for (uint32_t i = 0; i < capped(sensor_count, kMid234Sid1Sensors); ++i) {
        const uint32_t base = offsetof(R, sensors) + i * sizeof(S);
        const uint8_t* sensor = record + base;
        append_repeated(line, &length, kSensorValues, record, base);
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
