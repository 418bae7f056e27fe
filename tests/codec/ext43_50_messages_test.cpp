/*
 * Runs hand-built payloads with MIDs 43 to 50 through the decoder and the line printer. Length and
 * key tests look at the decode status, while the others compare the complete printed text, line
 * ending included. Field tests use rising values to expose a wrong order, then all-ones bytes to
 * expose a wrong width or sign. MID 45 has its own test because it accepts two lengths, and 48/5
 * and 48/6 have one because they print as hex bytes.
 */
#include <gtest/gtest.h>

#include "codec/catalogue_cases.h"
#include "codec/records_ext43_50.h"

using namespace skytrawl;

namespace {

std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

// `length` is the whole payload with MID and SID, so it must be at least 2; a smaller value would
// wrap around in the unsigned subtraction.
Bytes all_ones(uint8_t mid, uint8_t sid, size_t length) {
    PayloadBuilder p(mid, sid);
    p.repeat_u8(0xFF, length - 2);
    return p;
}

// `n` copies of `text`, each led by a comma.
std::string repeated(const std::string& text, int n) {
    // The leading comma lets the result follow a prefix directly: "46" + repeated("65535", 2)
    // gives "46,65535,65535". `text` may hold commas itself, which repeats a whole group of
    // fields.
    std::string s;
    for (int i = 0; i < n; ++i) s += "," + text;
    return s;
}

}  // namespace

