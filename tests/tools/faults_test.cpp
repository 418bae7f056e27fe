// A log damaged between frames still delivers, through the project's own reader, every
// frame of the clean log and nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "driver/reader.h"
#include "driver/run_context.h"
#include "simulated_log.h"

namespace {

struct Delivered {
    std::vector<Bytes> payloads;
    std::vector<uint32_t> checksums;
    uint64_t skipped = 0;
};

int32_t collect(const Packet* packet, FILE*, void* context) {
    auto* d = static_cast<Delivered*>(context);
    d->payloads.emplace_back(packet->payload, packet->payload + packet->length);
    d->checksums.push_back(packet->checksum);
    d->skipped += packet->skipped;
    return 0;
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
    context->input_fd = fd;
    context->output = stdout;
    context->handler = collect;
    context->handler_context = &d;
    EXPECT_EQ(read_packets(context), 0);
    run_context_release(context);  // closes fd
    return d;
}

TEST(Faults, DamageBetweenFramesLosesNoFrame) {
    sim::Scenario scenario = short_scenario();
    scenario.duration = 40;
    const Bytes clean = simulate_log(scenario);
    scenario.fault_every = 7;
    const Bytes damaged = simulate_log(scenario);
    ASSERT_GT(damaged.size(), clean.size());

    const std::vector<Frame> frames = split_frames(clean);
    const Delivered d = read_with_project_reader(damaged);
    ASSERT_EQ(d.payloads.size(), frames.size()) << "the truncated last frame is never delivered";
    int spoiled = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        ASSERT_EQ(d.payloads[i], frames[i].payload) << "frame " << i;
        if (d.checksums[i] != frames[i].checksum) ++spoiled;
    }
    // Four kinds of damage take turns: garbage, false start, wrong checksum, bad length.
    const size_t faults = frames.size() / 7;
    EXPECT_EQ(spoiled, static_cast<int>((faults + 1) / 4));  // every fourth fault, from the third on
    EXPECT_GT(d.skipped, faults * 2);
}

}  // namespace
