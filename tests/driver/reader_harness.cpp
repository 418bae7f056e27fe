#include "reader_harness.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "driver/context_lifetime.h"
#include "driver/reader.h"
#include "driver/run_context.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// A sink like the consumers': a byte written per packet, and a failed write stops the run.
bool record_packet(RunContext* context, const Packet& packet) {
    auto* packets = static_cast<std::vector<RecordedPacket>*>(context->reader.sink_state);
    packets->push_back(
        {Bytes(packet.payload, packet.payload + packet.length), packet.checksum, packet.skipped});
    errno = 0;
    std::fputc('.', context->outputs.main);
    if (!std::ferror(context->outputs.main)) return true;
    context->outputs.main_errno = errno != 0 ? errno : EIO;
    return false;
}

// Writes each piece only once the reader has drained the pipe, so no read spans two pieces.
void write_pieces(int write_fd, int read_fd, const std::vector<Bytes>& pieces) {
    // One deadline serves all pieces: past it they are written without waiting for the pipe to
    // drain.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const Bytes& piece : pieces) {
        int pending = 1;
        while (ioctl(read_fd, FIONREAD, &pending) == 0 && pending > 0 &&
               std::chrono::steady_clock::now() < give_up) {
            std::this_thread::yield();
        }
        size_t done = 0;
        while (done < piece.size()) {
            ssize_t n = write(write_fd, piece.data() + done, piece.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    close(write_fd);
}

}  // namespace

RecordedPacket packet_of(const Bytes& payload, uint32_t skipped) {
    return {payload, sirf_checksum(payload), skipped};
}

ReaderRun run_reader(int input_fd, FILE* output) {
    ReaderRun run{};
    RunContext* context = run_context_create();
    context->input.fd = input_fd;
    context->outputs.main = output;
    context->reader.packet_sink = record_packet;
    context->reader.sink_state = &run.packets;
    run.result = read_packets(context);
    run.output_errno = context->outputs.main_errno;
    context->outputs.main = nullptr;  // owned by the caller
    run_context_release(context);     // closes input_fd
    return run;
}

std::vector<RecordedPacket> read_in_pieces(const std::vector<Bytes>& pieces) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    CapturedOutput output;
    std::thread writer(write_pieces, fds[1], fds[0], pieces);
    ReaderRun run = run_reader(fds[0], output.stream());
    writer.join();
    return run.packets;
}

std::vector<RecordedPacket> read_whole(const Bytes& input) {
    return read_in_pieces({input});
}

std::vector<Bytes> pieces_of(const Bytes& input, size_t size) {
    std::vector<Bytes> pieces;
    // Ten bytes in pieces of 4 give 4, 4 and 2; empty input gives no piece. size must not be 0, or
    // the loop would not advance.
    for (size_t at = 0; at < input.size(); at += size) {
        pieces.emplace_back(input.begin() + at, input.begin() + std::min(input.size(), at + size));
    }
    return pieces;
}

Bytes concat(const std::vector<Bytes>& parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string describe(const std::vector<RecordedPacket>& packets) {
    std::string text;
    char line[96];
    for (const RecordedPacket& p : packets) {
        std::snprintf(line, sizeof line, "[len %zu mid %02X checksum %04X skipped %u] ", p.payload.size(),
                      p.payload.empty() ? 0u : p.payload[0], p.checksum, p.skipped);
        text += line;
    }
    return text;
}
