// Records of the extended messages above MID 160 that the dump writes with lines of their
// own (and MID 218, written as its raw bytes with the SID). The receiver gives these
// fields no documented meaning, so they are numbered in wire order. Structs use natural
// alignment; for MID 218 that layout is the byte image the dump prints.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// MID 161 SID 5.
struct Mid161Sid5Record {
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint32_t value4;
};

// MID 161 SID 6.
struct Mid161Sid6Record {
    uint32_t value1;
};

// MID 161 SID 7 has no fields; its record is one zero byte.

// MID 172 SID 9: a header and up to 11 counted entries.
struct Mid172Sid9Entry {
    uint8_t value1;
    uint32_t value2;
    uint16_t value3;
    int16_t value4;
    int16_t value5;
    int16_t value6;
    int16_t value7;
    uint8_t value8;
};
inline constexpr uint32_t kMid172Sid9Entries = 11;
struct Mid172Sid9Record {
    uint8_t value1;
    uint8_t entry_count;
    uint16_t value2;
    Mid172Sid9Entry entries[kMid172Sid9Entries];
};

// MID 172 SID 10.
struct Mid172Sid10Record {
    uint32_t value1;
};

// MID 172 SID 11.
struct Mid172Sid11Record {
    uint32_t value1;
};

// MID 172 SID 19: a header and up to 11 counted entries.
struct Mid172Sid19Entry {
    uint16_t value1;
    uint32_t value2;
    int16_t value3;
    int16_t value4;
    int16_t value5;
    int16_t value6;
    int16_t value7;
    int16_t value8;
    int16_t value9;
    int16_t value10;
    int16_t value11;
};
inline constexpr uint32_t kMid172Sid19Entries = 11;
struct Mid172Sid19Record {
    uint8_t value1;
    uint8_t entry_count;
    uint16_t value2;
    Mid172Sid19Entry entries[kMid172Sid19Entries];
};

// MID 172 SID 80: a header and three blocks.
struct Mid172Sid80Block {
    int32_t value1;
    int32_t value2;
    uint32_t value3;
    int32_t value4;
    uint32_t value5;
    uint16_t value6;
    uint16_t value7;
    uint16_t value8;
};
struct Mid172Sid80Record {
    uint32_t value1;
    uint8_t value2;
    uint8_t value3;
    Mid172Sid80Block blocks[3];
};

// MID 172 SID 81.
struct Mid172Sid81Record {
    uint32_t value1;
};

// MID 178 SID 48 (the layout of MID 139).
struct Mid178Sid48Record {
    uint16_t value1;
    uint16_t value2;
};

// MID 178 SID 49.
struct Mid178Sid49Record {
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
};

// MID 207 (the two-byte layout of MIDs 138, 140 and 147).
struct Mid207Record {
    uint8_t value1;
    uint8_t value2;
};

// MID 218 SID 0 has no fields; its record is one zero byte.

// MID 218 SID 2 (the layout of MID 221 SID 3).
struct Mid218Sid2Record {
    uint8_t value1;
    uint8_t value2;
    uint16_t value3;
};
static_assert(sizeof(Mid218Sid2Record) == 4);

// MID 218 SID 3; image bytes 2 and 3 are a gap.
struct Mid218Sid3Record {
    uint16_t value1;
    uint32_t value2;
    uint32_t value3;
    uint32_t value4;
};
static_assert(sizeof(Mid218Sid3Record) == 16 && offsetof(Mid218Sid3Record, value2) == 4);

// MID 218 SID 4.
struct Mid218Sid4Record {
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
};
static_assert(sizeof(Mid218Sid4Record) == 12);

// MID 225 SID 6.
struct Mid225Sid6Record {
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
    int32_t value4;
    int32_t value5;
    int32_t value6;
    int32_t value7;
    int16_t value8;
    uint8_t value9;
    uint16_t value10;
    uint8_t value11;
    uint8_t value12;
    uint8_t value13;
    uint8_t value14;
    uint8_t value15;
    uint8_t value16;
    uint16_t value17;
    uint8_t value18;
    uint8_t value19;
};

