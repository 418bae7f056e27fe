// Epochs moved to their time tag and, with --align, to the whole second: on ranges that
// follow a known motion the moved measurements must be that motion at the new time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "epoch/epoch_alignment.h"

using namespace skytrawl;

namespace {

constexpr double kWavelength = 299792458.0 / 1575420000.0;
constexpr double kBiasSeconds = 0.0012345;  // receiver clock ahead of GPS time

// A satellite's range over GPS time t (s of week): r0 + v (t - t0) + a (t - t0)² / 2 + j (t - t0)³ / 6.
struct Motion {
    uint32_t sv;
    double r0, v, a, j;
    double range(double t) const {
        const double d = t - 345600.0;
        return r0 + v * d + a * d * d / 2 + j * d * d * d / 6;
    }
    double rate(double t) const {
        const double d = t - 345600.0;
        return v + a * d + j * d * d / 2;
    }
};

const Motion kMotions[] = {
    {3, 21000000.0, -650.0, 0.18, -2e-4},
    {17, 23500000.0, 410.0, -0.12, 1e-4},
    {30, 20100000.0, 15.0, 0.02, 0.0},
};
constexpr uint32_t kDriftHz = 1500;
constexpr double kPhaseStart = 13.0 * kWavelength;  // a whole number of cycles from the range

// The epoch measured at GPS time `t`, as the receiver reports it: software times and
// ranges on its own clock, the carrier rate with the clock drift.
ObservationEpoch measured_at(double t, uint32_t in_track_ms = 20000) {
    ObservationEpoch e{};
    e.gps_week = 2300;
    e.gps_tow = std::round((t + kBiasSeconds) * 100.0) / 100.0 - kBiasSeconds;
    e.clock_bias = static_cast<uint32_t>(std::lround(kBiasSeconds * 1e9));
    e.clock_drift = kDriftHz;
    for (uint32_t i = 0; i < std::size(kMotions); ++i) {
        const Motion& m = kMotions[i];
        ChannelSlot& s = e.slots[i];
        s.in_use = s.sync_flags = 0x07;
        s.sv_id = m.sv;
        s.gps_software_time = t + kBiasSeconds;
        s.pseudorange = m.range(t) + kBiasSeconds * 299792458.0;
        s.carrier_phase = s.pseudorange + kPhaseStart;
        s.carrier_frequency = m.rate(t) + kDriftHz * kWavelength;
        s.time_in_track = in_track_ms + static_cast<uint32_t>(std::lround((t - 345600.0) * 1000));
    }
    e.match_count = std::size(kMotions);
    e.epoch_time = t;
    return e;
}

// The range and phase an epoch holds for slot `i`, clock bias taken out.
double range_in(const ObservationEpoch& e, int i) {
    return e.slots[i].pseudorange - kBiasSeconds * 299792458.0;
}
double phase_in(const ObservationEpoch& e, int i) {
    return e.slots[i].carrier_phase - kBiasSeconds * 299792458.0 - kPhaseStart;
}

TEST(EpochAlignment, TagMoveFollowsTheDriftFreeDoppler) {
    const double t = 345600.3604271;
    ObservationEpoch e = measured_at(t);
    move_epoch_to_tag(&e);
    EXPECT_DOUBLE_EQ(e.epoch_time, 345600.360);
    for (int i = 0; i < 3; ++i) {
        const double dt = 345600.360 - t;
        EXPECT_NEAR(range_in(e, i), kMotions[i].range(345600.360), 1e-6) << i;  // a dt² of 2e-8 m
        EXPECT_NEAR(phase_in(e, i), kMotions[i].range(345600.360), 1e-6) << i;
        EXPECT_NEAR(e.slots[i].gps_software_time, t + dt + kBiasSeconds, 1e-9);
    }
}

// Epochs 0.36 s after the second (moved back) and 0.7 s after it (moved forward): the
// first of a pass is left out, the second moved with the Doppler's change, the later
// ones along the quadratic through three phases.
TEST(EpochAlignment, OffTheSecondToTheWholeSecond) {
    for (const double fraction : {0.36, 0.7}) {
        auto memory = std::make_unique<EpochAlignment>();
        for (int k = 0; k < 6; ++k) {
            const double t = 345600.0 + k + fraction;
            ObservationEpoch e = measured_at(t);
            const uint32_t kept = align_epoch(&e, memory.get());
            const double second = std::round(t);
            EXPECT_EQ(e.epoch_time, second);
            if (k == 0) {
                EXPECT_EQ(kept, 0u) << "the first epoch of a pass";
                continue;
            }
            ASSERT_EQ(kept, 3u);
            // The quadratic leaves the jerk's share: j dt (dt - T)(dt - 2T) / 6, below 0.1 mm here.
            const double phase_tolerance = k == 1 ? 2e-3 : 1e-4;
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(phase_in(e, i), kMotions[i].range(second), phase_tolerance)
                    << fraction << " " << k;
                EXPECT_NEAR(range_in(e, i), kMotions[i].range(second), phase_tolerance)
                    << fraction << " " << k;
            }
        }
    }
}

