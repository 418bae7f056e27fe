// Records of the extended messages MID 51 to 77. The receiver gives these fields no
// documented meaning, so they are numbered in wire order. (MID 56 SID 5 fills a
// SubframeDataRecord and MID 68 a DevelopmentTextRecord; MID 56 SIDs 2 to 4 have none.)
#pragma once
#include <cstdint>

namespace skytrawl {

// MID 51 SID 1.
struct Mid51Sid1Record {
    uint8_t value1;
};

// MID 51 SID 4.
struct Mid51Sid4Record {
    uint32_t value1;
    uint16_t value2;
    uint32_t value3;
    uint8_t value4;
    uint8_t value5;
    uint8_t value6;
    uint8_t value7;
    uint16_t value8;
    uint8_t value9;
    uint8_t value10;
    uint32_t value11;
};

// MID 51 SIDs 6 and 7.
struct Mid51Sid6Record {
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint32_t value4;
};

// MID 51 SID 8.
struct Mid51Sid8Record {
    uint32_t value1;
};

// MID 54 SID 1.
struct Mid54Sid1Record {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
    uint32_t value4;
    uint16_t value5;
    uint32_t value6;
    uint16_t value7;
    uint8_t value8;
    uint8_t value9;
    uint8_t value10;
    uint8_t value11;
    uint16_t value12;
    int32_t value13;
    int32_t value14;
    int32_t value15;
    uint16_t value16;
    uint32_t value17;
    uint32_t value18;
    uint16_t value19;
    uint16_t value20;
    int32_t value21;
    uint32_t value22;
};

// MID 56 SID 1.
struct Mid56Sid1Record {
    uint8_t value1;
    uint16_t value2;
    uint32_t value3;
    uint32_t value4;
};

// MID 56 SID 255.
struct Mid56Sid255Record {
    uint8_t value1;
    uint8_t value2;
};

// MID 64 SID 1.
struct Mid64Sid1Record {
    uint32_t value1;
    uint16_t value2;
    uint32_t value3;
    uint16_t value4;
    uint16_t value5;
    uint8_t value6;
    uint8_t value7;
    uint16_t value8;
    uint32_t value9;
    uint32_t value10;
    uint32_t value11;
    uint32_t value12;
};

// MID 64 SID 2.
struct Mid64Sid2Record {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
    uint8_t value4;
    uint32_t value5;
    uint32_t value6;
    int32_t value7;
    int32_t value8;
    int16_t value9;
    int16_t value10;
    int32_t value11;
    int32_t value12;
    int32_t value13;
    int32_t value14;
    int16_t value15;
    int16_t value16;
    int16_t value17;
    int16_t value18;
    uint16_t value19;
    uint16_t value20;
    int32_t value21;
    int16_t value22;
    int16_t value23;
    uint8_t value24;
    uint32_t value25;
};

// MID 64 SID 3.
struct Mid64Sid3Record {
    int32_t value1;
    int32_t value2;
    int32_t value3;
    uint32_t value4;
    uint16_t value5;
    uint32_t value6;
};

// MID 65 SID 192.
struct Mid65Sid192Record {
    uint16_t value1;
};

// MID 66.
struct Mid66Record {
    uint32_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t value4;
    uint16_t value5;
    uint16_t value6;
};

}  // namespace skytrawl
