// Records of the extended messages above MID 160 that the dump writes as raw bytes. The
// receiver gives these fields no documented meaning, so they are numbered in wire order.
// Each struct's layout is the message's byte image (least significant byte first);
// alignment gaps are the image's gaps, which the dump prints as 00.
#pragma once
#include <cstddef>
#include <cstdint>

namespace skytrawl {

// MID 161 SID 3, MID 172 SIDs 5, 6 and 7, and MID 205 SID 16 have no fields: each record
// is one zero byte. MID 232 SID 17 has none either and an empty record.

// MID 161 SID 1.
struct Mid161Sid1Record {
    uint8_t value1;
};
static_assert(sizeof(Mid161Sid1Record) == 1);

// MID 161 SID 2; image bytes 2 and 3 are a gap.
struct Mid161Sid2Record {
    uint16_t value1;
    uint32_t value2;
    uint32_t value3;
    uint32_t value4;
    uint32_t value5;
    uint32_t value6;
};
static_assert(sizeof(Mid161Sid2Record) == 24 && offsetof(Mid161Sid2Record, value2) == 4);

// MID 161 SID 8. value11 appears twice in the image (28 and 32).
struct Mid161Sid8Record {
    uint32_t value1;
    uint8_t value2;
    uint8_t value3;  // 6 and 7 are gaps
    uint32_t value4;
    uint8_t value5;
    uint8_t value6;
    uint8_t value7;   // 15 is a gap
    uint16_t value8;  // 18 and 19 are gaps
    uint32_t value9;
    uint32_t value10;
    uint32_t value11;
    uint32_t value11_again;
    uint8_t value12;  // 37 is a gap
    uint16_t value13;
    uint16_t value14;
    uint16_t value15;
    uint16_t value16;
    uint16_t value17;
    uint16_t value18;
    uint16_t value19;
    uint16_t value20;
    uint16_t value21;
    uint16_t value22;
    uint16_t value23;
    uint16_t value24;
    uint16_t value25;
    uint8_t value26;
    uint8_t value27;
    uint8_t value28;
    uint8_t value29;
    uint8_t value30;
    uint8_t value31;
    uint8_t value32[128];  // as sent
    uint8_t value33;       // 199 is a gap
    uint32_t value34;
    uint8_t value35;  // 205 to 207 are gaps
};
static_assert(sizeof(Mid161Sid8Record) == 208 && offsetof(Mid161Sid8Record, value11_again) == 32 &&
              offsetof(Mid161Sid8Record, value13) == 38 && offsetof(Mid161Sid8Record, value32) == 70 &&
              offsetof(Mid161Sid8Record, value34) == 200 && offsetof(Mid161Sid8Record, value35) == 204);

// MID 172 SID 0 (MID 172 with a SID byte of 0).
struct Mid172Sid0Record {
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint32_t value4;
    uint32_t value5;
    uint32_t value6;
    uint16_t value7;
    uint16_t value8;
    uint32_t value9;
    uint32_t value10;
};
static_assert(sizeof(Mid172Sid0Record) == 36);

// MID 172 SID 1; image bytes 14 and 15 are a gap.
struct Mid172Sid1Record {
    uint32_t value1;
    uint32_t value2;
    uint32_t value3;
    uint16_t value4;
    uint32_t value5;
    uint32_t value6;
    uint16_t value7;
    uint8_t value8;
    uint8_t value9;
};
static_assert(sizeof(Mid172Sid1Record) == 28 && offsetof(Mid172Sid1Record, value5) == 16);

// MID 172 SID 2.
struct Mid172Sid2Record {
    uint8_t value1;
};
static_assert(sizeof(Mid172Sid2Record) == 1);

// MID 172 SID 3 (the two-byte layout of MIDs 138, 140 and 147).
struct Mid172Sid3Record {
    uint8_t value1;
    uint8_t value2;
};
static_assert(sizeof(Mid172Sid3Record) == 2);

// MID 172 SID 4 (the layout of MID 48 SID 7); image byte 1 is a gap.
struct Mid172Sid4Record {
    uint8_t value1;
    uint16_t value2;
    uint16_t value3;
};
static_assert(sizeof(Mid172Sid4Record) == 6 && offsetof(Mid172Sid4Record, value2) == 2);

// MID 178 SID 1: value1 must be 1 and value2 0.
struct Mid178Sid1Record {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
};
static_assert(sizeof(Mid178Sid1Record) == 3);

// MID 178 SID 2: the image holds value20, value21, value19 and value18 in that order,
// unlike the wire.
struct Mid178Sid2Record {
    uint32_t value1;
    uint16_t value2;  // 6 and 7 are gaps
    uint32_t value3;
    uint32_t value4;
    uint8_t value5;
    uint8_t value6;
    uint16_t value7;
    uint16_t value8;
    uint16_t value9;
    uint16_t value10;
    uint16_t value11;
    uint16_t value12;
    uint16_t value13;
    uint16_t value14;
    uint16_t value15;
    uint16_t value16;
    uint16_t value17;
    uint32_t value20;
    uint8_t value21;
    uint8_t value19;
    uint8_t value18;  // 47 is a gap
    uint16_t value22;
    uint16_t value23;
    uint8_t value24;
    uint8_t value25;
    uint16_t value26;
    uint8_t value27;
    uint8_t value28;  // 58 and 59 are gaps
};
static_assert(sizeof(Mid178Sid2Record) == 60 && offsetof(Mid178Sid2Record, value20) == 40 &&
              offsetof(Mid178Sid2Record, value18) == 46 && offsetof(Mid178Sid2Record, value22) == 48 &&
              offsetof(Mid178Sid2Record, value28) == 57);

// MID 178 SID 3: a header and one of four variants chosen by record_type. The variants
// overlay each other from image offset 8; value3 sits at image offset 10, which natural
// alignment cannot give a 32-bit field, so the struct is packed with explicit gaps.
inline constexpr uint32_t kMid178Sid3DataCapacity = 1000;
#pragma pack(push, 1)
struct Mid178Sid3Record {
    uint8_t record_type;  // 0 to 3
    uint8_t value1;
    uint8_t gap_2[2];
    uint32_t value2;
    union {
        uint16_t value4;       // record_type 2
        uint16_t data_length;  // record_type 3
    };
    union {
        uint32_t value3;                        // record_type 0 or 1
        uint8_t data[kMid178Sid3DataCapacity];  // record_type 3
    };
    uint8_t gap_1010[2];
};
#pragma pack(pop)
static_assert(sizeof(Mid178Sid3Record) == 1012 && offsetof(Mid178Sid3Record, value2) == 4 &&
              offsetof(Mid178Sid3Record, data_length) == 8 && offsetof(Mid178Sid3Record, value3) == 10 &&
              offsetof(Mid178Sid3Record, data) == 10);

// MID 206: one value, then 17 bytes passed over, kept as zeros.
struct Mid206Record {
    uint8_t value1;
    uint8_t passed_over[17];
};
static_assert(sizeof(Mid206Record) == 18);

// MID 220 SID 1: the SID itself, then the value.
struct Mid220Sid1Record {
    uint8_t sid;
    uint8_t value1;
};
static_assert(sizeof(Mid220Sid1Record) == 2);

// MID 221 SID 0 (MID 221 with a SID byte of 0).
struct Mid221Sid0Record {
    uint16_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t value4;
};
static_assert(sizeof(Mid221Sid0Record) == 8);

// MID 221 SID 1.
struct Mid221Sid1Record {
    uint8_t value1;
    uint8_t value2;
    uint8_t value3;
    uint8_t value4;
    uint32_t value5;
    uint16_t value6;
    uint16_t value7;
    uint32_t value8;
};
static_assert(sizeof(Mid221Sid1Record) == 16);

// MID 221 SID 2.
struct Mid221Sid2Record {
    uint32_t value1;
    uint16_t value2;
    uint16_t value3;
    uint16_t value4;
    uint16_t value5;
    uint16_t value6;
    uint16_t value7;
    uint8_t value8;
    uint8_t value9;
    uint8_t value10;
    uint8_t value11;
    uint8_t value12[64];  // as sent
    uint8_t value13[64];  // as sent
};
static_assert(sizeof(Mid221Sid2Record) == 148 && offsetof(Mid221Sid2Record, value12) == 20);

// MID 221 SID 3 (the layout of MID 218 SID 2).
struct Mid221Sid3Record {
    uint8_t value1;
    uint8_t value2;
    uint16_t value3;
};
static_assert(sizeof(Mid221Sid3Record) == 4);

// MID 232 SID 2: two fields of a record as long as MID 232 SID 1's.
struct Mid232Sid2Record {
    uint16_t value1;
    uint32_t value2;
};
static_assert(offsetof(Mid232Sid2Record, value2) == 4);

}  // namespace skytrawl
