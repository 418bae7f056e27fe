#include "codec/sensor_blocks_layout.h"

#include <cstring>
#include <span>

#include "codec/records_ext_lines.h"
#include "codec/status.h"
#include "codec/table_macros.h"

namespace skytrawl {

namespace {

using R = Mid234Sid1Record;
using S = Mid234Sid1Sensor;
using P = Mid234Sid1Pair;

// Rows of a sensor block, with offsets from the start of the part they belong to: the
// fixed part, the part after list 1 and the part after list 2.
constexpr FieldRow kSensorHead[] = {
    FIELD(S, value1, 0, 2, U16), FIELD(S, value2, 2, 1, U8), FIELD(S, value3, 3, 1, U8),
    FIELD(S, value4, 4, 1, U8),  FIELD(S, value5, 5, 1, U8), FIELD(S, value6, 6, 1, U8),
    FIELD(S, value7, 7, 1, U8),  FIELD(S, value8, 8, 1, U8), FIELD(S, list1_count, 9, 1, U8),
    FIELD(S, value9, 10, 1, U8),
};
constexpr FieldRow kAfterList1[] = {
    FIELD(S, value10, 0, 1, U8),
    FIELD(S, value11, 1, 1, U8),
    FIELD(S, value12, 2, 1, U8),
    FIELD(S, list2_count, 3, 1, U8),
};
constexpr FieldRow kAfterList2[] = {
    FIELD(S, list3_count, 0, 1, U8),
    FIELD(S, value13, 1, 1, U8),
};
constexpr FieldRow kTrailerPair[] = {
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
    void read(std::span<const FieldRow> rows, uint8_t* part) {
        uint32_t end = 0;
        for (const FieldRow& row : rows) {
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

uint32_t rows_length(std::span<const FieldRow> rows) {
    uint32_t end = 0;
    for (const FieldRow& row : rows)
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

uint32_t decode_sensor_blocks(const CatalogueEntry& entry, const uint8_t* payload, uint32_t length,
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

}  // namespace skytrawl
