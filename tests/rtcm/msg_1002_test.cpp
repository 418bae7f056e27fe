#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "epoch/epoch_alignment.h"
#include "epoch/observation_epoch.h"
#include "rtcm/light_millisecond.h"
#include "rtcm/rtcm_context.h"
#include "rtcm_messages.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

constexpr double kTow = 345600.0;
constexpr double kLightMs = 299792.458;

// A measurement that passes the phase checks, taken at the epoch's clock time.
ChannelSlot measured(uint32_t sv_id, double pseudorange, double carrier_phase) {
    ChannelSlot s{};
    s.in_use = 0x17;
    s.sync_flags = 0x17;
    s.sv_id = sv_id;
    s.pseudorange = pseudorange;
    s.carrier_phase = carrier_phase;
    s.min_cno = 40;
    s.time_in_track = 5000;
    return s;
}

// An epoch of the given slots, on channels 0 up, checked against the clock as the
// kind does before it writes.
ObservationEpoch checked_epoch(const std::vector<ChannelSlot>& slots, uint32_t bias_ns = 0,
                               double tow = kTow) {
    ObservationEpoch epoch{};
    epoch.gps_tow = tow;
    epoch.clock_bias = bias_ns;
    for (size_t i = 0; i < slots.size(); ++i) {
        epoch.slots[i] = slots[i];
        if (epoch.slots[i].gps_software_time == 0.0) epoch.slots[i].gps_software_time = tow + bias_ns / 1e9;
    }
    check_epoch_consistency(&epoch);
    return epoch;
}

struct Sent {
    int32_t result;
    std::string stream;
    std::vector<RtcmFrame> frames;
};

Sent send(const ObservationEpoch& epoch) {
    CapturedOutput out;
    Sent s;
    s.result = write_msg_1002(out.stream(), &epoch);
    s.stream = out.text();
    s.frames = split_frames(s.stream);
    return s;
}

// The one satellite block of an epoch holding just `slot`.
Satellite1002 block_of(const ChannelSlot& slot, uint32_t bias_ns = 0) {
    const Sent s = send(checked_epoch({slot}, bias_ns));
    EXPECT_EQ(s.frames.size(), 1u);
    if (s.frames.empty()) return {};
    const Message1002 m = parse_1002(s.frames[0].payload);
    EXPECT_EQ(m.satellites.size(), 1u);
    return m.satellites.empty() ? Satellite1002{} : m.satellites[0];
}

TEST(Msg1002, PayloadSizesWithTheTwentyFourBitPadding) {
    struct Case {
        size_t satellites;
        size_t payload;
    };
    for (const Case& c : {Case{1, 18}, Case{4, 45}, Case{5, 57}, Case{12, 120}}) {
        std::vector<ChannelSlot> slots;
        for (size_t i = 0; i < c.satellites; ++i)
            slots.push_back(measured(static_cast<uint32_t>(i + 1), 2.1e7, 2.1e7 + 1));
        const Sent s = send(checked_epoch(slots));
        ASSERT_EQ(s.result, 0);
        ASSERT_EQ(s.frames.size(), 1u) << c.satellites;
        EXPECT_EQ(s.stream.size(), c.payload + 6);
        const RtcmFrame& f = s.frames[0];
        EXPECT_EQ(f.payload.size(), c.payload) << c.satellites << " satellites";
        const Message1002 m = parse_1002(f.payload);
        EXPECT_EQ(m.number, 1002u);
        EXPECT_EQ(m.station, 0u);
        EXPECT_EQ(m.synchronous, 0u);
        EXPECT_EQ(m.smoothing, 0u);
        EXPECT_EQ(m.interval, 0u);
        EXPECT_EQ(m.count, c.satellites);
        ASSERT_EQ(m.satellites.size(), c.satellites);
        for (size_t i = 0; i < c.satellites; ++i) EXPECT_EQ(m.satellites[i].sv_id, i + 1);
        EXPECT_TRUE(m.padding_zero);
        EXPECT_EQ(m.tow_ms, 345600000u);
    }
}

