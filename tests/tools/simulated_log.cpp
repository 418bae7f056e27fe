/*
 * Produces a simulated receiver log in memory and takes it apart for the tests. simulate_log gives
 * the bytes, split_frames cuts them into payloads with their checksums, and decode turns one
 * payload into a keyed record. The checksum is only extracted here, and comparing it is left to
 * the caller. Problems are reported as test failures, and the functions still return what they
 * have.
 */
#include "simulated_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "simulate/constants.h"
#include "simulate/constellation.h"
#include "simulate/log_writer.h"
#include "simulate/receiver.h"

using namespace skytrawl;

sim::Scenario short_scenario() {
    sim::Scenario s;
    s.station = sim::ecef_from_geodetic({50.0 * sim::kPi / 180.0, 10.0 * sim::kPi / 180.0, 300.0});
    s.start = {2300, 345505.0};
    s.duration = 150;
    return s;
}

Bytes simulate_log(const sim::Scenario& scenario) {
    char* data = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&data, &size);
    EXPECT_NE(out, nullptr);
    const sim::Constellation c =
        sim::builtin_constellation(scenario.start, sim::add_seconds(scenario.start, scenario.duration));
    sim::LogWriter log;
    log.out = out;
    log.fault_every = scenario.fault_every;
    sim::ReceiverStats stats;
    EXPECT_TRUE(sim::simulate_receiver(scenario, c, &log, &stats));
    // The stream brings data and size up to date on a flush or close, so it must be closed before
    // the bytes are copied. The buffer is then ours to free.
    std::fclose(out);
    Bytes bytes(data, data + size);
    std::free(data);
    return bytes;
}

std::vector<Frame> split_frames(const Bytes& log) {
    std::vector<Frame> frames;
    size_t at = 0;
    while (at < log.size()) {
        EXPECT_LE(at + 8, log.size());
        EXPECT_EQ(log[at], 0xA0);
        EXPECT_EQ(log[at + 1], 0xA2);
        // The length is stored high byte first: 0x01, 0x2C means 300. Such a frame takes 308
        // bytes, the extra eight being start marker, length, checksum and end marker.
        const size_t n = static_cast<size_t>(log[at + 2]) << 8 | log[at + 3];
        if (at + 8 + n > log.size() || log[at] != 0xA0) {
            ADD_FAILURE() << "broken frame at byte " << at;
            break;
        }
        Frame f;
        f.payload.assign(log.begin() + static_cast<long>(at + 4),
                         log.begin() + static_cast<long>(at + 4 + n));
        f.checksum = static_cast<uint16_t>(log[at + 4 + n] << 8 | log[at + 5 + n]);
        EXPECT_EQ(log[at + 6 + n], 0xB0);
        EXPECT_EQ(log[at + 7 + n], 0xB3);
        frames.push_back(std::move(f));
        at += n + 8;
    }
    return frames;
}

Decoded decode(const Bytes& payload, uint32_t options) {
    Decoded d{};
    int32_t length = 0;
    const uint32_t status = decode_message(payload.data(), static_cast<uint32_t>(payload.size()), &d.key,
                                           &d.record, &length, &options);
    EXPECT_EQ(status, 0u) << "MID " << static_cast<int>(payload.empty() ? 0 : payload[0]);
    return d;
}
