// What setup recognises on the line: sentences and frames with right checksums only.
#include "setup/traffic_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frame_builder.h"

using namespace skytrawl;

namespace {

// Feeds byte streams to the traffic scanner and checks which sentences and frames it reports. scan
// resets a scanner, passes the stream through byte by byte and collects the kinds in order, with
// the payload of each SiRF frame. The streams mix good items with spoiled, cut and misleading
// ones, so the scanner has to recover and still find what follows.
struct Recognised {
    std::vector<Heard> kinds;
    std::vector<Bytes> payloads;
};

Recognised scan(const Bytes& stream) {
    TrafficScanner scanner;
    traffic_scanner_reset(&scanner);
    Recognised r;
    for (uint8_t b : stream) {
        for (Heard h = scan_byte(&scanner, b); h != Heard::Nothing; h = scan_queued(&scanner)) {
            r.kinds.push_back(h);
            // The payload lies between 4 bytes of header and 4 of checksum and end sequence. It is
            // copied out before the scanner is called again.
            if (h == Heard::SirfFrame)
                r.payloads.emplace_back(scanner.frame + 4, scanner.frame + scanner.frame_length - 4);
        }
    }
    return r;
}

Bytes text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The second sentence differs from the first only in its checksum, and the third breaks off before
// the next "$". Two of the four count.
TEST(TrafficScan, SentencesCountOnlyWithTheirRightChecksum) {
    const Recognised r =
        scan(text("$GPGGA,120000.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,48.0,M,,*6D\r\n"
                  "$GPGGA,120000.00,5000.0000,N,01000.0000,E,1,08,1.0,300.0,M,48.0,M,,*6E\r\n"  // wrong
                  "$GPGGA,120000.00,5000.0000,N,0100"                                           // cut
                  "$PSRF100,0,57600,8,1,0*37\r\n"));
    EXPECT_EQ(r.kinds, (std::vector<Heard>{Heard::NmeaSentence, Heard::NmeaSentence}));
}

TEST(TrafficScan, FramesAmongGarbageAndAFrameInsideAFalseStart) {
    const Bytes ack = PayloadBuilder(11).u8(128);
    const Bytes other = PayloadBuilder(2).zeros(40);
    Bytes spoiled = sirf_frame(other);
    // The frame ends in sum high, sum low, 0xB0, 0xB3, so the third byte from the end is the low
    // half of the checksum.
    spoiled[spoiled.size() - 3] ^= 1;  // checksum
    // A start sequence whose length reaches over the real frame that follows it.
    const Bytes false_start = {0xA0, 0xA2, 0x00, 0x20, 0x01, 0x02};
    // The false start claims 32 bytes: its own 2, the 10 of the ack frame, 3 of garbage and 17 of
    // the last frame. Both real frames begin inside it and must be recovered.
    const Recognised r = scan(join(
        {{0x13, 0xA0, 0x55}, spoiled, false_start, sirf_frame(ack), {0xB0, 0xB3, 0x00}, sirf_frame(other)}));
    ASSERT_EQ(r.payloads.size(), 2u);
    EXPECT_EQ(r.payloads[0], ack);
    EXPECT_EQ(r.payloads[1], other);
}

TEST(TrafficScan, StartSequenceSplitBetweenBytesAndLengthsOutOfRange) {
    const Bytes ack = PayloadBuilder(11).u8(166);
    const Bytes overlong = {0xA0, 0xA2, 0x03, 0xF9};  // 1017 bytes
    // Checksum 0 and the end sequence fit an empty payload, yet no frame is expected.
    const Bytes empty = {0xA0, 0xA2, 0x00, 0x00, 0x00, 0x00, 0xB0, 0xB3};
    const Recognised r = scan(join({overlong, empty, sirf_frame(ack)}));
    ASSERT_EQ(r.payloads.size(), 1u);
    EXPECT_EQ(r.payloads[0], ack);
}

}  // namespace
