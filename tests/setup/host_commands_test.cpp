// The command frames receiver setup sends: exact bytes, and read back through the
// decoder's own layouts where the catalogue has them.
#include "setup/host_commands.h"

#include <gtest/gtest.h>

#include <cstring>

#include "codec/decode.h"
#include "codec/records_host.h"
#include "support/frame_builder.h"

using namespace skytrawl;

namespace {

// Builds each receiver setup command and compares it byte for byte with an expected frame. The
// expected bytes come from the test support's own frame builder, from literal bytes, or from both,
// so that the two can confirm each other. Two commands are also decoded again to check that the
// fields land where the decoder looks for them. A frame adds 8 bytes to its payload: start,
// length, checksum and end, 2 bytes each. Builders return the length written, or 0 when the buffer
// is too small.
Bytes frame_bytes(const uint8_t* frame, uint32_t n) {
    return Bytes(frame, frame + n);
}

// The frame's payload read back through the decoder's own layout.
MessageRecord decoded(const uint8_t* frame, uint32_t n) {
    MessageKey key;
    MessageRecord record{};
    int32_t length;
    const uint32_t options = 0;
    EXPECT_EQ(decode_message(frame + 4, n - 8, &key, &record, &length, &options), 0u);
    return record;
}

TEST(HostCommands, RawDataOnIsMid128WithResetConfiguration0x10And12Channels) {
    uint8_t frame[kCommandFrameCapacity];
    const uint32_t n = build_raw_data_on_frame(frame, sizeof frame);
    Bytes payload = PayloadBuilder(128).zeros(22).u8(12).u8(0x10);
    ASSERT_EQ(payload.size(), 25u);
    EXPECT_EQ(frame_bytes(frame, n), sirf_frame(payload));

    const auto init = record_as<InitDataSourceRecord>(decoded(frame, n));
    EXPECT_EQ(init.channel_count, 12);
    EXPECT_EQ(init.reset_config, 0x10);
    EXPECT_EQ(init.ecef_x, 0);
    EXPECT_EQ(init.gps_week, 0);
}

TEST(HostCommands, MessageRateIsMid166InModeZero) {
    uint8_t frame[kCommandFrameCapacity];
    const uint32_t n = build_message_rate_frame(28, 1, frame, sizeof frame);
    EXPECT_EQ(frame_bytes(frame, n), sirf_frame(PayloadBuilder(166).u8(0).u8(28).u8(1).zeros(4)));
    // A0 A2 00 08 | A6 00 1C 01 00 00 00 00 | 00 C3 | B0 B3
    const Bytes expected = {0xA0, 0xA2, 0x00, 0x08, 0xA6, 0x00, 0x1C, 0x01,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0xC3, 0xB0, 0xB3};
    EXPECT_EQ(frame_bytes(frame, n), expected);

    const auto rate = record_as<SetMessageRateRecord>(decoded(frame, n));
    EXPECT_EQ(rate.rate_mode, 0);
    EXPECT_EQ(rate.message_id, 28);
    EXPECT_EQ(rate.update_rate, 1);
}

TEST(HostCommands, BinaryPortIsMid134WithSpeedAnd8N1) {
    uint8_t frame[kCommandFrameCapacity];
    const uint32_t n = build_binary_port_frame(57600, frame, sizeof frame);
    // 57600 = 0x0000E100
    const Bytes expected = {0xA0, 0xA2, 0x00, 0x09, 0x86, 0x00, 0x00, 0xE1, 0x00,
                            0x08, 0x01, 0x00, 0x00, 0x01, 0x70, 0xB0, 0xB3};
    // The speed is sent high byte first, followed by 8 data bits, 1 stop bit and no parity. The
    // payload sums to 0x170, so this checksum uses both of its bytes.
    EXPECT_EQ(frame_bytes(frame, n), expected);
}

TEST(HostCommands, SwitchToNmeaIsMid129WithTheUsualSentencesAndTheSpeed) {
    uint8_t frame[kCommandFrameCapacity];
    const uint32_t n = build_switch_to_nmea_frame(4800, frame, sizeof frame);
    // Debug off; GGA 1 s, GLL off, GSA 1 s, GSV 5 s, RMC 1 s, VTG, MSS, unused, ZDA,
    // unused off, each with its checksum; 4800 = 0x12C0.
    const Bytes payload =
        PayloadBuilder(129).u8(1).raw({1, 1, 0, 1, 1, 1, 5, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}).u16(4800);
    EXPECT_EQ(frame_bytes(frame, n), sirf_frame(payload));

    const auto nmea = record_as<SwitchToNmeaRecord>(decoded(frame, n));
    EXPECT_EQ(nmea.nmea_mode, 1);
    EXPECT_EQ(nmea.nmea_rates[6], 5);  // GSV
    EXPECT_EQ(nmea.baud_rate, 4800);

    char text[96];
    const uint32_t described = describe_nmea_rates(text, sizeof text);
    EXPECT_EQ(std::string(text, described), "GGA, GSA, RMC once a second, GSV every 5 s");
    EXPECT_EQ(describe_nmea_rates(text, 20), 0u);
    // The speed field is 16 bits wide.
    EXPECT_GT(build_switch_to_nmea_frame(kSwitchToNmeaFastestBaud, frame, sizeof frame), 0u);
    EXPECT_EQ(build_switch_to_nmea_frame(115200, frame, sizeof frame), 0u);
}

TEST(HostCommands, FramesThatDoNotFitAreNotBuilt) {
    uint8_t frame[kCommandFrameCapacity];
    // A 25-byte payload plus 8 framing bytes makes 33; the rate command needs 8 + 8 = 16. Each
    // buffer offered is one byte short.
    EXPECT_EQ(build_raw_data_on_frame(frame, 32), 0u);  // needs 33
    EXPECT_EQ(build_message_rate_frame(2, 1, frame, 15), 0u);
}

TEST(HostCommands, SwitchSentenceCarriesProtocolSpeedAndChecksum) {
    struct Case {
        PortProtocol protocol;
        uint32_t baud;
        const char* sentence;
    };
    for (const Case& c : {Case{PortProtocol::SirfBinary, 57600, "$PSRF100,0,57600,8,1,0*37\r\n"},
                          Case{PortProtocol::SirfBinary, 4800, "$PSRF100,0,4800,8,1,0*0F\r\n"},
                          Case{PortProtocol::SirfBinary, 115200, "$PSRF100,0,115200,8,1,0*04\r\n"},
                          Case{PortProtocol::Nmea, 4800, "$PSRF100,1,4800,8,1,0*0E\r\n"}}) {
        char text[48];
        const uint32_t n = build_set_port_sentence(c.protocol, c.baud, text, sizeof text);
        EXPECT_EQ(std::string(text, n), c.sentence) << c.baud;
    }
    char small[10];
    EXPECT_EQ(build_set_port_sentence(PortProtocol::SirfBinary, 57600, small, sizeof small), 0u);
}

}  // namespace