TEST(Msg1002, BlocksFollowChannelOrderAndSkipEmptyOrForeignSlots) {
    ObservationEpoch epoch{};
    epoch.gps_tow = kTow;
    epoch.slots[2] = measured(7, 2.1e7, 0);
    epoch.slots[2].gps_software_time = kTow;
    epoch.slots[5] = measured(30, 2.2e7, 0);
    epoch.slots[5].gps_software_time = kTow - 1.0;  // another epoch: dropped
    epoch.slots[9] = measured(3, 2.3e7, 0);
    epoch.slots[9].gps_software_time = kTow + 0.05;
    CapturedStderr err;
    check_epoch_consistency(&epoch);
    const Sent s = send(epoch);
    EXPECT_NE(err.text().find("Found mid28 from different epoch"), std::string::npos);
    ASSERT_EQ(s.frames.size(), 1u);
    const Message1002 m = parse_1002(s.frames[0].payload);
    ASSERT_EQ(m.satellites.size(), 2u);
    EXPECT_EQ(m.satellites[0].sv_id, 7u);
    EXPECT_EQ(m.satellites[1].sv_id, 3u);
}

TEST(Msg1002, NoMatchingSlotWritesNothing) {
    ObservationEpoch epoch{};
    epoch.gps_tow = kTow;
    const Sent s = send(epoch);
    EXPECT_EQ(s.result, -1);
    EXPECT_TRUE(s.stream.empty());
}

TEST(Msg1002, EpochTimeIsRoundedToTheNearestMillisecond) {
    const struct {
        double epoch_time;
        uint32_t tow_ms;
    } cases[] = {
        {345600.9999999, 345601000u},  // a few ns under the second: that second, not 1 ms early
        {345600.0004999, 345600000u}, {345600.0005001, 345600001u},
        {345600.0, 345600000u},       {0.0003, 0u},
        {604799.9994, 604799999u},    {604799.9996, 0u},  // rounds to the end of the week: 0 ms of the next
        {604799.9999999, 0u},
    };
    for (const auto& c : cases) {
        ObservationEpoch epoch = checked_epoch({measured(1, 2.1e7, 0)});
        epoch.epoch_time = c.epoch_time;
        const Sent s = send(epoch);
        ASSERT_EQ(s.frames.size(), 1u);
        EXPECT_EQ(parse_1002(s.frames[0].payload).tow_ms, c.tow_ms) << c.epoch_time;
    }

    // A clock bias moves the epoch time back from the software time.
    const Sent biased = send(checked_epoch({measured(1, 2.1e7, 0)}, 2500000));
    ASSERT_EQ(biased.frames.size(), 1u);
    EXPECT_EQ(parse_1002(biased.frames[0].payload).tow_ms, 345600000u);
}

// A receiver measuring off the millisecond: the kind moves range and phase to the tag
// (the shared epoch step) along the Doppler free of the clock drift (D1 of the rinex kind), never the raw carrier
// frequency, which holds the drift (here 93 kHz, 17.2 km/s). Expected fields computed
// independently: 2e7 m and 1.25 m more of phase, lambda x D1 = 500 m/s.
TEST(Msg1002, RangesAndPhasesMoveToTheTagByTheDriftFreeDoppler) {
    constexpr double kC = 299792458.0, kF = 1575420000.0;
    constexpr uint32_t kDrift = 93000;
    const double carrier_with_drift = kDrift * kC / kF - 500.0;
    const struct {
        const char* what;
        double epoch_time;
        double carrier_frequency;
        uint32_t drift;
        uint32_t pseudorange;  // DF011
        int32_t phase_difference;
    } cases[] = {
        {"on the millisecond: not moved", 345600.0, carrier_with_drift, kDrift, 10684888u, 2523},
        {"0.3127 ms late: back to the tag", 345600.0003127, carrier_with_drift, kDrift, 10684896u, 2516},
        {"0.3127 ms early: on to the tag", 345599.9996873, carrier_with_drift, kDrift, 10684880u, 2531},
        {"the same Doppler without a drift", 345600.0003127, -500.0, 0, 10684896u, 2516},
        {"no Doppler (carrier frequency 0.0): not moved", 345600.0003127, 0.0, kDrift, 10684888u, 2523},
    };
    for (const auto& c : cases) {
        ChannelSlot slot = measured(5, 2e7, 2e7 + 1.25);
        slot.carrier_frequency = c.carrier_frequency;
        slot.gps_software_time = c.epoch_time;  // no clock bias: the epoch time
        ObservationEpoch epoch = checked_epoch({slot});
        epoch.clock_drift = c.drift;
        move_epoch_to_tag(&epoch);  // as the kind does before it writes
        const Sent s = send(epoch);
        ASSERT_EQ(s.frames.size(), 1u) << c.what;
        const Message1002 m = parse_1002(s.frames[0].payload);
        EXPECT_EQ(m.tow_ms, 345600000u) << c.what;
        ASSERT_EQ(m.satellites.size(), 1u);
        EXPECT_EQ(m.satellites[0].ambiguity, 66u) << c.what;
        EXPECT_EQ(m.satellites[0].pseudorange, c.pseudorange) << c.what;
        EXPECT_EQ(m.satellites[0].phase_difference, c.phase_difference) << c.what;
    }
}

