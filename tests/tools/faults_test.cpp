// A damaged log still delivers, through the project's own reader, every intact frame of
// the clean log and nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "driver/context_lifetime.h"
#include "driver/reader.h"
#include "driver/run_context.h"
#include "simulated_log.h"

using namespace skytrawl;

namespace {

struct Delivered {
    std::vector<Bytes> payloads;
    std::vector<uint32_t> checksums;
    uint64_t skipped = 0;
};

bool collect(RunContext* context, const Packet& packet) {
    auto* d = static_cast<Delivered*>(context->reader.sink_state);
    d->payloads.emplace_back(packet.payload, packet.payload + packet.length);
    d->checksums.push_back(packet.checksum);
    d->skipped += packet.skipped;
    return true;
}

Delivered read_with_project_reader(const Bytes& log) {
    char path[] = "/tmp/simulate_faults_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, log.data(), log.size()), static_cast<ssize_t>(log.size()));
    lseek(fd, 0, SEEK_SET);
    unlink(path);
    Delivered d;
    RunContext* context = run_context_create();
    context->input.fd = fd;
    context->outputs.main = stdout;
    context->reader.packet_sink = collect;
    context->reader.sink_state = &d;
    EXPECT_EQ(read_packets(context), 0);
    run_context_release(context);  // closes fd
    return d;
}

// Damage between frames costs no frame; a frame whose checksum was spoiled is itself
// the damage and is the only one lost.
TEST(Faults, DamageBetweenFramesLosesOnlyTheFramesWithWrongChecksums) {
    sim::Scenario scenario = short_scenario();
    scenario.duration = 40;
    const Bytes clean = simulate_log(scenario);
    scenario.fault_every = 7;
    const Bytes damaged = simulate_log(scenario);
    ASSERT_GT(damaged.size(), clean.size());

    // Four kinds of damage take turns: garbage, false start, wrong checksum, bad length.
    // Fault k comes before clean frame 7(k + 1) - 1, and spoils it when k % 4 is 2.
    const std::vector<Frame> frames = split_frames(clean);
    std::vector<Frame> expected;
    for (size_t i = 0; i < frames.size(); ++i) {
        const size_t fault = (i + 1) / 7 - 1;
        if ((i + 1) % 7 == 0 && fault % 4 == 2) continue;
        expected.push_back(frames[i]);
    }
    ASSERT_GT(frames.size() - expected.size(), 2u);

    const Delivered d = read_with_project_reader(damaged);
    ASSERT_EQ(d.payloads.size(), expected.size()) << "the truncated last frame is never delivered";
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(d.payloads[i], expected[i].payload) << "frame " << i;
        ASSERT_EQ(d.checksums[i], expected[i].checksum) << "frame " << i;
    }
    EXPECT_GT(d.skipped, frames.size() / 7 * 2);
}

}  // namespace
