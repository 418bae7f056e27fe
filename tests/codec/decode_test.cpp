/*
 * Calls decode_message directly and compares the status, key, record length and record it hands
 * back. The decode helper wraps one call and returns its outputs as a Decoded value, so a test
 * builds a payload, decodes it and checks fields. A payload starts with the MID and, for some
 * MIDs, a SID follows. The tests go from missing arguments and wrong lengths to field values and
 * the word order of doubles.
 */
#include <gtest/gtest.h>

#include "codec/decode.h"
#include "codec/records_navigation.h"
#include "support/frame_builder.h"

using namespace skytrawl;

namespace {

struct Decoded {
    uint32_t status;
    MessageKey key;
    int32_t record_length;
    MessageRecord record;
};

Decoded decode(const Bytes& payload, uint32_t options = 0) {
    Decoded d{};
    // A nonzero start value shows whether the key gets written: FixedLengthRule expects 0 after an
    // overlong payload, which this marker would fail if left in place.
    d.key = 0x12345678;
    d.status = decode_message(payload.data(), static_cast<uint32_t>(payload.size()), &d.key, &d.record,
                              &d.record_length, &options);
    return d;
}

}  // namespace

TEST(DecodeMessage, MissingArgumentsAndEmptyPayload) {
    uint8_t payload[1] = {2};
    MessageKey key;
    MessageRecord record;
    int32_t length;
    uint32_t options = 0;
    // One of the four pointers is null per call while the others stay valid, so each is tested
    // alone.
    EXPECT_EQ(decode_message(nullptr, 1, &key, &record, &length, &options), kStatusArgumentMissing);
    EXPECT_EQ(decode_message(payload, 1, nullptr, &record, &length, &options), kStatusArgumentMissing);
    EXPECT_EQ(decode_message(payload, 1, &key, nullptr, &length, &options), kStatusArgumentMissing);
    EXPECT_EQ(decode_message(payload, 1, &key, &record, nullptr, &options), kStatusArgumentMissing);
    // With every pointer valid, a zero length counts as a short payload, not as a missing
    // argument.
    EXPECT_EQ(decode_message(payload, 0, &key, &record, &length, &options), kStatusTooShort);
}

TEST(DecodeMessage, SidCarryingMidNeedsItsSid) {
    Decoded d = decode({48});
    EXPECT_EQ(d.status, kStatusTooShort);
    // The key already holds the MID although the missing SID stopped the decoding.
    EXPECT_EQ(d.key, message_key(48));
}

TEST(DecodeMessage, FixedLengthRule) {
    Bytes exact = PayloadBuilder(2).zeros(40);
    EXPECT_EQ(decode(exact).status, kStatusOk);
    EXPECT_EQ(decode(exact).record_length, static_cast<int32_t>(kMeasuredNavigationClassicLength));

    Decoded short_one = decode(PayloadBuilder(2).zeros(39));
    EXPECT_EQ(short_one.status, kStatusTooShort);
    EXPECT_EQ(short_one.key, message_key(2));

    // The two length errors treat the key differently: 39 bytes after the MID keep it, 41 reset it
    // to 0.
    Decoded long_one = decode(PayloadBuilder(2).zeros(41));
    EXPECT_EQ(long_one.status, kStatusBytesLeftOver);
    EXPECT_EQ(long_one.key, 0u);
    EXPECT_EQ(long_one.record_length, 0);
}

TEST(DecodeMessage, KeysWithoutLayout) {
    EXPECT_EQ(decode({3}).status, kStatusNoLayout);
    EXPECT_EQ(decode({200, 1, 2}).status, kStatusNoLayout);
    EXPECT_EQ(decode({225, 7, 1}).status, kStatusNoLayout);
}

