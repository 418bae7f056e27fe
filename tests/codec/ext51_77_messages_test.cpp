#include <gtest/gtest.h>

#include <string>

#include "codec/catalogue_cases.h"
#include "codec/records_ext51_77.h"
#include "codec/records_navigation.h"

using namespace skytrawl;

namespace {

// An empty result means that the payload was rejected and printed no line, which several tests
// below rely on.
std::string dump(const Bytes& payload) {
    return dump_payloads({payload});
}

}  // namespace

TEST(Ext51To77Messages, LengthRules) {
    struct Case {
        const char* name;
        Bytes exact;
        size_t record_length;
    };
    // 51/7 shares the record of 51/6. 56/2 to 56/4 consist of the two id bytes alone, so their
    // record length is 0 and a single further byte is already too much. The 42 bytes of 56/5 are
    // two single bytes plus ten 32-bit words.
    const Case cases[] = {
        {"51/1", PayloadBuilder(51, 1).zeros(1), sizeof(Mid51Sid1Record)},
        {"51/4", PayloadBuilder(51, 4).zeros(22), sizeof(Mid51Sid4Record)},
        {"51/6", PayloadBuilder(51, 6).zeros(16), sizeof(Mid51Sid6Record)},
        {"51/7", PayloadBuilder(51, 7).zeros(16), sizeof(Mid51Sid6Record)},
        {"51/8", PayloadBuilder(51, 8).zeros(4), sizeof(Mid51Sid8Record)},
        {"54/1", PayloadBuilder(54, 1).zeros(55), sizeof(Mid54Sid1Record)},
        {"56/1", PayloadBuilder(56, 1).zeros(11), sizeof(Mid56Sid1Record)},
        {"56/2", PayloadBuilder(56, 2), 0},
        {"56/3", PayloadBuilder(56, 3), 0},
        {"56/4", PayloadBuilder(56, 4), 0},
        {"56/5", PayloadBuilder(56, 5).zeros(42), sizeof(SubframeDataRecord)},
        {"56/255", PayloadBuilder(56, 255).zeros(2), sizeof(Mid56Sid255Record)},
        {"64/1", PayloadBuilder(64, 1).zeros(34), sizeof(Mid64Sid1Record)},
        {"64/2", PayloadBuilder(64, 2).zeros(65), sizeof(Mid64Sid2Record)},
        {"64/3", PayloadBuilder(64, 3).zeros(22), sizeof(Mid64Sid3Record)},
        {"65/192", PayloadBuilder(65, 192).zeros(2), sizeof(Mid65Sid192Record)},
        {"66", PayloadBuilder(66).zeros(14), sizeof(Mid66Record)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_length_rule(c.exact, static_cast<int32_t>(c.record_length));
    }
}

TEST(Ext51To77Messages, KeysWithoutLayout) {
    // Some rows pair an unknown SID with a MID that has other layouts, such as 51/2 or 64/4. Each
    // row has at least two bytes, because the trace below reads p[1].
    for (const Bytes& p :
         {Bytes{51, 2, 0}, Bytes{51, 5}, Bytes{54, 2}, Bytes{56, 6}, Bytes{56, 0}, Bytes{63, 1, 0},
          Bytes{64, 4}, Bytes{65, 1, 0, 0}, Bytes{69, 1, 0}, Bytes{72, 1}, Bytes{77, 3, 0}}) {
        // Joins both ids into one number for the failure message: 51 and 2 give 51002.
        SCOPED_TRACE(static_cast<int>(p[0]) * 1000 + p[1]);
        EXPECT_EQ(decode_payload(p).status, kStatusNoLayout);
        EXPECT_EQ(dump(p), "");
    }
    // The missing SID is noticed before the layout lookup. MIDs 63, 72 and 77 therefore report a
    // short payload here, although the SIDs tried above have no layout.
    for (uint8_t mid : {51, 54, 56, 63, 64, 65, 72, 77})
        EXPECT_EQ(decode_payload(Bytes{mid}).status, kStatusTooShort);
    EXPECT_EQ(decode_payload(Bytes{69}).status, kStatusNoLayout);  // MID 69 reads no SID
}

TEST(Ext51To77Messages, Lines) {
    // 200 does not fit a signed byte, so a signed read would print -56.
    EXPECT_EQ(dump(PayloadBuilder(51, 1).u8(200)), "51,1,200\r\n");
    EXPECT_EQ(dump(PayloadBuilder(51, 4)
                       .u32(4000000000u)
                       .u16(65535)
                       .u32(3)
                       .u8(4)
                       .u8(5)
                       .u8(6)
                       .u8(255)
                       .u16(8)
                       .u8(9)
                       .u8(10)
                       .u32(11)),
              "51,4,4000000000,65535,3,4,5,6,255,8,9,10,11\r\n");
    // SIDs 6 and 7: one layout, two prefixes.
    EXPECT_EQ(dump(PayloadBuilder(51, 6).u32(1).u32(2).u32(3).u32(0xFFFFFFFF)), "51,6,1,2,3,4294967295\r\n");
    EXPECT_EQ(dump(PayloadBuilder(51, 7).u32(1).u32(2).u32(3).u32(0xFFFFFFFF)), "51,7,1,2,3,4294967295\r\n");
    // Only the top bit is set: a signed read would print -2147483648.
    EXPECT_EQ(dump(PayloadBuilder(51, 8).u32(0x80000000)), "51,8,2147483648\r\n");

    // The fields are packed without padding: the first 32-bit value starts 3 bytes into the body.
    // A reader that assumed alignment would shift every later value.
    EXPECT_EQ(dump(PayloadBuilder(54, 1)
                       .u8(1)
                       .u8(2)
                       .u8(3)
                       .u32(4)
                       .u16(5)
                       .u32(6)
                       .u16(7)
                       .u8(8)
                       .u8(9)
                       .u8(10)
                       .u8(11)
                       .u16(12)
                       .i32(-13)
                       .i32(-14)
                       .i32(15)
                       .u16(16)
                       .u32(4294967295u)
                       .u32(18)
                       .u16(19)
                       .u16(20)
                       .i32(-21)
                       .u32(22)),
              "54,1,1,2,3,4,5,6,7,8,9,10,11,12,-13,-14,15,16,4294967295,18,19,20,-21,22\r\n");

    // The 11 body bytes are 1 + 2 + 4 + 4, which puts both 32-bit values at odd body offsets.
    EXPECT_EQ(dump(PayloadBuilder(56, 1).u8(1).u16(0xFFFF).u32(3).u32(4)), "56,1,1,65535,3,4\r\n");
    EXPECT_EQ(dump(PayloadBuilder(56, 255).u8(7).u8(8)), "56,255,7,8\r\n");

    // The last value, 0xFFFFFFFE, must print as 4294967294; as a signed number it would be -2.
    EXPECT_EQ(dump(PayloadBuilder(64, 1)
                       .u32(1)
                       .u16(2)
                       .u32(3)
                       .u16(4)
                       .u16(5)
                       .u8(6)
                       .u8(7)
                       .u16(8)
                       .u32(9)
                       .u32(10)
                       .u32(11)
                       .u32(0xFFFFFFFE)),
              "64,1,1,2,3,4,5,6,7,8,9,10,11,4294967294\r\n");
    // A single byte at offset 62 and a 32-bit value at 63 to 66.
    EXPECT_EQ(dump(PayloadBuilder(64, 2)
                       .u8(1)
                       .u8(2)
                       .u8(3)
                       .u8(4)
                       .u32(5)
                       .u32(6)
                       .i32(-7)
                       .i32(8)
                       .i16(-9)
                       .i16(10)
                       .i32(-11)
                       .i32(12)
                       .i32(-13)
                       .i32(14)
                       .i16(-15)
                       .i16(16)
                       .i16(-17)
                       .i16(18)
                       .u16(65535)
                       .u16(20)
                       .i32(-21)
                       .i16(-22)
                       .i16(23)
                       .u8(0xFE)
                       .u32(0x01020304)),
              "64,2,1,2,3,4,5,6,-7,8,-9,10,-11,12,-13,14,-15,16,-17,18,65535,20,-21,-22,23,254,16909060\r\n");
    // Signed and unsigned 32-bit fields sit side by side; the negative first and third values show
    // that the sign survives.
    EXPECT_EQ(dump(PayloadBuilder(64, 3).i32(-1).i32(2).i32(-3).u32(4).u16(5).u32(6)),
              "64,3,-1,2,-3,4,5,6\r\n");
    EXPECT_EQ(dump(PayloadBuilder(65, 192).u16(40000)), "65,192,40000\r\n");
    // MID 66 has no SID, so the first field follows the MID directly in both the payload and the
    // line.
    EXPECT_EQ(dump(PayloadBuilder(66).u32(123456).u16(1).u16(2).u16(3).u16(4).u16(65535)),
              "66,123456,1,2,3,4,65535\r\n");
}

TEST(Ext51To77Messages, EmptyRecordsAndSubframe) {
    // Records without a body print the MID but not the SID, so 56/2, 56/3 and 56/4 give identical
    // lines.
    EXPECT_EQ(dump(PayloadBuilder(56, 2)), "56\r\n");
    EXPECT_EQ(dump(PayloadBuilder(56, 3)), "56\r\n");
    EXPECT_EQ(dump(PayloadBuilder(56, 4)), "56\r\n");
    // One byte too many breaks the exact length, and the line disappears instead of being printed
    // without it.
    EXPECT_EQ(dump(PayloadBuilder(56, 2).u8(0)), "");

    PayloadBuilder sub(56, 5);
    sub.u8(3).u8(117);
    // The words run from 0x00ABCDE0 to 0x00ABCDE9, so the last hex digit is the index. In the line
    // the channel takes two digits (3 becomes 03), each word takes eight lowercase hex digits, and
    // a blank follows every value, the last one too.
    for (uint32_t w = 0; w < 10; ++w) sub.u32(0x00ABCDE0u + w);
    EXPECT_EQ(dump(sub),
              "56,5,03 117 00abcde0 00abcde1 00abcde2 00abcde3 00abcde4 00abcde5 00abcde6 00abcde7 00abcde8 "
              "00abcde9 \r\n");
    // Reads the record as well as the text, because words[9] shows that all ten words were
    // converted and kept in order.
    SubframeDataRecord r = record_as<SubframeDataRecord>(decode_payload(sub).record);
    EXPECT_EQ(r.channel, 3);
    EXPECT_EQ(r.sv_id, 117);
    EXPECT_EQ(r.words[9], 0x00ABCDE9u);
}

TEST(Ext51To77Messages, Mid68Forms) {
    EXPECT_EQ(dump(PayloadBuilder(68).raw({0xE1, 0x00, 0x0A, 0x0B})), "68,225,00,0A,0B\r\n");
    EXPECT_EQ(dump(PayloadBuilder(68).raw({0xE1, 0x00})), "68,225,00\r\n");
    EXPECT_EQ(dump(PayloadBuilder(68).u8(5).text("ABC")), "68,5,ABC\r\n");
    // Its line ends become spaces, as MID 255's: one message, one line.
    EXPECT_EQ(dump(PayloadBuilder(68).u8(5).text("A\rB\nC\r\n")), "68,5,A B C  \r\n");
    // A zero inside the text ends it; it is right-aligned in the width of the whole text.
    EXPECT_EQ(dump(PayloadBuilder(68).raw({5, 65, 0, 66})), "68,5,  A\r\n");
    EXPECT_EQ(dump(PayloadBuilder(68).u8(7)), "68,7,\r\n");
    EXPECT_EQ(dump(PayloadBuilder(68)), "68,0,\r\n");
    // 0xE1 not followed by 0 is an ordinary text.
    EXPECT_EQ(dump(PayloadBuilder(68).raw({0xE1, 'h', 'i'})), "68,225,hi\r\n");

    Decoded d = decode_payload(PayloadBuilder(68).u8(5).text("ABC"));
    EXPECT_EQ(d.status, kStatusOk);
    EXPECT_EQ(d.record_length, 4);
}
