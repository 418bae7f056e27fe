#include <gtest/gtest.h>

#include <string>

#include "codec/decode.h"
#include "codec/dump.h"
#include "codec/records_ext_lines.h"
#include "codec/status.h"
#include "support/capture.h"

namespace {

std::string dump(const Bytes& payload) { return run_handler(dump_handle_packet, nullptr, {payload}); }

struct Decoded {
    uint32_t status;
    MessageKey key;
    int32_t record_length;
    MessageRecord record;
};

Decoded decode(const Bytes& payload) {
    Decoded d{};
    uint32_t options = 0;
    d.status = decode_message(payload.data(), static_cast<uint32_t>(payload.size()), &d.key, &d.record,
                              &d.record_length, &options);
    return d;
}

// A MID 232 SID 1 block whose fields are small numbers derived from `k`, with the signed
// fields negative.
void add_ephemeris_block(PayloadBuilder& p, int k) {
    p.u8(k).u8(k + 1).u8(k + 2).u8(k + 3).i16(-k).i16(k).i32(-100000 * k).i16(-2).u32(4000000000u).i16(-3)
        .u32(7).u16(65535).i16(-4).i32(-5).i16(-6).i32(-7).i16(-8).i32(-9).i32(-10).i16(-11).u16(12).i8(-13)
        .i8(14).i16(-15).i32(-16).u8(200);
}

std::string ephemeris_block_text(int k) {
    return "," + std::to_string(k) + "," + std::to_string(k + 1) + "," + std::to_string(k + 2) + "," +
           std::to_string(k + 3) + "," + std::to_string(-k) + "," + std::to_string(k) + "," +
           std::to_string(-100000 * k) + ",-2,4000000000,-3,7,65535,-4,-5,-6,-7,-8,-9,-10,-11,12,-13,14,-15,-16,200";
}

}  // namespace

TEST(ExtLineMessages, Mid232Sid1RecordAndLine) {
    PayloadBuilder p(232, 1);
    p.u16(3).u32(123456);
    for (int k = 0; k < 8; ++k) add_ephemeris_block(p, k);
    p.raw({0x01, 0x7F, 0x80, 0xFF, 0x00, 0x05, 0xFE, 0x10});
    ASSERT_EQ(p.size(), 504u);

    Decoded d = decode(p);
    ASSERT_EQ(d.status, kStatusOk);
    EXPECT_EQ(d.record_length, 592);
    Mid232Sid1Record r = record_as<Mid232Sid1Record>(d.record);
    EXPECT_EQ(r.value1, 3);
    EXPECT_EQ(r.value2, 123456u);
    EXPECT_EQ(r.blocks[7].value1, 7);
    EXPECT_EQ(r.blocks[7].value7, -700000);
    EXPECT_EQ(r.blocks[7].value9, 4000000000u);
    EXPECT_EQ(r.blocks[7].value22, -13);
    EXPECT_EQ(r.blocks[7].value26, 200);
    EXPECT_EQ(r.value5, -128);
    EXPECT_EQ(r.value10, 16);

    std::string expected = "232,1,3,123456";
    for (int k = 0; k < 8; ++k) expected += ephemeris_block_text(k);
    expected += ",1,127,-128,-1,0,5,-2,16";
    EXPECT_EQ(dump(p), expected + "\r\n");

    EXPECT_EQ(decode(PayloadBuilder(232, 1).zeros(501)).status, kStatusTooShort);
    EXPECT_EQ(decode(PayloadBuilder(232, 1).zeros(503)).status, kStatusBytesLeftOver);
}
