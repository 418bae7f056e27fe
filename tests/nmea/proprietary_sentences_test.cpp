/*
 * Checks the PSRF112 sentence made from MID 166 and the PSRF108 and PSRF107 sentences made from
 * MID 232 SID 1. The first tests send whole payloads through the message handler and compare the
 * framed output. The later ones call the builders directly to reach what the handler's output does
 * not show: the record length check, the sequence number and the capacity limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "nmea/proprietary_sentences.h"
#include "nmea_fixtures.h"

using namespace skytrawl;

namespace {

// A MID 232 SID 1 payload; block k's fields count up from 10 * k + 1 in wire order, except
// where the test sets them.
struct BlockFields {
    uint8_t v1, v2, v3, v4;
    int16_t v5, v6;
    int32_t v7;
    int16_t v8;
    uint32_t v9;
    int16_t v10;
    uint32_t v11;
    uint16_t v12;
    int16_t v13;
    int32_t v14;
    int16_t v15;
    int32_t v16;
    int16_t v17;
    int32_t v18, v19;
    int16_t v20;
    uint16_t v21;
    int8_t v22, v23;
    int16_t v24;
    int32_t v25;
    uint8_t v26;
};

// Writes the members one by one in wire order, 61 bytes a block; copying the struct would bring in
// its padding.
void put_block(PayloadBuilder& p, const BlockFields& b) {
    p.u8(b.v1).u8(b.v2).u8(b.v3).u8(b.v4).i16(b.v5).i16(b.v6).i32(b.v7).i16(b.v8).u32(b.v9).i16(b.v10);
    p.u32(b.v11).u16(b.v12).i16(b.v13).i32(b.v14).i16(b.v15).i32(b.v16).i16(b.v17).i32(b.v18).i32(b.v19);
    p.i16(b.v20).u16(b.v21).i8(b.v22).i8(b.v23).i16(b.v24).i32(b.v25).u8(b.v26);
}

const BlockFields kBlock1 = {1,   2,      3,     4,   -5,          6,  -7,         8,   4000000000u,
                             -10, 11,     65535, -13, -2000000000, 15, 16,         -17, 18,
                             19,  -32768, 21,    -22, -1,          24, 2147483647, 255};
const BlockFields kBlock2 = {200, 201, 202, 203, 204, -205, 206, 207, 208, 209, 210,  211,  212,
                             213, 214, 215, 216, 217, 218,  219, 220, 127, 5,   -224, -225, 0};
// Fills blocks 2 to 7. None of it may show up in the output, which uses the first two blocks.
const BlockFields kOtherBlock = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};

Bytes mid232_sid1_payload() {
    PayloadBuilder p(232, 1);
    p.u16(65535).u32(0xDEADBEEF);
    put_block(p, kBlock1);
    put_block(p, kBlock2);
    for (int k = 2; k < 8; ++k) put_block(p, kOtherBlock);
    // The same eight bytes print as signed values in PSRF108: 0x80 becomes -128 and 0x81 becomes
    // -127.
    p.raw({0xFF, 0x80, 0x7F, 0x00, 0x01, 0xFE, 0x10, 0x81});
    return p.bytes();
}

// The text order differs from the wire order: v26, last in the block, prints fifth (the 255 here).
// v23 prints as an unsigned 32-bit number, so -1 appears as 4294967295.
const char* kBlock1Text =
    "1,2,3,4,255,-5,6,-7,8,4000000000,-10,11,65535,-13,-2000000000,15,16,-17,18,19,-32768,21,-22,"
    "4294967295,24,2147483647";
const char* kBlock2Text =
    "200,201,202,203,0,204,-205,206,207,208,209,210,211,212,213,214,215,216,217,218,219,220,127,"
    "5,-224,-225";

}  // namespace

TEST(ProprietarySentences, Psrf112WhateverTheContents) {
    const std::string expected = "$PSRF112,140,6,0*3A\r\n";
    EXPECT_EQ(nmea_output({PayloadBuilder(166).u8(2).u8(41).u8(1).zeros(4)}), expected);
    EXPECT_EQ(nmea_output({PayloadBuilder(166).repeat_u8(0xFF, 7)}), expected);
    EXPECT_EQ(nmea_output({PayloadBuilder(166).zeros(6)}), "");  // too short to decode
}

TEST(ProprietarySentences, EphemerisSentencesInOrder) {
    const std::string psrf107 = std::string("PSRF107,65535,") + kBlock1Text;
    std::string zeros;
    for (int i = 0; i < 26; ++i) zeros += ",0";
    // PSRF107 comes twice, both times with block 1: first with 26 zeros in place of a second
    // block, then with block 2.
    EXPECT_EQ(nmea_output({mid232_sid1_payload()}), framed("PSRF108,-1,-128,127,0,1,-2,16,-127") +
                                                        framed(psrf107 + zeros) +
                                                        framed(psrf107 + "," + kBlock2Text));
}

TEST(ProprietarySentences, WrongRecordLengthAndNumber) {
    SetMessageRateRecord rate{};
    Mid232Sid1Record ephemeris{};
    char body[1017];
    uint32_t capacity = sizeof body;
    EXPECT_EQ(build_psrf112(&rate, sizeof rate - 1, body, &capacity), kNmeaWrongRecordLength);
    EXPECT_EQ(build_psrf112(&rate, sizeof rate, body, &capacity), 0u);
    // The length of "PSRF112,140,6,0".
    EXPECT_EQ(capacity, 15u);

    SentenceSequence sequence = 1;
    capacity = sizeof body;
    EXPECT_EQ(build_psrf_ephemeris(&ephemeris, sizeof ephemeris + 1, body, &capacity, &sequence),
              kNmeaWrongRecordLength);
    EXPECT_EQ(sequence, 1u);
    // Three sentences are numbered 0 to 2, so 3 is past the end. Both refusals leave the sequence
    // as it was.
    sequence = 3;
    EXPECT_EQ(build_psrf_ephemeris(&ephemeris, sizeof ephemeris, body, &capacity, &sequence),
              kNmeaNoSentence);
    EXPECT_EQ(sequence, 3u);
    for (uint32_t number = 0; number < 3; ++number) {
        sequence = number;
        capacity = sizeof body;
        EXPECT_EQ(build_psrf_ephemeris(&ephemeris, sizeof ephemeris, body, &capacity, &sequence), 0u);
        // The number goes in alone and comes back combined with the total of three.
        EXPECT_EQ(sequence, make_sequence(3, number));
        EXPECT_EQ(capacity, std::strlen(body));
    }
}

TEST(ProprietarySentences, LongestBodyStaysWithinTheCapacity) {
    Mid232Sid1Record ephemeris{};
    char body[64];
    std::memset(body, '#', sizeof body);
    // An all-zero record still gives a PSRF107 body of 113 characters, so it is cut to 39 and the
    // terminator, again with a return of 0.
    uint32_t capacity = 40;
    SentenceSequence sequence = 2;
    EXPECT_EQ(build_psrf_ephemeris(&ephemeris, sizeof ephemeris, body, &capacity, &sequence), 0u);
    EXPECT_EQ(capacity, 39u);
    EXPECT_EQ(body[39], '\0');
    EXPECT_EQ(body[40], '#');
}