TEST(Msg1002, PseudorangeModulusAndAmbiguity) {
    const Satellite1002 b = block_of(measured(5, 20000000.0, 0));
    EXPECT_EQ(b.ambiguity, 66u);
    EXPECT_EQ(b.pseudorange, 10684888u);
    EXPECT_EQ(b.code, 0u);

    // The clock bias is taken off before the split: 1 ms of bias is one ambiguity step.
    const Satellite1002 biased = block_of(measured(5, 20000000.0 + kLightMs, 0), 1000000);
    EXPECT_EQ(biased.ambiguity, 66u);
    EXPECT_NEAR(biased.pseudorange, 10684888.0, 1.0);
}

TEST(Msg1002, FieldsReceiveTheLowBitsOfValuesTooWideForThem) {
    // 1e8 m: 333 whole light-milliseconds, sent as 333 mod 256; the remainder
    // 169111.486 m in 0.02 m units. PRN 65 goes out as 1.
    const Satellite1002 far = block_of(measured(65, 1e8, 0));
    EXPECT_EQ(far.ambiguity, 77u);
    EXPECT_EQ(far.pseudorange, 8455574u);
    EXPECT_EQ(far.sv_id, 1u);

    // A bias larger than the pseudorange leaves a negative remainder (-1997.92458 m),
    // sent as the low 24 bits of its two's-complement pattern.
    const Satellite1002 negative = block_of(measured(3, 1000.0, 0), 10000);
    EXPECT_EQ(negative.ambiguity, 0u);
    EXPECT_EQ(negative.pseudorange, (1u << 24) - 99896u);

    // An epoch time beyond 30 bits of milliseconds keeps its low 30 bits.
    const Sent late = send(checked_epoch({measured(1, 2.1e7, 0)}, 0, 1100000.0));
    ASSERT_EQ(late.frames.size(), 1u);
    EXPECT_EQ(parse_1002(late.frames[0].payload).tow_ms, 1100000000u - (1u << 30));
}

TEST(Msg1002, MissingPseudorangeIsSentAsNone) {
    // Values no ambiguity can express go out as a range of 0 m, which peers read as no
    // pseudorange, and the invalid phase difference.
    for (double pr : {double{NAN}, double{INFINITY}, 1e300}) {
        const Satellite1002 b = block_of(measured(9, pr, 2.1e7));
        EXPECT_EQ(b.pseudorange, 0u) << pr;
        EXPECT_EQ(b.ambiguity, 0u) << pr;
        EXPECT_EQ(b.phase_difference, -524288) << pr;
        EXPECT_EQ(b.sv_id, 9u);
    }
}

TEST(Msg1002, PhaseDifferenceValidityRules) {
    const double pr = 21000000.0;  // a whole number of 0.02 m units: no truncation residual
    struct Case {
        const char* what;
        double phase;
        uint32_t sync_flags;
        uint32_t phase_error_count;
        int32_t expected;
    };
    const Case cases[] = {
        {"usable phase", pr + 1.25, 0x17, 0, 2500},
        {"49 phase errors", pr + 1.25, 0x17, 49, 2500},
        {"50 phase errors", pr + 1.25, 0x17, 50, -524288},
        {"255 phase errors", pr + 1.25, 0x17, 255, -524288},
        {"no phase lock flag", pr + 1.25, 0x15, 0, -524288},
        {"phase of zero", 0.0, 0x17, 0, -524288},
        {"phase below the range", pr - 3.5, 0x17, 0, -7000},
        {"largest that fits", pr + 262.1435, 0x17, 0, 524287},
        {"most negative that fits", pr - 262.1435, 0x17, 0, -524287},
        {"300 m above", pr + 300.0, 0x17, 0, -524288},
        {"300 m below", pr - 300.0, 0x17, 0, -524288},
        {"not a number", double{NAN}, 0x17, 0, -524288},
    };
    for (const Case& c : cases) {
        ChannelSlot s = measured(4, pr, c.phase);
        s.sync_flags = c.sync_flags;
        s.phase_error_count = c.phase_error_count;
        EXPECT_EQ(block_of(s).phase_difference, c.expected) << c.what;
    }
}

