// The consumers of a run: one decode per packet handed to the chosen kind and to side
// outputs, each with its own stream; packets no consumer uses skipped on their key.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "codec/decode.h"
#include "codec/status.h"
#include "driver/consumers.h"
#include "driver/context_lifetime.h"
#include "driver/files.h"
#include "driver/frame_delivery.h"
#include "driver/reader.h"
#include "support/binary.h"
#include "support/capture.h"
#include "support/external_tools.h"
#include "support/frame_builder.h"
#include "support/program_run.h"

using namespace skytrawl;

namespace {

int input_of(const Bytes& bytes) {
    const int fd = memfd_create("skytrawl-consumers", 0);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    lseek(fd, 0, SEEK_SET);
    return fd;
}

std::string contents(FILE* file) {
    std::fflush(file);
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

struct RunResult {
    std::string main;      // what the chosen kind wrote
    int32_t output_errno;  // of the main output
    int32_t side_error;    // what close_side_outputs returned
};

// A whole run in this process, as the program makes it: `kind` on a temporary file,
// the side output (if any) on `side_path`, decoded with `options`.
RunResult run_consumers(const Bytes& input, const OutputKind* kind, uint32_t options,
                        const OutputKind* side = nullptr, const std::string& side_path = "") {
    setenv("SKYTRAWL_NOW", "1362492420", 1);
    CapturedStderr diagnostics;
    RunContext* context = run_context_create();
    context->options.kind = kind;
    context->options.setup.decode_options = options;
    context->input.fd = input_of(input);
    context->outputs.main = std::tmpfile();
    if (side != nullptr) {
        EXPECT_TRUE(add_side_output(context, side, side_path.c_str()));
        context->outputs.consumers[1].output =
            open_output_file(context, side_path.c_str(), OutputRole::SideOutput);
    }
    RunResult result{};
    EXPECT_TRUE(start_consumers(context));
    read_packets(context);
    finish_consumers(context);
    finish_consumers(context);  // as after a stop and then the end of input: no second finish
    release_consumers(context);
    result.side_error = close_side_outputs(context);
    result.output_errno = context->outputs.main_errno;
    result.main = contents(context->outputs.main);
    run_context_release(context);
    unsetenv("SKYTRAWL_NOW");
    (void)diagnostics.text();
    return result;
}

// The reference: every decoded packet handed to the kind, whatever its keys.
struct EveryPacket {
    const OutputKind* kind;
    void* state;
    uint32_t options;
};

bool hand_every_packet(RunContext* context, const Packet& packet) {
    auto* every = static_cast<EveryPacket*>(context->reader.sink_state);
    DecodedMessage message;
    const uint32_t status =
        decode_packet(packet.payload, packet.length, every->options, every->kind->whole_record, &message);
    if (every->kind->count_frame) every->kind->count_frame(every->state, packet, status);
    if (status == kStatusOk) every->kind->handle(every->state, message, context->outputs.main);
    return true;
}

std::string run_unfiltered(const Bytes& input, const OutputKind* kind, uint32_t options) {
    // A kind reading the nmea kind's count is given the sentences of a whole nmea run.
    CountedKinds counted{};
    if (kind->take_counts != nullptr) {
        const std::string nmea = run_unfiltered(input, find_output_kind("nmea"), options);
        counted = {true, static_cast<uint64_t>(std::count(nmea.begin(), nmea.end(), '\n'))};
    }
    setenv("SKYTRAWL_NOW", "1362492420", 1);
    CapturedStderr diagnostics;
    RunContext* context = run_context_create();
    context->input.fd = input_of(input);
    context->outputs.main = std::tmpfile();
    KindSetup setup{};
    setup.decode_options = options;
    setup.now = 1362492420;
    EveryPacket every{kind, kind->create ? kind->create(setup) : nullptr, options};
    context->reader.packet_sink = hand_every_packet;
    context->reader.sink_state = &every;
    read_packets(context);
    if (kind->take_counts) kind->take_counts(every.state, {context->reader.frame_counts, counted});
    if (kind->finish) kind->finish(every.state, context->outputs.main);
    if (kind->release) kind->release(every.state);
    const std::string text = contents(context->outputs.main);
    run_context_release(context);
    unsetenv("SKYTRAWL_NOW");
    (void)diagnostics.text();
    return text;
}

Bytes simulated_bytes(const std::string& options) {
    TempDir dir;
    const std::string text = read_file(simulated_log(dir, "--duration 200 " + options));
    return Bytes(text.begin(), text.end());
}

constexpr const char* kKindNames[] = {"dump", "nmea",   "rinex",  "rinex-nav",
                                      "rtcm", "report", "rinex3", "rinex3-nav"};

// A kind forgetting a key it acts on would lose output here.
TEST(Consumers, SkippingUnusedKeysChangesNoOutput) {
    const std::string sample = read_file(source_path("samples/sample.sirf"));
    struct Log {
        const char* what;
        Bytes bytes;
        uint32_t options;
    } logs[] = {
        {"simulated", simulated_bytes(""), 0},
        {"simulated -2", simulated_bytes("--gsw230"), kAlternateDoubleOrder},
        {"sample", Bytes(sample.begin(), sample.end()), 0},
    };
    for (const Log& log : logs) {
        ASSERT_GT(log.bytes.size(), 10000u) << log.what;
        for (const char* name : kKindNames) {
            const OutputKind* kind = find_output_kind(name);
            const std::string filtered = run_consumers(log.bytes, kind, log.options).main;
            EXPECT_FALSE(filtered.empty()) << name << " on " << log.what;
            EXPECT_TRUE(filtered == run_unfiltered(log.bytes, kind, log.options))
                << name << " on " << log.what;
        }
    }
}

// A side output of the tests' own: the MID 7 keys it is handed, and a last line from
// its finish.
struct Tally {
    int created, messages, finishes, releases;
    uint32_t options;
};
Tally tally;

void* tally_create(const KindSetup& setup) {
    tally = Tally{1, 0, 0, 0, setup.decode_options};
    return &tally;
}
void tally_handle(void* state, const DecodedMessage& message, FILE* output) {
    ++static_cast<Tally*>(state)->messages;
    std::fprintf(output, "%06X %d\n", message.key, message.record_length);
}
void tally_finish(void* state, FILE* output) {
    auto* t = static_cast<Tally*>(state);
    ++t->finishes;
    std::fprintf(output, "end after %d\n", t->messages);
}
void tally_release(void* state) {
    ++static_cast<Tally*>(state)->releases;
}
constexpr MessageKey kClockKey[] = {message_key(7)};
constexpr OutputKind kTallyKind{.name = "tally",
                                .keys = {false, kClockKey},
                                .create = tally_create,
                                .handle = tally_handle,
                                .finish = tally_finish,
                                .release = tally_release};

Bytes clock_message(uint32_t week) {
    return PayloadBuilder(7).u16(week).u32(34560000).u8(8).u32(96000).u32(150000).u32(345600000).bytes();
}

TEST(Consumers, ASideOutputHasItsOwnKindAndStream) {
    const Bytes input = sirf_frames({clock_message(1999), PayloadBuilder(190).u8(1).bytes(),
                                     clock_message(2000), PayloadBuilder(255).text("hello").bytes()});
    TempDir dir;
    const std::string side = dir / "side.txt";
    const RunResult run =
        run_consumers(input, find_output_kind("dump"), kAlternateDoubleOrder, &kTallyKind, side);
    // The main output is the dump's alone, as without the side output.
    EXPECT_EQ(run.main, run_consumers(input, find_output_kind("dump"), kAlternateDoubleOrder).main);
    EXPECT_NE(run.main.find("190,01"), std::string::npos);
    EXPECT_EQ(read_file(side), "EE0007 24\nEE0007 24\nend after 2\n");
    EXPECT_EQ(tally.options, kAlternateDoubleOrder);
    EXPECT_EQ(tally.finishes, 1);
    EXPECT_EQ(tally.releases, 1);
    EXPECT_EQ(run.side_error, 0);
}

TEST(Consumers, AFailedWriteStopsTheRunWhicheverOutputFailed) {
    const Bytes input = sirf_frames({clock_message(1999), clock_message(2000), clock_message(2001)});
    // The side output fails: the run stops after its first message, and its error is
    // its own; the main output stays sound.
    const RunResult side = run_consumers(input, find_output_kind("dump"), 0, &kTallyKind, "/dev/full");
    EXPECT_EQ(side.side_error, ENOSPC);
    EXPECT_EQ(side.output_errno, 0);
    EXPECT_EQ(tally.releases, 1);

    // The main output fails.
    RunContext* context = run_context_create();
    context->options.kind = find_output_kind("dump");
    context->input.fd = input_of(input);
    context->outputs.main = std::fopen("/dev/full", "wb");
    std::setvbuf(context->outputs.main, nullptr, _IONBF, 0);
    ASSERT_TRUE(start_consumers(context));
    EXPECT_EQ(read_packets(context), 0);
    EXPECT_EQ(context->outputs.main_errno, ENOSPC);
    release_consumers(context);
    EXPECT_EQ(close_output(context), ENOSPC);
    run_context_release(context);
}

TEST(Consumers, ASideOutputThatIsNotOpenEndsTheStart) {
    RunContext* context = run_context_create();
    context->outputs.main = std::tmpfile();
    ASSERT_TRUE(add_side_output(context, &kTallyKind, "/nonexistent/side.txt"));
    CapturedStderr errors;
    EXPECT_EQ(open_output_file(context, "/nonexistent/side.txt", OutputRole::SideOutput), nullptr);
    EXPECT_EQ(errors.text(), "skytrawl: /nonexistent/side.txt: No such file or directory\n");
    EXPECT_FALSE(start_consumers(context));
    release_consumers(context);
    run_context_release(context);
    for (uint32_t i = 1; i < kMaxConsumers; ++i) {
        context = run_context_create();
        for (uint32_t j = 1; j < i; ++j) add_side_output(context, &kTallyKind, "x");
        EXPECT_TRUE(add_side_output(context, &kTallyKind, "x"));
        run_context_release(context);
    }
    context = run_context_create();
    for (uint32_t j = 1; j < kMaxConsumers; ++j) add_side_output(context, &kTallyKind, "x");
    EXPECT_FALSE(add_side_output(context, &kTallyKind, "x"));  // every consumer taken
    run_context_release(context);
}

}  // namespace