TEST(Extended43To50, LengthRules) {
    // `exact` is a full payload of the one accepted length, and `record_length` is the size the
    // decoder should report for it, which can differ from the wire size.
    struct Case {
        const char* name;
        Bytes exact;
        size_t record_length;
    };
    // The counts passed to zeros leave out the id bytes: 48/1 has 18 body bytes and a payload of
    // 20. 48/5 and 48/6 expect plain byte counts equal to their bodies, since they are treated as
    // raw images.
    const Case cases[] = {
        {"46", PayloadBuilder(46).zeros(50), sizeof(Mid46Record)},
        {"48/1", PayloadBuilder(48, 1).zeros(18), sizeof(Mid48Sid1Record)},
        {"48/2", PayloadBuilder(48, 2).zeros(73), sizeof(Mid48Sid2Record)},
        {"48/3", PayloadBuilder(48, 3).zeros(34), sizeof(Mid48Sid3Record)},
        {"48/5", PayloadBuilder(48, 5).zeros(8), 8},
        {"48/6", PayloadBuilder(48, 6).zeros(2), 2},
        {"48/7", PayloadBuilder(48, 7).zeros(5), sizeof(Mid48Sid7Record)},
        {"48/8", PayloadBuilder(48, 8).zeros(84), sizeof(Mid48Sid8Record)},
        {"48/80", PayloadBuilder(48, 80).zeros(40), sizeof(Mid48Sid80Record)},
        {"50", PayloadBuilder(50).zeros(12), sizeof(Mid50Record)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_length_rule(c.exact, static_cast<int32_t>(c.record_length));
    }
}

TEST(Extended43To50, KeysWithoutLayout) {
    // MIDs 43 and 48 need a SID, so the MID alone fails on length before any layout is looked up.
    EXPECT_EQ(decode_payload({43}).status, kStatusTooShort);
    EXPECT_EQ(decode_payload({48}).status, kStatusTooShort);
    for (uint8_t sid : {0, 1, 7, 255})
        EXPECT_EQ(decode_payload(PayloadBuilder(43, sid).zeros(10)).status, kStatusNoLayout);
    // These SIDs lie next to the valid ones: 4 between 3 and 5, 9 after 8, and 79 and 81 around
    // 80.
    for (uint8_t sid : {0, 4, 9, 79, 81, 255}) {
        EXPECT_EQ(decode_payload(PayloadBuilder(48, sid).zeros(8)).status, kStatusNoLayout) << int(sid);
        // A payload without a layout prints nothing at all, not even an empty line.
        EXPECT_EQ(dump(PayloadBuilder(48, sid).zeros(8)), "") << int(sid);
    }
}

TEST(Extended43To50, Mid45OneOrTenBlocks) {
    auto block = [](PayloadBuilder& p, uint32_t i) {
        // One block is 4 + 2 + 2 + 2 + 1 = 11 bytes. `i` is unsigned, so -1 - i wraps, but its low
        // 16 bits are still right: i = 3 gives 0xFFFC, which is -4. 4000000000 and 60000 would
        // turn negative if read as signed.
        p.u32(4000000000u + i).i16(-1 - i).i16(i).u16(60000 + i).u8(i);
    };
    PayloadBuilder one(45);
    block(one, 0);
    Decoded d = decode_payload(one);
    EXPECT_EQ(d.status, kStatusOk);
    EXPECT_EQ(d.record_length, static_cast<int32_t>(sizeof(Mid45Block)));
    EXPECT_EQ(dump(one), "45,4000000000,-1,0,60000,0\r\n");

    PayloadBuilder ten(45);
    std::string expected = "45";
    for (uint32_t i = 0; i < 10; ++i) {
        block(ten, i);
        // The cast to int keeps the subtraction signed; without it, i = 3 would yield 4294967292
        // in the expected text instead of -4.
        append_values(expected, {4000000000ll + i, -1 - int(i), i, 60000 + i, i});
    }
    d = decode_payload(ten);
    EXPECT_EQ(d.status, kStatusOk);
    EXPECT_EQ(d.record_length, static_cast<int32_t>(sizeof(Mid45Record)));
    EXPECT_EQ(dump(ten), expected + "\r\n");

    // Every other length has bytes left over, a shorter one too.
    for (size_t length : {1, 11, 13, 56, 110, 112}) {
        // Lengths include the MID. The valid ones are 12 (one block) and 111 (ten), so 11, 13, 110
        // and 112 are their neighbours. 56 is the MID plus five whole blocks, which shows that a
        // multiple of the block size is not enough.
        SCOPED_TRACE(length);
        Decoded bad = decode_payload(PayloadBuilder(45).zeros(length - 1));
        EXPECT_EQ(bad.status, kStatusBytesLeftOver);
        EXPECT_EQ(bad.key, 0u);
        EXPECT_EQ(bad.record_length, 0);
    }
}

TEST(Extended43To50, LinesInFieldOrder) {
    Bytes mid46 = PayloadBuilder(46)
                      .u16(1)
                      .u16(2)
                      .u16(3)
                      .u16(4)
                      .u16(5)
                      .u16(6)
                      .u16(7)
                      .u16(8)
                      .u16(40000)
                      .i16(-10)
                      .i16(11)
                      .i16(-12)
                      .i32(-13)
                      .i16(14)
                      .i32(-15)
                      .i32(16)
                      .i32(-17)
                      .u16(18)
                      .u16(19)
                      .u8(20)
                      .u8(21)
                      .u16(22);
    // Apart from 40000, each value's magnitude is its position, so two exchanged fields are easy
    // to spot. 40000 exceeds the signed 16-bit range and must not print as -25536.
    EXPECT_EQ(dump(mid46), "46,1,2,3,4,5,6,7,8,40000,-10,11,-12,-13,14,-15,16,-17,18,19,20,21,22\r\n");

    PayloadBuilder sid1(48, 1);
    sid1.u8(1).u16(2);
    // Twelve single bytes in a row, between the 16-bit values 2 and 15.
    for (int v = 3; v <= 14; ++v) sid1.u8(v);
    sid1.u16(15).u8(16);
    EXPECT_EQ(dump(sid1), "48,1,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16\r\n");

    // Signed and unsigned fields alternate; value 16 follows a blank.
    Bytes sid2 = PayloadBuilder(48, 2)
                     .u16(1)
                     .u16(2)
                     .i16(-3)
                     .u16(4)
                     .i16(-5)
                     .u16(6)
                     .i16(-7)
                     .u16(8)
                     .i16(-9)
                     .u16(10)
                     .u32(11)
                     .u16(12)
                     .u8(13)
                     .u8(14)
                     .u16(15)
                     .u8(16)
                     .u16(17)
                     .i16(-18)
                     .u16(19)
                     .i16(-20)
                     .u16(21)
                     .i16(-22)
                     .u16(23)
                     .i16(-24)
                     .u16(25)
                     .i16(-26)
                     .u16(27)
                     .i16(-28)
                     .u16(29)
                     .u16(30)
                     .i16(-31)
                     .u16(32)
                     .i16(-33)
                     .u16(34)
                     .u16(35)
                     .i16(-36)
                     .u16(37);
    EXPECT_EQ(
        dump(sid2),
        "48,2,1,2,-3,4,-5,6,-7,8,-9,10,11,12,13,14,15, 16,17,-18,19,-20,21,-22,23,-24,25,-26,27,-28,29,30,"
        "-31,32,-33,34,35,-36,37\r\n");

    Bytes sid3 = PayloadBuilder(48, 3)
                     .i16(-1)
                     .u16(2)
                     .u16(3)
                     .u16(4)
                     .u16(5)
                     .u16(6)
                     .u32(7)
                     .i16(-8)
                     .u16(9)
                     .u16(10)
                     .u16(11)
                     .u16(12)
                     .u16(13)
                     .u32(14)
                     .u8(15)
                     .u8(16);
    EXPECT_EQ(dump(sid3), "48,3,-1,2,3,4,5,6,7,-8,9,10,11,12,13,14,15,16\r\n");

    // The comma after the last value belongs to the 48/7 line.
    EXPECT_EQ(dump(PayloadBuilder(48, 7).u8(1).u16(2).u16(3)), "48,7,1,2,3,\r\n");

    PayloadBuilder sid8(48, 8);
    sid8.u8(1).u8(2).u16(3);
    std::string expected = "48,8,1,2,3";
    // Each of the ten groups takes 4 + 2 + 2 = 8 bytes, so with the 4 leading bytes the body
    // reaches 84. The first group prints as 100,200,-300.
    for (int i = 0; i < 10; ++i) {
        sid8.u32(100 + i).u16(200 + i).i16(-300 - i);
        append_values(expected, {100 + i, 200 + i, -300 - i});
    }
    EXPECT_EQ(dump(sid8), expected + "\r\n");

    Bytes sid80 =
        PayloadBuilder(48, 80).u32(1).u16(2).i32(-3).i32(4).i32(-5).u32(6).u16(7).i32(-8).i32(9).i32(-10).u32(
            11);
    EXPECT_EQ(dump(sid80), "48,80,1,2,-3,4,-5,6,7,-8,9,-10,11\r\n");

    // The body must have 12 bytes, but only the first four reach the line.
    EXPECT_EQ(dump(PayloadBuilder(50).raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})), "50,1,2,3,4\r\n");
}