// MID 232 SID 1: a header, eight blocks and eight signed trailing bytes (the nmea kind
// writes PSRF107 and PSRF108 from it). MID 232 SID 2 reports the same record length.
struct Mid232Sid1Block {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
    uint8_t value4;
    int16_t value5;
    int16_t value6;
    int32_t value7;
    int16_t value8;
    uint32_t value9;
    int16_t value10;
    uint32_t value11;
    uint16_t value12;
    int16_t value13;
    int32_t value14;
    int16_t value15;
    int32_t value16;
    int16_t value17;
    int32_t value18;
    int32_t value19;
    int16_t value20;
    uint16_t value21;
    int8_t value22;
    int8_t value23;
    int16_t value24;
    int32_t value25;
    uint8_t value26;
};
inline constexpr uint32_t kMid232Sid1Blocks = 8;
struct Mid232Sid1Record {
    uint16_t value1;
    uint32_t value2;
    Mid232Sid1Block blocks[kMid232Sid1Blocks];
    int8_t value3;
    int8_t value4;
    int8_t value5;
    int8_t value6;
    int8_t value7;
    int8_t value8;
    int8_t value9;
    int8_t value10;
};
static_assert(sizeof(Mid232Sid1Record) == 592);

// MID 232 SID 16.
struct Mid232Sid16Record {
    uint32_t value1;
};

// MID 232 SID 18: a counted byte string.
inline constexpr uint32_t kMid232Sid18Capacity = 512;
struct Mid232Sid18Record {
    uint32_t data_length;
    uint8_t data[kMid232Sid18Capacity];
};

// MID 232 SID 252.
struct Mid232Sid252Record {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
    uint8_t value4;
    uint8_t value5;
};

// MID 232 SIDs 254 and 255.
struct Mid232Sid254Record {
    uint32_t value1;
};

// MID 234 SID 1: up to four sensor blocks with three counted lists each, then a trailer
// of one pair per announced sensor.
struct Mid234Sid1Item {
    uint8_t first;
    uint8_t second;
};
inline constexpr uint32_t kMid234Sid1List1Capacity = 12;
inline constexpr uint32_t kMid234Sid1List2Capacity = 12;
inline constexpr uint32_t kMid234Sid1List3Capacity = 32;
struct Mid234Sid1Sensor {
    uint16_t value1;
    uint8_t value2;
    uint8_t value3;
    uint8_t value4;
    uint8_t value5;
    uint8_t value6;
    uint8_t value7;
    uint8_t value8;
    uint8_t list1_count;  // 1 to 12
    uint8_t value9;
    Mid234Sid1Item list1[kMid234Sid1List1Capacity];
    uint8_t value10;
    uint8_t value11;
    uint8_t value12;
    uint8_t list2_count;  // 0 to 12
    Mid234Sid1Item list2[kMid234Sid1List2Capacity];
    uint8_t list3_count;  // 0 to 32
    uint8_t value13;
    Mid234Sid1Item list3[kMid234Sid1List3Capacity];
};
struct Mid234Sid1Pair {
    uint16_t first;
    uint16_t second;
};
inline constexpr uint32_t kMid234Sid1Sensors = 4;
// sensor_count is one byte, so the trailer never holds more than 255 pairs.
inline constexpr uint32_t kMid234Sid1TrailerCapacity = 255;
struct Mid234Sid1Record {
    uint8_t sensor_count;
    uint8_t value1;
    Mid234Sid1Sensor sensors[kMid234Sid1Sensors];
    uint8_t value2;
    Mid234Sid1Pair trailer[kMid234Sid1TrailerCapacity];
};

// MID 234 SID 2: one byte, 0 to 3.
struct Mid234Sid2Record {
    uint8_t value1;
};

}  // namespace skytrawl
