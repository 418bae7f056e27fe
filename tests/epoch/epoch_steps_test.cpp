#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "epoch/observation_epoch.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// The fixed fractions (.5, .25) are exact in binary, so the tests can compare stored values with
// EXPECT_EQ instead of a tolerance.
NavLibMeasurementRecord measurement(uint8_t channel, uint8_t sv_id, double software_time,
                                    uint8_t sync_flags = 0x3) {
    NavLibMeasurementRecord m{};
    m.channel = channel;
    m.sv_id = sv_id;
    m.gps_software_time = software_time;
    m.pseudorange = 21000000.5;
    m.carrier_frequency = -1234.5f;
    m.carrier_phase = 3.25;
    m.time_in_track = 65535;
    m.sync_flags = sync_flags;
    // The ten samples cycle through 45, 44, 43, 42, so the minimum is 42 unless a test overwrites
    // one.
    for (int i = 0; i < 10; ++i) m.cno[i] = static_cast<uint8_t>(45 - i % 4);
    m.phase_error_count = 9;
    m.low_power_count = 2;
    return m;
}

// The time of week is in hundredths of a second and the bias in nanoseconds: 34560025 and 500000
// give 345600.25 + 0.0005 = 345600.2505 s.
ObservationEpoch clocked_epoch(uint32_t tow_hundredths, uint32_t bias_ns) {
    ObservationEpoch epoch{};
    ClockStatusRecord clock{1721, tow_hundredths, 5, 96000, bias_ns, 0};
    set_epoch_clock(&epoch, clock);
    return epoch;
}

TEST(ObservationEpoch, StartsInItsResetState) {
    ObservationEpoch epoch{};
    // A fresh epoch is not all zero: the week starts at 1024, the same value that reset_epoch puts
    // back.
    EXPECT_EQ(epoch.gps_week, 1024);
    EXPECT_EQ(epoch.gps_tow, 0.0);
    EXPECT_EQ(epoch.sv_count, 0u);
    EXPECT_EQ(epoch.match_count, 0u);
    EXPECT_EQ(epoch.epoch_time, 0.0);
    for (const ChannelSlot& slot : epoch.slots) EXPECT_EQ(slot.in_use, 0u);
}

TEST(StoreMeasurement, FillsTheChannelSlotCompletely) {
    ObservationEpoch epoch{};
    NavLibMeasurementRecord m = measurement(11, 23, 345600.5);
    m.cno[9] = 12;  // the least sample may sit anywhere, the last included
    EXPECT_EQ(store_measurement(&epoch, m), 1);
    const ChannelSlot& slot = epoch.slots[11];
    // in_use holds the sync flags themselves, not a 0/1 mark, so flags 0x3 read back as 3.
    EXPECT_EQ(slot.in_use, 3u);
    EXPECT_EQ(slot.sv_id, 23u);
    EXPECT_EQ(slot.gps_software_time, 345600.5);
    EXPECT_EQ(slot.pseudorange, 21000000.5);
    EXPECT_EQ(slot.carrier_frequency, -1234.5);
    EXPECT_EQ(slot.carrier_phase, 3.25);
    EXPECT_EQ(slot.sync_flags, 3u);
    EXPECT_EQ(slot.min_cno, 12.0);
    EXPECT_EQ(slot.time_in_track, 65535u);
    EXPECT_EQ(slot.phase_error_count, 9u);
    EXPECT_EQ(slot.low_power_count, 2u);

    // A second measurement for the channel replaces the first.
    EXPECT_EQ(store_measurement(&epoch, measurement(11, 7, 345601.5, 0x1)), 1);
    EXPECT_EQ(epoch.slots[11].sv_id, 7u);
    // The earlier minimum of 12 must not survive: it is taken afresh from the new record's
    // samples, whose least is 42.
    EXPECT_EQ(epoch.slots[11].min_cno, 42.0);
    EXPECT_EQ(epoch.slots[11].in_use, 1u);
}

TEST(StoreMeasurement, RejectsChannelsBeyondTheTwelfth) {
    // Slots run from 0 to 11, so 12 is the first channel refused and 255 the largest a uint8_t can
    // hold.
    for (uint8_t channel : {12, 200, 255}) {
        ObservationEpoch epoch{};
        CapturedStderr err;
        EXPECT_EQ(store_measurement(&epoch, measurement(channel, 5, 1.0)), -1);
        // std::to_string promotes the uint8_t to int, so the channel appears as a number and not
        // as a character.
        EXPECT_EQ(err.text(), "skipped msg 28 record: wrong channel " + std::to_string(channel) + "\n");
        for (const ChannelSlot& slot : epoch.slots) EXPECT_EQ(slot.in_use, 0u);
    }
}