TEST(Msg1002, DecodedPhaseKeepsHalfMillimetreAgainstThePseudorangeAsSent) {
    // Pseudoranges with a large residual below the 0.02 m unit, with and without bias.
    struct Case {
        double pseudorange;
        double offset;
        uint32_t bias_ns;
    };
    for (const Case& c : {Case{20000000.0199, 1.0, 0}, Case{23456789.01234, -17.3, 0},
                          Case{22000000.0139, 100.0007, 1234567}, Case{20500000.0, 0.00049, 3999999}}) {
        const double bias_m = c.bias_ns / 1e9 * 299792458.0;
        const double phase = c.pseudorange + c.offset;
        const Satellite1002 b = block_of(measured(12, c.pseudorange, phase), c.bias_ns);
        const double range_sent = b.ambiguity * kLightMs + b.pseudorange * 0.02;
        const double decoded_phase = range_sent + b.phase_difference * 0.0005;
        EXPECT_NEAR(range_sent, c.pseudorange - bias_m, 0.02) << c.pseudorange;
        EXPECT_GE(c.pseudorange - bias_m - range_sent, -1e-6) << "pseudorange is truncated, not rounded";
        EXPECT_NEAR(decoded_phase, phase - bias_m, 0.0005) << c.pseudorange;
    }
}

TEST(Msg1002, LockTimeIndicatorTable) {
    struct Case {
        uint32_t ms;
        uint32_t indicator;
    };
    const Case cases[] = {{0, 0},        {999, 0},      {1000, 1},     {23999, 23},   {24000, 24},
                          {65535, 44},   {71999, 47},   {72000, 48},   {167999, 71},  {168000, 72},
                          {359999, 95},  {360000, 96},  {743999, 119}, {744000, 120}, {936999, 126},
                          {937000, 127}, {5000000, 127}};
    for (const Case& c : cases) {
        ChannelSlot s = measured(1, 2.1e7, 2.1e7);
        s.time_in_track = c.ms;
        EXPECT_EQ(block_of(s).lock_time, c.indicator) << c.ms << " ms";
    }
}

TEST(Msg1002, CarrierToNoiseInQuarterDecibels) {
    struct Case {
        double cno;
        uint32_t field;
    };
    for (const Case& c : {Case{45, 180}, Case{0, 0}, Case{63, 252}, Case{64, 0}, Case{45.9, 183}}) {
        ChannelSlot s = measured(1, 2.1e7, 2.1e7);
        s.min_cno = c.cno;
        EXPECT_EQ(block_of(s).cnr, c.field) << c.cno;
    }
}

}  // namespace

namespace {

bool same_double(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

TEST(LightMillisecondRemainder, SameBitsAsTheLibraryRemainder) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  kLightMs,
                                  -kLightMs,
                                  std::nextafter(kLightMs, 0.0),
                                  std::nextafter(kLightMs, 1e300),
                                  2 * kLightMs,
                                  66 * kLightMs,
                                  20000000.0,
                                  -20000000.0,
                                  1e12,
                                  6.4e14,
                                  1e300,
                                  5e-324,
                                  HUGE_VAL,
                                  -HUGE_VAL,
                                  std::nan("")};
    // Whole multiples and their neighbours, where the remainder turns over.
    for (int k = 1; k < 3000; k += 7) {
        const double multiple = k * kLightMs;
        for (double v : {multiple, std::nextafter(multiple, 0.0), std::nextafter(multiple, 1e300)}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    std::mt19937_64 random(1002);
    for (int i = 0; i < 300000; ++i) {
        double v;
        if (i % 3 == 0) {
            const uint64_t bits = random();
            std::memcpy(&v, &bits, sizeof v);
        } else {
            // Ranges and corrected ranges from below a light-millisecond to 2^50 m.
            v = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 50) - 53 + 18);
            if (i % 2 == 0) v = -v;
        }
        values.push_back(v);
    }
    for (double v : values) {
        const double expected = std::fmod(v, kLightMs);
        ASSERT_TRUE(same_double(light_millisecond_remainder(v), expected))
            << v << ": " << light_millisecond_remainder(v) << " against " << expected;
    }
}

}  // namespace
