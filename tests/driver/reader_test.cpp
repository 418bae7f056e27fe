// The frame search of the reader: what is delivered, with which `skipped`, however
// the input is split into reads.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <gtest/gtest.h>

#include "driver/reader.h"
#include "reader_harness.h"

using namespace skytrawl;

namespace {

// A raw-copy message (MID 190) with `extra` bytes after the MID.
Bytes raw_copy_payload(size_t extra, uint8_t first = 0x01) {
    // The bytes after the MID count up from first: extra 2 gives BE 01 02, and extra 20 from 0x40
    // gives BE, then 40 to 53. Counting by one never puts 0xA2 right after 0xA0, so the payload
    // holds no false start.
    PayloadBuilder payload(190);
    for (size_t i = 0; i < extra; ++i) payload.u8(first + i);
    return payload;
}

// The length goes high byte first and is not checked, so a test can announce more than it sends:
// 256 gives A0 A2 01 00.
Bytes frame_header(uint32_t length) {
    return {0xA0, 0xA2, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
}

// A frame of `length` whose payload begins with `inner` (zero-filled after it),
// with a correct checksum and the given end sequence.
Bytes enclosing_frame(uint32_t length, const Bytes& inner, Bytes end = {0xB0, 0xB3}) {
    // length must be at least the size of inner, or resize would cut it. The checksum is taken
    // after the padding, so unless a test alters the frame, only its length or its end sequence
    // can get it rejected.
    Bytes payload = inner;
    payload.resize(length, 0x00);
    Bytes frame = frame_header(length);
    uint16_t sum = sirf_checksum(payload);
    frame.insert(frame.end(), payload.begin(), payload.end());
    frame.push_back(static_cast<uint8_t>(sum >> 8));
    frame.push_back(static_cast<uint8_t>(sum));
    frame.insert(frame.end(), end.begin(), end.end());
    return frame;
}

struct ReaderCase {
    const char* name;
    Bytes input;
    std::vector<RecordedPacket> expected;
};

// A frame is its payload plus 8 bytes: two each for start, length, checksum and end. p1 is 3
// bytes, so inner is 11; p2 is 21, so its frame is 29.
std::vector<ReaderCase> reader_cases() {
    const Bytes p1 = raw_copy_payload(2);
    const Bytes p2 = raw_copy_payload(20, 0x40);
    const Bytes p3 = PayloadBuilder(225).u8(0).raw({0x11, 0x22});
    // No 0xA0 0xA2 pair, but a lone 0xA0, a lone 0xA2 and an end sequence.
    const Bytes garbage{0x00, 0x11, 0xA0, 0x00, 0xB0, 0xB3, 0xA2, 0xFF};
    const Bytes inner = sirf_frame(p1);
    const uint32_t inner_size = static_cast<uint32_t>(inner.size());

    const Bytes frame2 = sirf_frame(p2);
    Bytes bad_checksum = sirf_frame(p1);
    // The checksum sits just before the two end bytes. The true sum of BE 01 02 is 0x00C1; these
    // two lines make it 0x1234.
    bad_checksum[bad_checksum.size() - 4] = 0x12;
    bad_checksum[bad_checksum.size() - 3] = 0x34;
    // The sums of these bytes pass 2^16 many times: only their low 15 bits are sent.
    const Bytes heavy = Bytes(kMaxPayloadLength, 0xFF);
    // 1016 bytes of 0xFF sum to 0x3F408, sent as 0x7408; these 501 of 0xFE sum to 0x1F116, sent as
    // 0x7116. Bit 15 is set in both full sums, so a reader keeping 16 bits would reject both
    // frames.
    const Bytes odd_heavy = Bytes(501, 0xFE);
    // Bit 15 of the received checksum is never part of a sum kept to 15 bits.
    Bytes high_bit = sirf_frame(p1);
    high_bit[high_bit.size() - 4] |= 0x80;
    // One bit flipped in the middle frame of a valid stream, as a noisy link does.
    Bytes flipped = sirf_frame(p2);
    // Index 10 is the seventh payload byte: 0x45 becomes 0x41, and the sum comes out 4 too small.
    flipped[10] ^= 0x04;
    // A false frame with a good end sequence but a wrong checksum, a real frame inside.
    Bytes false_frame = enclosing_frame(inner_size + 3, inner);
    false_frame[false_frame.size() - 3] ^= 0x01;

    // The expected skipped counts the bytes passed over since the last delivered frame, less one
    // for each start sequence that was tried and rejected. A false header of 4 bytes thus adds 3,
    // two of them 3 + 3, and the flipped frame of 29 bytes 28. A lone 0xA0 counts in full. After
    // an inner frame, 3 + 2 + 2 is the outer frame's padding, checksum and end sequence.
    return {
        {"garbage before frames is counted in the first packet",
         concat({garbage, sirf_frame(p1), sirf_frame(p2)}),
         {packet_of(p1, 8), packet_of(p2)}},
        {"garbage between frames is counted per packet",
         concat({sirf_frame(p1), {1, 2, 3, 4, 5}, sirf_frame(p2), sirf_frame(p3)}),
         {packet_of(p1), packet_of(p2, 5), packet_of(p3)}},
        {"an empty payload is delivered with length 0", sirf_frame({}), {packet_of({})}},
        {"a wrong checksum rejects the frame", bad_checksum, {}},
        {"a checksum with bit 15 set never matches", high_bit, {}},
        {"the checksum is the payload sum kept to 15 bits",
         concat({sirf_frame(heavy), sirf_frame(odd_heavy)}),
         {packet_of(heavy), packet_of(odd_heavy)}},
        {"a frame with a flipped bit is dropped, its neighbours are not",
         concat({sirf_frame(p1), flipped, sirf_frame(p3)}),
         {packet_of(p1), packet_of(p3, static_cast<uint32_t>(flipped.size()) - 1)}},
        {"a wrong checksum rejects the frame, not the frame inside it",
         concat({false_frame, sirf_frame(p2)}),
         {packet_of(p1, 3), packet_of(p2, 3 + 2 + 2)}},
        {"length 1023 is rejected and a frame inside is found",
         concat({frame_header(1023), sirf_frame(p1)}),
         {packet_of(p1, 3)}},
        {"length 0xFFFF is rejected and a frame inside is found",
         concat({frame_header(0xFFFF), sirf_frame(p1), sirf_frame(p2)}),
         {packet_of(p1, 3), packet_of(p2)}},
        {"a wrong end sequence rejects the frame, not the frame inside it",
         concat({enclosing_frame(inner_size + 3, inner, {0xB0, 0xB4}), sirf_frame(p2)}),
         {packet_of(p1, 3), packet_of(p2, 3 + 2 + 2)}},
        {"a frame cut by the end of input is dropped",
         concat({sirf_frame(p1), Bytes(frame2.begin(), frame2.begin() + 10)}),
         {packet_of(p1)}},
        {"fewer than 8 bytes at the end are never delivered",
         concat({sirf_frame(p1), {0xA0, 0xA2, 0x00}}),
         {packet_of(p1)}},
        {"a false start near the end does not hide the frames in its span",
         concat({sirf_frame(p3), frame_header(256), sirf_frame(p1), sirf_frame(p2)}),
         {packet_of(p3), packet_of(p1, 3), packet_of(p2)}},
        {"a false start whose frame cannot complete is passed over byte by byte",
         concat({{0xA0, 0xA2, 0x00, 0x40, 0xA0, 0xA2, 0x00, 0x30}, sirf_frame(p1)}),
         {packet_of(p1, 3 + 3)}},
    };
}

void expect_same_packets(const std::vector<RecordedPacket>& actual,
                         const std::vector<RecordedPacket>& expected, const std::string& what) {
    EXPECT_EQ(actual, expected) << what << "\n  got:      " << describe(actual)
                                << "\n  expected: " << describe(expected);
}

TEST(Reader, DeliversFramesAsReceivedWhateverTheReadSizes) {
    for (const ReaderCase& c : reader_cases()) {
        expect_same_packets(read_whole(c.input), c.expected, std::string(c.name) + " (one read)");
        // Reads of 1 byte split each field of two bytes, and 8 is the size of the smallest whole
        // frame.
        for (size_t size : {1, 3, 8}) {
            expect_same_packets(read_in_pieces(pieces_of(c.input, size)), c.expected,
                                std::string(c.name) + " (reads of " + std::to_string(size) + ")");
        }
    }
}

TEST(Reader, FindsAStartSequenceSplitBetweenTwoReads) {
    const Bytes payload = raw_copy_payload(2);
    const Bytes frame = sirf_frame(payload);
    const Bytes first{0x55, 0x66, 0xA0};
    // first already ends with the frame's 0xA0, so second starts one byte in. That 0xA0 belongs to
    // the frame, and only 0x55 and 0x66 count as skipped.
    const Bytes second(frame.begin() + 1, frame.end());
    expect_same_packets(read_in_pieces({first, second}), {packet_of(payload, 2)}, "split 0xA0 | 0xA2");
}

TEST(Reader, EverySplitOfAShortStreamGivesTheSamePackets) {
    const Bytes p1 = raw_copy_payload(3);
    // This payload holds a start and an end sequence of its own; the frame around it is valid, so
    // neither may be taken for a frame boundary.
    const Bytes p2 = PayloadBuilder(225).u8(0).raw({0xA0, 0xA2, 0xB0, 0xB3});
    const Bytes input =
        concat({{0xA0, 0x01}, sirf_frame(p1), {0xA0}, sirf_frame({}), sirf_frame(p2), {0xA0, 0xA2}});
    // The leading 0xA0 0x01 counts 2. The lone 0xA0 before the empty frame counts 1: the byte
    // after it is again 0xA0 and must be tried as a start. The closing 0xA0 0xA2 delivers nothing.
    const std::vector<RecordedPacket> expected{packet_of(p1, 2), packet_of({}, 1), packet_of(p2)};
    for (size_t split = 1; split < input.size(); ++split) {
        Bytes head(input.begin(), input.begin() + split), tail(input.begin() + split, input.end());
        expect_same_packets(read_in_pieces({head, tail}), expected, "split at " + std::to_string(split));
    }
}

// Lengths 1017 to 1022 pass the protocol's length test but their frames cannot fit
// the 1024-byte buffer: they are rejected like 1023, even when the input would
// complete them, and the frames inside are found. 1016 is the longest accepted.
TEST(Reader, RejectsLengthsWhoseFrameCannotFitTheBuffer) {
    const Bytes inner_payload = raw_copy_payload(2);
    const Bytes inner = sirf_frame(inner_payload);
    const Bytes after = raw_copy_payload(5, 0x70);
    for (uint32_t length = 1017; length <= 1022; ++length) {
        const Bytes input = concat({enclosing_frame(length, inner), sirf_frame(after)});
        // What is passed over after the inner frame: for length 1017, 1006 zeros, 2 checksum bytes
        // and 2 end bytes, so 1010.
        const uint32_t rest = length - static_cast<uint32_t>(inner.size()) + 2 + 2;
        expect_same_packets(read_whole(input), {packet_of(inner_payload, 3), packet_of(after, rest)},
                            "length " + std::to_string(length));
    }
    // 1016 + 8 fills the 1024 bytes exactly. This frame is accepted whole, so the inner one stays
    // part of its payload and is not delivered by itself.
    Bytes longest = inner;
    longest.resize(kMaxPayloadLength, 0x00);
    expect_same_packets(read_whole(concat({enclosing_frame(kMaxPayloadLength, inner), sirf_frame(after)})),
                        {packet_of(longest), packet_of(after)}, "length 1016");
}

// Full-size frames at odd offsets make the buffer compact again and again.
TEST(Reader, LongFramesAtOddOffsetsSurviveCompaction) {
    std::vector<Bytes> parts;
    std::vector<RecordedPacket> expected;
    for (uint32_t i = 0; i < 12; ++i) {
        const uint32_t garbage = i % 5;
        Bytes payload = raw_copy_payload(0);
        // Odd rounds use the largest frame and even ones about 300 bytes, behind 0 to 4 bytes of
        // garbage, so the frames start at shifting offsets. The fill is at most 11 and forms no
        // start sequence.
        payload.resize(i % 2 ? kMaxPayloadLength : 300 + i, static_cast<uint8_t>(i));
        parts.push_back(Bytes(garbage, 0x5A));
        parts.push_back(sirf_frame(payload));
        expected.push_back(packet_of(payload, garbage));
    }
    const Bytes input = concat(parts);
    expect_same_packets(read_whole(input), expected, "one read");
    for (size_t size : {1, 7, 1000, 1023}) {
        expect_same_packets(read_in_pieces(pieces_of(input, size)), expected,
                            "reads of " + std::to_string(size));
    }
}

TEST(Reader, AReadErrorEndsTheRunWithItsErrorNumber) {
    const int directory = open("/", O_RDONLY);
    ASSERT_GE(directory, 0);
    // A directory can be opened for reading, but read on it fails with EISDIR. The null output is
    // not touched, because the sink runs only for a delivered packet.
    const ReaderRun run = run_reader(directory, nullptr);
    EXPECT_EQ(run.result, EISDIR);
    EXPECT_TRUE(run.packets.empty());
}

TEST(Reader, AFailedWriteStopsTheRunAndIsRecorded) {
    FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    // Without a buffer the first byte fails at once; otherwise the error would stay hidden until a
    // flush and more packets would be delivered.
    std::setvbuf(full, nullptr, _IONBF, 0);
    const Bytes input = sirf_frames({raw_copy_payload(1), raw_copy_payload(2), raw_copy_payload(3)});
    char path[] = "/tmp/skytrawl-reader-XXXXXX";
    const int input_fd = mkstemp(path);
    ASSERT_GE(input_fd, 0);
    std::remove(path);
    ASSERT_EQ(write(input_fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
    // The write left the offset at the end, where the reader would find no input.
    lseek(input_fd, 0, SEEK_SET);
    const ReaderRun run = run_reader(input_fd, full);
    std::fclose(full);
    // A failed write is not a read error, so the result stays 0 and the cause is found in
    // output_errno.
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.output_errno, ENOSPC);
    // The sink records a packet before writing its byte, so the first is kept; the other two are
    // not delivered.
    EXPECT_EQ(run.packets.size(), 1u);
}

}  // namespace