TEST(CheckEpochConsistency, KeepsOnlySlotsWithinATenthOfASecond) {
    // Clock time 345600.25 s plus 0.5 ms bias: 345600.2505 s.
    ObservationEpoch epoch = clocked_epoch(34560025, 500000);
    store_measurement(&epoch, measurement(0, 4, 345600.2505 + 0.1001));  // another epoch
    store_measurement(&epoch, measurement(1, 9, 345600.2505 + 0.0999));  // first match
    // This time lies just 0.0505 s from the clock and would match, so its absence from the count
    // and the messages is due to the zero flags alone.
    store_measurement(&epoch, measurement(2, 0, 345600.2, 0x0));         // sync flags 0: not checked
    store_measurement(&epoch, measurement(4, 11, std::nan("")));         // a NaN matches nothing
    store_measurement(&epoch, measurement(7, 17, 345600.2505 - 0.0999));
    store_measurement(&epoch, measurement(9, 30, 345590.0));

    CapturedStderr err;
    EXPECT_EQ(check_epoch_consistency(&epoch), 2u);
    // Messages follow channel order (0, 4, 9), and the clock time shown already includes the bias.
    EXPECT_EQ(err.text(),
              "Found mid28 from different epoch. Current: 345600.25050 mid28: 345600.35060\n"
              "Found mid28 from different epoch. Current: 345600.25050 mid28: nan\n"
              "Found mid28 from different epoch. Current: 345600.25050 mid28: 345590.00000\n");
    EXPECT_EQ(epoch.match_count, 2u);
    // The epoch time comes from the first matching slot in channel order, here channel 1, less the
    // clock bias of 0.0005 s: about 345600.3499. Channel 7 would have given about 345600.1501.
    EXPECT_EQ(epoch.epoch_time, (345600.2505 + 0.0999) - 500000 / 1000000000.0);
    // A slot that fails the check has its in_use cleared, so later steps pass over it; the two
    // matches keep their sync flags.
    const uint32_t expected_in_use[12] = {0, 3, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(epoch.slots[i].in_use, expected_in_use[i]) << i;
}

TEST(CheckEpochConsistency, ADifferenceOfExactlyATenthFails) {
    // With a clock time of 0 the difference is the double 0.1 itself.
    ObservationEpoch epoch = clocked_epoch(0, 0);
    // The limit is exclusive on both sides. Near 345600 neighbouring doubles lie about 6e-11
    // apart, so the boundary can be hit exactly only with a clock time of zero.
    store_measurement(&epoch, measurement(0, 4, 0.1));
    store_measurement(&epoch, measurement(1, 5, -0.1));
    store_measurement(&epoch, measurement(2, 6, 0.09999999999999999));
    CapturedStderr err;
    EXPECT_EQ(check_epoch_consistency(&epoch), 1u);
    EXPECT_EQ(err.text(),
              "Found mid28 from different epoch. Current: 0.00000 mid28: 0.10000\n"
              "Found mid28 from different epoch. Current: 0.00000 mid28: -0.10000\n");
    EXPECT_EQ(epoch.slots[2].in_use, 3u);
}

TEST(CheckEpochConsistency, StartsFromNothingEachTime) {
    ObservationEpoch epoch = clocked_epoch(100, 0);
    // Stale values stand in for an earlier check; with no slot in use, the count must come out as
    // 0 rather than 5.
    epoch.match_count = 5;
    epoch.epoch_time = 77.0;
    EXPECT_EQ(check_epoch_consistency(&epoch), 0u);
    EXPECT_EQ(epoch.epoch_time, 0.0);
}

TEST(ResetEpoch, EmptiesSlotsAndKeepsClockDriftAndBias) {
    ObservationEpoch epoch = clocked_epoch(34560025, 500000);
    store_measurement(&epoch, measurement(3, 4, 345600.2505));
    // The check makes match_count and epoch_time nonzero, so the zeros expected below can come
    // only from the reset.
    check_epoch_consistency(&epoch);
    reset_epoch(&epoch);
    EXPECT_EQ(epoch.gps_week, 1024);
    EXPECT_EQ(epoch.gps_tow, 0.0);
    EXPECT_EQ(epoch.sv_count, 0u);
    EXPECT_EQ(epoch.match_count, 0u);
    EXPECT_EQ(epoch.epoch_time, 0.0);
    // Bias and drift stay as the last clock record left them, while the week and time of week go
    // back to their initial values.
    EXPECT_EQ(epoch.clock_bias, 500000u);
    EXPECT_EQ(epoch.clock_drift, 96000u);
    for (const ChannelSlot& slot : epoch.slots) EXPECT_EQ(slot.in_use, 0u);
}

}  // namespace