TEST(Extended43To50, SignednessOfEveryField) {
    // With every bit set, an unsigned field prints the maximum of its width and a signed one
    // prints -1 at any width. A wrong type therefore changes the text.
    const std::string u8 = "255", u16 = "65535", u32 = "4294967295", s = "-1";
    struct Case {
        const char* name;
        Bytes payload;
        std::string line;
    };
    // Rows built with all_ones state the full payload length, such as 20 for 48/1. Rows built with
    // repeat_u8 state the body only, such as 11 for MID 45.
    const Case cases[] = {
        {"45", PayloadBuilder(45).repeat_u8(0xFF, 11), "45," + u32 + ",-1,-1," + u16 + "," + u8},
        {"46", PayloadBuilder(46).repeat_u8(0xFF, 50),
         "46" + repeated(u16, 9) + repeated(s, 8) + repeated(u16, 2) + repeated(u8, 2) + "," + u16},
        {"48/1", all_ones(48, 1, 20), "48,1," + u8 + "," + u16 + repeated(u8, 12) + "," + u16 + "," + u8},
        {"48/2", all_ones(48, 2, 75),
         "48,2," + u16 + "," + u16 + repeated(s + "," + u16, 4) + "," + u32 + "," + u16 + "," + u8 + "," +
             u8 + "," + u16 + ", " + u8 + "," + u16 + repeated(s + "," + u16, 6) + "," + u16 + "," + s + "," +
             u16 + "," + s + "," + u16 + "," + u16 + "," + s + "," + u16},
        {"48/3", all_ones(48, 3, 36),
         "48,3,-1" + repeated(u16, 5) + "," + u32 + ",-1" + repeated(u16, 5) + "," + u32 + "," + u8 + "," +
             u8},
        {"48/7", all_ones(48, 7, 7), "48,7," + u8 + "," + u16 + "," + u16 + ","},
        {"48/8", all_ones(48, 8, 86),
         "48,8," + u8 + "," + u8 + "," + u16 + repeated(u32 + "," + u16 + ",-1", 10)},
        {"48/80", all_ones(48, 80, 42),
         "48,80," + u32 + "," + u16 + ",-1,-1,-1," + u32 + "," + u16 + ",-1,-1,-1," + u32},
        {"50", PayloadBuilder(50).repeat_u8(0xFF, 12), "50" + repeated(u8, 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line ending is added here, so the table holds none.
        EXPECT_EQ(dump(c.payload), c.line + "\r\n");
    }
}

TEST(Extended43To50, RawByteImages) {
    // Each value least significant byte first; the SID is not printed.
    EXPECT_EQ(dump(PayloadBuilder(48, 5).u32(258).u32(3)), "48,02,01,00,00,03,00,00,00\r\n");
    // The fields arrive big-endian as 12 34 56 78 and are printed from the converted value, hence
    // the reversed order.
    EXPECT_EQ(dump(PayloadBuilder(48, 5).u32(0x12345678).u32(0xFFFFFFFE)), "48,78,56,34,12,FE,FF,FF,FF\r\n");
    // Single bytes have no order to reverse; they appear as two uppercase hex digits.
    EXPECT_EQ(dump(PayloadBuilder(48, 6).u8(7).u8(255)), "48,07,FF\r\n");
}