TEST(DecodeMessage, RawCopies) {
    Decoded d = decode(PayloadBuilder(190).raw({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(d.status, kStatusOk);
    EXPECT_EQ(d.key, message_key(190));
    ASSERT_EQ(d.record_length, 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(d.record.bytes[i], i + 1);

    // The MID alone is a complete message here: these raw copies accept an empty body and report
    // length 0.
    for (uint8_t mid : {180, 199, 228}) {
        Decoded r = decode({mid});
        EXPECT_EQ(r.status, kStatusOk) << int(mid);
        EXPECT_EQ(r.record_length, 0);
    }

    // Both id bytes are removed before the copy, so the record starts at 0xA and has 4 bytes.
    Decoded sid0 = decode(PayloadBuilder(225, 0).raw({0xA, 0xB, 0xC, 0xD}));
    EXPECT_EQ(sid0.status, kStatusOk);
    EXPECT_EQ(sid0.key, message_key(225, 0));
    ASSERT_EQ(sid0.record_length, 4);
    EXPECT_EQ(sid0.record.bytes[0], 0xA);
    EXPECT_EQ(sid0.record.bytes[3], 0xD);
}

TEST(DecodeMessage, BigEndianFieldsBecomeHostValues) {
    // The week 1721 is 0x06B9 and travels as 06 B9; a byte swap left out would give 0xB906.
    Bytes p = PayloadBuilder(7).u16(1721).u32(34567800).u8(9).u32(94000).u32(0xFFFFFFFF).u32(345678000);
    Decoded d = decode(p);
    ASSERT_EQ(d.status, kStatusOk);
    auto r = record_as<ClockStatusRecord>(d.record);
    EXPECT_EQ(r.gps_week, 1721);
    EXPECT_EQ(r.gps_tow, 34567800u);
    EXPECT_EQ(r.sv_count, 9);
    EXPECT_EQ(r.clock_drift, 94000u);
    EXPECT_EQ(r.clock_bias, 0xFFFFFFFFu);
    EXPECT_EQ(r.estimated_gps_time, 345678000u);
}

TEST(DecodeMessage, DoubleByteOrderFollowsOptions) {
    // The same wire bytes read in the default and the alternate order.
    auto measurement = [](std::initializer_list<uint8_t> double_bytes) {
        PayloadBuilder p(28);
        p.u8(3).u32(1000).u8(17);
        p.raw(double_bytes).raw(double_bytes).f32(-1234.5f).raw(double_bytes);
        p.u16(500).u8(0x17).repeat_u8(40, 10).u16(1).u16(2).i16(-3).u8(4).u8(5);
        return Bytes(p);
    };
    // 100.0 is 0x4059000000000000. The default order expects the low 32-bit word first, each word
    // big-endian, so 40 59 stands at bytes 4 and 5.
    Bytes wire = measurement({0x00, 0x00, 0x00, 0x00, 0x40, 0x59, 0x00, 0x00});
    Decoded normal = decode(wire, 0);
    Decoded alternate = decode(wire, kAlternateDoubleOrder);
    ASSERT_EQ(normal.status, kStatusOk);
    ASSERT_EQ(alternate.status, kStatusOk);
    auto a = record_as<NavLibMeasurementRecord>(normal.record);
    auto b = record_as<NavLibMeasurementRecord>(alternate.record);
    EXPECT_EQ(a.gps_software_time, 100.0);
    EXPECT_EQ(a.pseudorange, 100.0);
    EXPECT_EQ(a.carrier_phase, 100.0);
    EXPECT_NE(b.gps_software_time, 100.0);
    EXPECT_EQ(a.carrier_frequency, -1234.5f);
    // The option affects doubles only in this record: the 4-byte float reads the same both ways.
    EXPECT_EQ(b.carrier_frequency, -1234.5f);
    EXPECT_EQ(a.extrapolation_time, -3);
    EXPECT_EQ(b.low_power_count, 5);

    // With the high word first, the same 100.0 appears once the option bit is set.
    Decoded swapped = decode(measurement({0x40, 0x59, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), 0x20000000);
    EXPECT_EQ(record_as<NavLibMeasurementRecord>(swapped.record).pseudorange, 100.0);
}