namespace {

// A pseudorange of exactly 0.0 is the receiver's empty slot: stored, but not in use, so
// no step checks, counts or writes it; the next measurement of the channel fills it.
TEST(ObservationEpoch, ObservationsStartWithTheFirstClockOfThreeSatellitesAndStayOn) {
    ObservationEpoch epoch{};
    const uint8_t counts[] = {0, 2, 3, 0, 1};
    const bool observing[] = {false, false, true, true, true};
    for (size_t i = 0; i < std::size(counts); ++i) {
        set_epoch_clock(&epoch, ClockStatusRecord{1635, 201, counts[i], 96056, 122767, 0});
        EXPECT_EQ(epoch.observing, observing[i]) << "clock " << i;
        reset_epoch(&epoch);
    }
}

// A pseudorange of exactly 0.0 is the receiver's empty slot: stored, but not in use, so
// no step checks, counts or writes it; the next measurement of the channel fills it.
TEST(StoreMeasurement, AnEmptySlotIsNoObservation) {
    ObservationEpoch epoch{};
    // The flags are nonzero, so the pseudorange alone decides that the slot is not in use.
    NavLibMeasurementRecord empty = measurement(4, 17, 345600.5, 0x4C);
    empty.pseudorange = 0.0;
    EXPECT_EQ(store_measurement(&epoch, empty), 1);
    EXPECT_EQ(epoch.slots[4].in_use, 0u);
    // With the clock set to the record's own time, the slot would match if it were in use; a count
    // of 0 and no message show that it was skipped.
    epoch.gps_tow = 345600.5;
    CapturedStderr err;
    EXPECT_EQ(check_epoch_consistency(&epoch), 0u);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(store_measurement(&epoch, measurement(4, 17, 345600.5, 0x4C)), 1);
    EXPECT_EQ(epoch.slots[4].in_use, 0x4Cu);
}

// The run's tally tells a log read in the wrong byte order: no match, and most times
// not finite, negative, a week or more, or tiny (the swapped words of a real time).
TEST(EpochTally, SuspectsTheByteOrderOnlyWithoutMatchesAndMostlyImplausibleTimes) {
    // The first two cases have 2 of 3 and 3 of 4 implausible times; 604800.0 is one full week and
    // so already too large. A single match clears the suspicion even when every time is tiny, and
    // an empty run raises none.
    const struct {
        std::vector<double> times;
        bool matched;
        bool suspect;
    } cases[] = {
        {{1.9509446882e-307, 1.95e-307, 345600.5}, false, true},
        {{std::nan(""), -3.0, 604800.0, 345600.5}, false, true},
        {{1e300, 345600.5, 345601.5}, false, false},  // one in three implausible
        {{0.0, 1e-3, 345600.5}, false, false},        // the start of the week is a time
        {{1.95e-307, 1.95e-307, 1.95e-307}, true, false},
        {{}, false, false},
    };
    for (const auto& c : cases) {
        ObservationEpoch epoch{};
        // Each record overwrites slot 0, yet each time counts in the tally. In the first case the
        // last time stored is plausible, so looking at the slot alone would miss the fault.
        for (double t : c.times) store_measurement(&epoch, measurement(0, 3, t));
        // The check that finds matches is not run here, so the match is entered by hand.
        if (c.matched) epoch.tally.matched = 1;
        EXPECT_EQ(byte_order_suspect(epoch.tally), c.suspect) << c.times.size() << " times";
    }
}

// The first ten of each repeated diagnostic are printed; one line at the end counts
// the rest.
TEST(EpochTally, RepeatedDiagnosticsStopAfterTenAndAreCountedAtTheEnd) {
    // One epoch serves all the calls because the message counts live in its tally.
    ObservationEpoch epoch{};
    CapturedStderr err;
    for (int i = 0; i < 13; ++i) store_measurement(&epoch, measurement(12, 3, 345600.5));
    for (int i = 0; i < 10; ++i) {
        // A failed check clears in_use, so the slot must be filled again each round to produce
        // another message.
        store_measurement(&epoch, measurement(0, 3, 345000.0));
        epoch.gps_tow = 345600.5;
        check_epoch_consistency(&epoch);
    }
    report_epoch_diagnostics_left_out(epoch.tally);
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += "skipped msg 28 record: wrong channel 12\n";
    for (int i = 0; i < 10; ++i)
        expected += "Found mid28 from different epoch. Current: 345600.50000 mid28: 345000.00000\n";
    // Thirteen refusals less ten printed leaves 3. The epoch mismatches number exactly ten, so
    // they get no closing line.
    expected += "skytrawl: 3 more \"skipped msg 28 record: wrong channel\" messages not shown\n";
    EXPECT_EQ(err.text(), expected);
}

}  // namespace
