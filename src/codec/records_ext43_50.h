// Records of the extended messages MIDs 45 to 50, which carry no meaning beyond their
// layouts: fields are numbered in wire order. Natural alignment; for the two records
// printed as raw bytes (MID 48 SIDs 5 and 6) that is also the byte image.
#pragma once
#include <cstdint>

namespace skytrawl {

struct Mid45Block {
    uint32_t value1;
    int16_t value2;
    int16_t value3;
    uint16_t value4;
    uint8_t value5;
};

inline constexpr uint32_t kMid45BlocksMax = 10;

// MID 45: one block or ten; the record length says which.
struct Mid45Record {
    Mid45Block blocks[kMid45BlocksMax];
};

struct Mid46Record {
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t value4;
    uint16_t value5;
    uint16_t value6;
    uint16_t value7;
    uint16_t value8;
    uint16_t value9;
    int16_t value10;
    int16_t value11;
    int16_t value12;
    int32_t value13;
    int16_t value14;
    int32_t value15;
    int32_t value16;
    int32_t value17;
    uint16_t value18;
    uint16_t value19;
    uint8_t value20;
    uint8_t value21;
    uint16_t value22;
};

struct Mid48Sid1Record {
    uint8_t value1;
    uint16_t value2;
    uint8_t value3;
    uint8_t value4;
    uint8_t value5;
    uint8_t value6;
    uint8_t value7;
    uint8_t value8;
    uint8_t value9;
    uint8_t value10;
    uint8_t value11;
    uint8_t value12;
    uint8_t value13;
    uint8_t value14;
    uint16_t value15;
    uint8_t value16;
};

struct Mid48Sid2Record {
    uint16_t value1;
    uint16_t value2;
    int16_t value3;
    uint16_t value4;
    int16_t value5;
    uint16_t value6;
    int16_t value7;
    uint16_t value8;
    int16_t value9;
    uint16_t value10;
    uint32_t value11;
    uint16_t value12;
    uint8_t value13;
    uint8_t value14;
    uint16_t value15;
    uint8_t value16;
    uint16_t value17;
    int16_t value18;
    uint16_t value19;
    int16_t value20;
    uint16_t value21;
    int16_t value22;
    uint16_t value23;
    int16_t value24;
    uint16_t value25;
    int16_t value26;
    uint16_t value27;
    int16_t value28;
    uint16_t value29;
    uint16_t value30;
    int16_t value31;
    uint16_t value32;
    int16_t value33;
    uint16_t value34;
    uint16_t value35;
    int16_t value36;
    uint16_t value37;
};

struct Mid48Sid3Record {
    int16_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t value4;
    uint16_t value5;
    uint16_t value6;
    uint32_t value7;
    int16_t value8;
    uint16_t value9;
    uint16_t value10;
    uint16_t value11;
    uint16_t value12;
    uint16_t value13;
    uint32_t value14;
    uint8_t value15;
    uint8_t value16;
};

// Printed as raw bytes: value1 then value2, each least significant byte first.
struct Mid48Sid5Record {
    uint32_t value1;
    uint32_t value2;
};
static_assert(sizeof(Mid48Sid5Record) == 8);

// Printed as raw bytes: value1, value2.
struct Mid48Sid6Record {
    uint8_t value1;
    uint8_t value2;
};
static_assert(sizeof(Mid48Sid6Record) == 2);

struct Mid48Sid7Record {
    uint8_t value1;
    uint16_t value2;
    uint16_t value3;
};

struct Mid48Sid8Block {
    uint32_t value1;
    uint16_t value2;
    int16_t value3;
};

struct Mid48Sid8Record {
    uint8_t value1;
    uint8_t value2;
    uint16_t value3;
    Mid48Sid8Block blocks[10];
};

struct Mid48Sid80Record {
    uint32_t value1;
    uint16_t value2;
    int32_t value3;
    int32_t value4;
    int32_t value5;
    uint32_t value6;
    uint16_t value7;
    int32_t value8;
    int32_t value9;
    int32_t value10;
    uint32_t value11;
};

struct Mid50Record {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
    uint8_t value4;
    uint8_t value5;
    uint8_t value6;
    uint8_t value7;
    uint8_t value8;
    uint8_t value9;
    uint8_t value10;
    uint8_t value11;
    uint8_t value12;
};

}  // namespace skytrawl
