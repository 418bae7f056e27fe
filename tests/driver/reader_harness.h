// Runs the real reader over input delivered in chosen pieces, recording every packet.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/frame_builder.h"

struct RecordedPacket {
    Bytes payload;
    uint32_t checksum;
    uint32_t skipped;
    bool operator==(const RecordedPacket&) const = default;
};

// What a correct reader delivers for `payload` framed by sirf_frame.
RecordedPacket packet_of(const Bytes& payload, uint32_t skipped = 0);

struct ReaderRun {
    std::vector<RecordedPacket> packets;
    int32_t result;        // what read_packets returned
    int32_t output_errno;  // the context's output_errno afterwards
};

// Runs read_packets on `input_fd` (closed afterwards) with a handler that records each
// packet and writes one byte to `output`.
ReaderRun run_reader(int input_fd, FILE* output);

// Feeds `pieces` through a pipe so that each read of the reader ends no later than
// the end of a piece (a piece may still be read in several parts), runs read_packets
// to the end and returns the packets in the order delivered.
std::vector<RecordedPacket> read_in_pieces(const std::vector<Bytes>& pieces);

// The whole input in one piece.
std::vector<RecordedPacket> read_whole(const Bytes& input);

// Splits `input` into pieces of `size` bytes (the last may be shorter).
std::vector<Bytes> pieces_of(const Bytes& input, size_t size);

Bytes concat(const std::vector<Bytes>& parts);

// Printable form for test failure messages.
std::string describe(const std::vector<RecordedPacket>& packets);