TEST(EpochAlignment, EpochsOnTheSecondStayAsTheyAre) {
    auto memory = std::make_unique<EpochAlignment>();
    for (int k = 0; k < 3; ++k) {
        const ObservationEpoch measured = measured_at(345600.0 + k);
        ObservationEpoch e = measured;
        EXPECT_EQ(align_epoch(&e, memory.get()), 3u) << "the first epoch too";
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(e.slots[i].pseudorange, measured.slots[i].pseudorange);
            EXPECT_EQ(e.slots[i].carrier_phase, measured.slots[i].carrier_phase);
        }
    }
}

// A phase that broke off (time in track started again) is not differenced: the rate is
// the Doppler. An epoch meeting the same second as the one before is left out whole.
TEST(EpochAlignment, BrokenPhaseAndEpochsMeetingAtOneSecond) {
    auto memory = std::make_unique<EpochAlignment>();
    ObservationEpoch first = measured_at(345600.36);
    align_epoch(&first, memory.get());
    ObservationEpoch second = measured_at(345601.36, 0);
    second.slots[0].time_in_track = 100;                 // slot 0 reacquired
    second.slots[0].carrier_phase += 0.5 * kWavelength;  // with a half-cycle jump
    ASSERT_EQ(align_epoch(&second, memory.get()), 3u);
    EXPECT_NEAR(phase_in(second, 0) - 0.5 * kWavelength, kMotions[0].range(345601.0), 2e-3);
    ObservationEpoch extra = measured_at(345601.46);
    EXPECT_EQ(align_epoch(&extra, memory.get()), 0u);
    for (const ChannelSlot& s : extra.slots) EXPECT_EQ(s.in_use, 0u);
    ObservationEpoch next = measured_at(345602.36);
    EXPECT_EQ(align_epoch(&next, memory.get()), 3u);
}

// Without a Doppler (a carrier frequency of exactly 0.0) a satellite moves by its phase
// alone, once three phases give its acceleration; before that, and with no phase either,
// it is left out, since nothing tells how its range runs.
TEST(EpochAlignment, WithoutADoppler) {
    auto memory = std::make_unique<EpochAlignment>();
    for (int k = 0; k < 4; ++k) {
        ObservationEpoch e = measured_at(345600.36 + k);
        for (ChannelSlot& s : e.slots) s.carrier_frequency = 0.0;
        e.slots[1].carrier_phase = 0.0;  // slot 1: no phase either
        const uint32_t kept = align_epoch(&e, memory.get());
        if (k < 2) {
            EXPECT_EQ(kept, 0u) << k;
            continue;
        }
        EXPECT_EQ(kept, 2u) << k;
        EXPECT_EQ(e.slots[1].in_use, 0u);
        for (int i : {0, 2}) EXPECT_NEAR(phase_in(e, i), kMotions[i].range(345600.0 + k), 1e-4) << k;
    }
}

}  // namespace
