// The logging host's own messages recorded in the simulated stream (--host-traffic):
// a rate command before the first epoch and an ephemeris push once a minute, decoded
// with the project's own decoder, while the receiver's messages stay as they were.
#include <gtest/gtest.h>

#include <vector>

#include "codec/records_ext_lines.h"
#include "codec/records_host.h"
#include "codec/records_navigation.h"
#include "simulate/constellation.h"
#include "simulated_log.h"

using namespace skytrawl;

namespace {

// MID 28 is the receiver's measurement message, used below to find where an epoch starts; the
// other two keys are the host's.
constexpr MessageKey kMid28 = message_key(28), kMid166 = message_key(166), kMid232Sid1 = message_key(232, 1);

bool is_host_message(MessageKey key) {
    return key == kMid166 || key == kMid232Sid1;
}

// A block's 26 fields in wire order.
std::vector<int64_t> fields_of(const Mid232Sid1Block& b) {
    // Widening each field to int64_t lets signed and unsigned fields be compared as one vector.
    return {b.value1,  b.value2,  b.value3,  b.value4,  b.value5,  b.value6,  b.value7,  b.value8,  b.value9,
            b.value10, b.value11, b.value12, b.value13, b.value14, b.value15, b.value16, b.value17, b.value18,
            b.value19, b.value20, b.value21, b.value22, b.value23, b.value24, b.value25, b.value26};
}

// What a pushed block holds: the broadcast integers of one issue of data.
std::vector<int64_t> pushed_fields(const sim::BroadcastEphemeris& e) {
    // Entries pair with fields_of by position alone: prn with value1, toe_raw with value12,
    // toc_raw with value21 and health with value26. The second entry is a constant 1, not taken
    // from the ephemeris.
    return {e.prn,     1,         e.ura_index, e.iode,       e.crs_raw,       e.delta_n_raw, e.m0_raw,
            e.cuc_raw, e.e_raw,   e.cus_raw,   e.sqrt_a_raw, e.toe_raw,       e.cic_raw,     e.omega0_raw,
            e.cis_raw, e.i0_raw,  e.crc_raw,   e.omega_raw,  e.omega_dot_raw, e.idot_raw,    e.toc_raw,
            e.tgd_raw, e.af2_raw, e.af1_raw,   e.af0_raw,    e.health};
}

// Simulates the same scenario without and with host traffic, takes the host's messages out of the
// second log and expects the first log back, payload by payload and in the same order.
TEST(HostTraffic, AddsOnlyTheHostMessagesToTheReceiverLog) {
    sim::Scenario scenario = short_scenario();
    const std::vector<Frame> plain = split_frames(simulate_log(scenario));
    scenario.host_traffic = true;
    const std::vector<Frame> with_host = split_frames(simulate_log(scenario));

    std::vector<Bytes> receiver_part;
    std::vector<size_t> host_at;
    for (size_t i = 0; i < with_host.size(); ++i) {
        // Checked for host and receiver frames alike, before they are separated.
        EXPECT_EQ(with_host[i].checksum, sirf_checksum(with_host[i].payload));
        if (is_host_message(decode(with_host[i].payload).key))
            host_at.push_back(i);
        else
            receiver_part.push_back(with_host[i].payload);
    }
    // Must stop the test on a mismatch, because the loop below uses plain's indexes on
    // receiver_part.
    ASSERT_EQ(receiver_part.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) EXPECT_EQ(receiver_part[i], plain[i].payload) << "frame " << i;
    // The rate command first, then a push after the epochs at 0, 60 and 120 s, each just
    // before the next epoch's first measurement.
    ASSERT_EQ(host_at.size(), 4u);
    EXPECT_EQ(host_at[0], 0u);
    for (size_t k = 1; k < host_at.size(); ++k) {
        // A push as the very last frame fails here, before the next line would read past the end.
        ASSERT_LT(host_at[k] + 1, with_host.size());
        EXPECT_EQ(decode(with_host[host_at[k] + 1].payload).key, kMid28);
    }
}

// Collects the host's records in one pass over the log, together with the satellites being tracked
// at each push, and then works out from the constellation what each push should hold.
TEST(HostTraffic, DecodesToTheRateCommandAndTheEphemerisPushes) {
    sim::Scenario scenario = short_scenario();
    scenario.host_traffic = true;
    // Spans the scenario's own start and duration, so that broadcast_at can be asked for any
    // push's epoch.
    const sim::Constellation constellation =
        sim::builtin_constellation(scenario.start, sim::add_seconds(scenario.start, scenario.duration));

    std::vector<SetMessageRateRecord> rate_commands;
    std::vector<Mid232Sid1Record> pushes;
    std::vector<std::vector<int>> tracked_at_push;  // PRNs of the epoch's measurements, channel order
    std::vector<int> epoch_prns;
    bool measurements_done = false;
    for (const Frame& f : split_frames(simulate_log(scenario))) {
        const Decoded d = decode(f.payload);
        // The list is cleared only when the next run of MID 28 begins, not when the current one
        // ends, because the push comes after other messages and still needs it. In the order 28,
        // 28, 2, 232, 28 the push sees two PRNs and the last 28 starts a new list.
        if (d.key == kMid28) {
            if (measurements_done) epoch_prns.clear();
            measurements_done = false;
            epoch_prns.push_back(record_as<NavLibMeasurementRecord>(d.record).sv_id);
        } else {
            measurements_done = true;
        }
        if (d.key == kMid166) rate_commands.push_back(record_as<SetMessageRateRecord>(d.record));
        if (d.key == kMid232Sid1) {
            pushes.push_back(record_as<Mid232Sid1Record>(d.record));
            tracked_at_push.push_back(epoch_prns);
        }
    }

    ASSERT_EQ(rate_commands.size(), 1u);
    EXPECT_EQ(rate_commands[0].rate_mode, 0);
    EXPECT_EQ(rate_commands[0].message_id, 28);
    EXPECT_EQ(rate_commands[0].update_rate, 1);
    for (uint8_t b : rate_commands[0].reserved) EXPECT_EQ(b, 0);

    ASSERT_EQ(pushes.size(), 3u);
    std::vector<int> pushed_prns;
    for (size_t n = 0; n < pushes.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "push " << n);
        const Mid232Sid1Record& r = pushes[n];
        const sim::GpsTime t = sim::add_seconds(scenario.start, 60.0 * static_cast<double>(n));
        EXPECT_EQ(r.value1, 2300);
        // Gives 345505, 345565 and 345625 for the three pushes.
        EXPECT_EQ(r.value2, 345505u + 60 * n);
        const std::vector<int>& tracked = tracked_at_push[n];
        // With no satellite the remainder below would divide by zero, and with one both blocks
        // would name the same PRN.
        ASSERT_GE(tracked.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            // Each push takes the next two satellites in channel order and wraps round: with five
            // tracked, push 0 takes entries 0 and 1, push 1 takes 2 and 3, and push 2 takes 4 and
            // 0.
            const int prn = tracked[(2 * n + i) % tracked.size()];
            const sim::BroadcastEphemeris* e = sim::broadcast_at(constellation, prn, t);
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(fields_of(r.blocks[i]), pushed_fields(*e)) << "block " << i << ", PRN " << prn;
            pushed_prns.push_back(prn);
        }
        // Unused blocks are zero throughout, including the second field, which is 1 in a filled
        // block.
        for (size_t i = 2; i < kMid232Sid1Blocks; ++i)
            EXPECT_EQ(fields_of(r.blocks[i]), std::vector<int64_t>(26, 0)) << "block " << i;
        // The expected values include -128 and 127, both ends of a signed byte, so a field decoded
        // as unsigned would show.
        const int8_t trailing[8] = {r.value3, r.value4, r.value5, r.value6,
                                    r.value7, r.value8, r.value9, r.value10};
        EXPECT_EQ(std::vector<int>(trailing, trailing + 8),
                  (std::vector<int>{-1, -128, 127, 0, -42, 17, -3, 64}));
    }
    // Every push carries satellites the previous one did not.
    EXPECT_NE(pushed_prns[0], pushed_prns[2]);
    // pushed_prns holds two entries per push, so 0, 2 and 4 are the first satellites of the three
    // pushes.
    EXPECT_NE(pushed_prns[2], pushed_prns[4]);
}

}  // namespace
