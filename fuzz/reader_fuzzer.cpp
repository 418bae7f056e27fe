// The reader and the decoder in the fuzzer's own process: arbitrary bytes through the
// input forms (binary, gzip, hex text), the frame search and decode_packet in both
// byte orders. Each frame handed on must be one the input holds (its checksum right,
// at most the largest payload), every byte of plain binary input must be in a frame,
// passed over by the search or rejected with its candidate, a decoded record must fit
// its room and decode the same way twice, and the same input through a pipe in pieces
// must give the same frames.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "codec/decode.h"
#include "codec/decode_packet.h"
#include "codec/payload_checksum.h"
#include "driver/context_lifetime.h"
#include "driver/reader.h"
#include "driver/run_context.h"

using namespace skytrawl;

namespace {

// What the reader handed on, for the comparison of two reads of one input.
struct Frames {
    std::vector<uint8_t> payloads;  // every payload, in order
    std::vector<uint32_t> lengths;
    uint64_t skipped = 0;  // the packets' `skipped`, summed
};

[[noreturn]] void finding(const char* fault) {
    std::fprintf(stderr, "%s\n", fault);
    std::abort();
}

void check_decode(const Packet& packet) {
    static DecodedMessage first, again;
    for (uint32_t options : {0u, kAlternateDoubleOrder}) {
        const uint32_t status = decode_packet(packet.payload, packet.length, options, true, &first);
        const uint32_t repeated = decode_packet(packet.payload, packet.length, options, true, &again);
        if (status != repeated) finding("the same payload decoded twice with two statuses");
        if (status != kStatusOk) continue;
        MessageKey key;
        if (!payload_key(packet.payload, packet.length, &key) || key != first.key)
            finding("a record decoded under another key than its payload's");
        if (first.record_length < 0 || first.record_length > static_cast<int32_t>(sizeof first.record))
            finding("a record longer than its room");
        if (again.record_length != first.record_length ||
            std::memcmp(&first.record, &again.record, sizeof first.record) != 0)
            finding("the same payload decoded twice into two records");
    }
}

bool record_frame(RunContext* context, const Packet& packet) {
    Frames& frames = *static_cast<Frames*>(context->reader.sink_state);
    if (packet.length > kMaxPayloadLength) finding("a payload above the largest");
    if (payload_checksum(packet.payload, packet.length) != packet.checksum)
        finding("a frame handed on with a wrong checksum");
    frames.payloads.insert(frames.payloads.end(), packet.payload, packet.payload + packet.length);
    frames.lengths.push_back(packet.length);
    frames.skipped += packet.skipped;
    check_decode(packet);
    return true;
}

// Reads `fd` to its end through the reader; the context for the counts.
RunContext* read_all(int fd, Frames* frames) {
    RunContext* context = run_context_create();
    if (context == nullptr) std::abort();
    context->input.fd = fd;
    context->reader.packet_sink = record_frame;
    context->reader.sink_state = frames;
    if (read_packets(context) != 0) finding("a read failed");
    return context;
}

void write_in_pieces(int fd, const uint8_t* data, size_t size) {
    constexpr size_t kPieces[] = {1, 3, 1, 250, 2, 17, 1024, 7};
    for (size_t done = 0, i = 0; done < size; ++i) {
        const size_t piece = std::min(kPieces[i % std::size(kPieces)], size - done);
        const ssize_t n = write(fd, data + done, piece);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int file = memfd_create("skytrawl-fuzz-reader", MFD_CLOEXEC);
    if (file < 0 || write(file, data, size) != static_cast<ssize_t>(size) || lseek(file, 0, SEEK_SET) != 0)
        std::abort();
    Frames whole;
    RunContext* context = read_all(file, &whole);
    const bool plain_binary = context->input.form == InputForm::Binary && context->input.gzip == nullptr;
    if (plain_binary) {
        // Every byte is in a frame or counted outside them: passed over by the search, or
        // the 0xA0 of a rejected candidate.
        const FrameSearchCounts& counts = context->reader.frame_counts;
        uint64_t framed = 0;
        for (uint32_t length : whole.lengths) framed += length + 8;
        if (context->reader.bytes_read != size) finding("plain input not read to its end");
        if (framed + bytes_outside_frames(counts) != size) {
            std::fprintf(stderr, "%llu bytes in frames, %llu outside them (%llu passed over), %zu read\n",
                         static_cast<unsigned long long>(framed),
                         static_cast<unsigned long long>(bytes_outside_frames(counts)),
                         static_cast<unsigned long long>(counts.bytes_skipped), size);
            finding("bytes neither in a frame nor counted as passed over");
        }
        if (whole.skipped > context->reader.frame_counts.bytes_skipped)
            finding("more bytes passed over before frames than in the whole input");
    }
    run_context_release(context);  // closes the file

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) std::abort();
    std::thread writer(write_in_pieces, ends[1], data, size);
    Frames piecewise;
    context = read_all(ends[0], &piecewise);
    writer.join();
    run_context_release(context);
    if (piecewise.lengths != whole.lengths || piecewise.payloads != whole.payloads ||
        piecewise.skipped != whole.skipped)
        finding("the frames depend on the reads");
    return 0;
}
