#include "support/pipeline_run.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "codec/decode.h"
#include "driver/consumers.h"
#include "driver/context_lifetime.h"
#include "driver/frame_delivery.h"
#include "driver/output_kinds.h"
#include "driver/reader.h"
#include "rtcm/rtcm_list.h"
#include "support/capture.h"
#include "support/live_run.h"

using namespace skytrawl;

namespace {

int whole_input(const Bytes& input) {
    int fd = memfd_create("skytrawl-hostile", 0);
    if (fd < 0) throw std::runtime_error("memfd_create failed");
    for (size_t done = 0; done < input.size();) {
        ssize_t n = write(fd, input.data() + done, input.size() - done);
        if (n <= 0) throw std::runtime_error("write failed");
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

// A datagram of one byte per input byte: a read never returns more than one.
void send_bytes(int fd, const Bytes& input) {
    for (uint8_t b : input)
        if (send(fd, &b, 1, MSG_NOSIGNAL) != 1) break;
    close(fd);
}

}  // namespace

PipelineRun run_pipeline(const Bytes& input, const char* kind, bool gsw230, Feed feed, bool as_base) {
    setenv("SKYTRAWL_NOW", "1362492420", 1);  // 5 March 2013 14:07:00
    CapturedStderr diagnostics;
    FILE* output = std::tmpfile();
    if (!output) throw std::runtime_error("tmpfile failed");

    int fd;
    std::thread sender;
    if (feed == Feed::whole) {
        fd = whole_input(input);
    } else {
        int pair[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) throw std::runtime_error("socketpair failed");
        fd = pair[0];
        sender = std::thread(send_bytes, pair[1], std::cref(input));
    }

    RunContext* context = run_context_create();
    context->options.kind = find_output_kind(kind);
    context->options.setup.decode_options = gsw230 ? kAlternateDoubleOrder : 0;
    context->input.fd = fd;
    context->outputs.main = output;
    if (as_base) {
        parse_rtcm_list("1002,1005(1),1008(1),1033(1),1074,1077,1019(2)", &context->options.setup.rtcm);
        context->options.setup.rtcm.station_id = 4095;
        context->options.setup.align = true;
        context->options.setup.station.has_antenna_delta = true;
        context->options.setup.station.antenna_delta[0] = 1.5;
    }
    PipelineRun run{"", 0};
    if (!start_consumers(context)) throw std::runtime_error("cannot start the kind");
    run.read_errno = read_packets(context);
    finish_consumers(context);
    release_consumers(context);
    context->outputs.main = nullptr;
    run_context_release(context);  // closes the input
    if (sender.joinable()) sender.join();
    unsetenv("SKYTRAWL_NOW");

    std::fseek(output, 0, SEEK_END);
    long size = std::ftell(output);
    std::rewind(output);
    run.out.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (!run.out.empty() && std::fread(run.out.data(), 1, run.out.size(), output) != run.out.size())
        throw std::runtime_error("cannot read the output back");
    std::fclose(output);
    (void)diagnostics.text();
    return run;
}

namespace {

// The reference run's state, for the handler that watches the real one.
struct FrameWatch {
    PacketSink sink;
    RunContext* context;
    int drain;  // read end of the output pipe
    std::string output;
    std::vector<size_t> frame_ends;  // input offset after each frame
    std::vector<size_t> output_after;
};
FrameWatch* watch = nullptr;

void drain_output(FrameWatch& w) {
    char chunk[8192];
    ssize_t n;
    while ((n = read(w.drain, chunk, sizeof chunk)) > 0) w.output.append(chunk, static_cast<size_t>(n));
}

bool watching_sink(RunContext* context, const Packet& packet) {
    const bool result = watch->sink(context, packet);
    std::fflush(context->outputs.main);
    drain_output(*watch);
    const RunContext* c = watch->context;
    const off_t read_so_far = lseek(c->input.fd, 0, SEEK_CUR);
    watch->frame_ends.push_back(static_cast<size_t>(read_so_far) - (c->reader.read_end - c->reader.read_pos));
    watch->output_after.push_back(watch->output.size());
    return result;
}

}  // namespace

FramedFeed frame_by_frame(const Bytes& input, const char* kind) {
    setenv("SKYTRAWL_NOW", kLiveTestNow, 1);
    CapturedStderr diagnostics;
    const int input_fd = memfd_create("skytrawl-live-reference", MFD_CLOEXEC);
    if (input_fd < 0 || ::write(input_fd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        throw std::runtime_error("cannot hold the reference input");
    lseek(input_fd, 0, SEEK_SET);
    int out[2];
    if (pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe failed");

    RunContext* context = run_context_create();
    context->options.kind = find_output_kind(kind);
    context->input.fd = input_fd;
    context->outputs.main = fdopen(out[1], "wb");
    if (!start_consumers(context)) throw std::runtime_error("cannot start the kind");
    FrameWatch w{context->reader.packet_sink, context, out[0], {}, {}, {}};
    watch = &w;
    context->reader.packet_sink = watching_sink;
    read_packets(context);
    release_consumers(context);
    std::fclose(context->outputs.main);  // and the pipe's write end
    context->outputs.main = nullptr;
    drain_output(w);
    watch = nullptr;
    run_context_release(context);  // closes the input
    close(out[0]);
    (void)diagnostics.text();

    FramedFeed feed;
    size_t start = 0;
    for (size_t i = 0; i < w.frame_ends.size(); ++i) {
        feed.pieces.emplace_back(input.begin() + static_cast<long>(start),
                                 input.begin() + static_cast<long>(w.frame_ends[i]));
        feed.output_after.push_back(w.output_after[i]);
        start = w.frame_ends[i];
    }
    feed.pieces.emplace_back(input.begin() + static_cast<long>(start), input.end());
    feed.output_after.push_back(w.output.size());
    feed.output = w.output;
    return feed;
}
