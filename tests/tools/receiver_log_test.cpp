// What the simulated receiver writes, decoded with the project's own message decoder
// and ephemeris store: the order of a receiver's epoch, measurements that agree with
// their clock message and with each other, and navigation data that arrives subframe by
// subframe and decodes to the ephemerides that were broadcast.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "codec/records_navigation.h"
#include "navmsg/ephemeris_store.h"
#include "navmsg/parity.h"
#include "simulate/constants.h"
#include "simulate/constellation.h"
#include "simulate/gps_time.h"
#include "simulated_log.h"

using namespace skytrawl;

namespace {

constexpr MessageKey kMid2 = message_key(2), kMid4 = message_key(4), kMid7 = message_key(7),
                     kMid8 = message_key(8), kMid28 = message_key(28), kMid41 = message_key(41);

// One epoch of the log: its measurements, its clock message and the subframes that
// followed it.
struct Epoch {
    std::vector<NavLibMeasurementRecord> measurements;
    ClockStatusRecord clock{};
    std::vector<SubframeDataRecord> subframes;
    GeodeticNavigationRecord geodetic{};
};

// Walks the frames in log order and closes an epoch when a measurement message arrives after a
// clock message. Several measurements in a row stay together, because have_clock is still false
// until the clock message that follows them. The options go unchanged to the decoder, so they must
// match the byte order in which the log was written.
std::vector<Epoch> epochs_of(const Bytes& log, uint32_t options = 0) {
    std::vector<Epoch> epochs;
    // Message keys of the current epoch with direct repeats folded together: 28, 28, 28, 7 is kept
    // as 28, 7. The comparison below then holds for any number of satellites.
    std::vector<MessageKey> order;
    Epoch current;
    bool have_clock = false;
    for (const Frame& f : split_frames(log)) {
        const Decoded d = decode(f.payload, options);
        EXPECT_EQ(f.checksum, sirf_checksum(f.payload));
        if (d.key == kMid28 && have_clock) {
            epochs.push_back(current);
            current = Epoch{};
            have_clock = false;
            // Cleared before the current key is appended, so that the measurement that opens the
            // new epoch becomes its first entry.
            order.clear();
        }
        if (d.key != kMid8 && (order.empty() || order.back() != d.key)) order.push_back(d.key);
        if (d.key == kMid28) current.measurements.push_back(record_as<NavLibMeasurementRecord>(d.record));
        if (d.key == kMid7) {
            current.clock = record_as<ClockStatusRecord>(d.record);
            have_clock = true;
        }
        if (d.key == kMid41) current.geodetic = record_as<GeodeticNavigationRecord>(d.record);
        if (d.key == kMid8) {
            // Subframes come only after the epoch's last message, the tracker data.
            EXPECT_EQ(order.back(), kMid4);
            current.subframes.push_back(record_as<SubframeDataRecord>(d.record));
        }
        // The tracker data ends the fixed part of an epoch, so the whole sequence can be compared
        // here. A missing or displaced message makes the lists differ.
        if (d.key == kMid4) {
            EXPECT_EQ(order, (std::vector<MessageKey>{kMid28, kMid7, kMid2, kMid41, kMid4}));
        }
    }
    // No later measurement closes the last epoch, so it is added here, provided its clock message
    // was seen.
    if (have_clock) epochs.push_back(current);
    return epochs;
}

TEST(ReceiverLog, EpochsFollowTheReceiverOrderAndMatchTheirClock) {
    const sim::Scenario scenario = short_scenario();
    const std::vector<Epoch> epochs = epochs_of(simulate_log(scenario));
    ASSERT_EQ(epochs.size(), 150u);
    std::map<int, int> channel_of_prn;
    std::map<int, bool> frame_synced;  // a subframe of the PRN came in an earlier epoch
    for (size_t k = 0; k < epochs.size(); ++k) {
        const Epoch& e = epochs[k];
        SCOPED_TRACE(testing::Message() << "epoch " << k);
        EXPECT_EQ(e.clock.gps_week, 2300);
        // The clock message counts time in hundredths of a second: epoch 0 holds 34550500, and
        // each epoch adds 100.
        EXPECT_EQ(e.clock.gps_tow, static_cast<uint32_t>((345505 + k) * 100));
        // The satellite count lags by one epoch: it equals the number of measurements in the epoch
        // before, and is 0 at the start.
        EXPECT_EQ(e.clock.sv_count, k == 0 ? 0u : epochs[k - 1].measurements.size());
        EXPECT_GE(e.measurements.size(), 6u);
        EXPECT_LE(e.measurements.size(), 12u);
        // The bias is in nanoseconds. A bias of 1000000 at 345505 s gives 345505.001, and the
        // measurements must carry this biased time, not the whole second.
        const double current = e.clock.gps_tow / 100.0 + e.clock.clock_bias / 1e9;
        for (const NavLibMeasurementRecord& m : e.measurements) {
            EXPECT_LT(m.channel, 12);
            EXPECT_NEAR(m.gps_software_time, current, 1e-6);
            // Carrier phase stays within what RTCM's phase-minus-range field can carry.
            EXPECT_LT(std::fabs(m.carrier_phase - m.pseudorange), 262.0);
            EXPECT_GT(m.pseudorange, 19e6);
            // The upper limit leaves room for one millisecond of light travel, about 299.8 km, on
            // top of 26000 km.
            EXPECT_LT(m.pseudorange, 26e6 + 0.001 * sim::kSpeedOfLight);
            // The expected flags grow in steps: 0x01 while time_in_track is below 1000, then 0x03,
            // then 0x07 once the satellite has delivered a subframe. Looking up a PRN that is not
            // yet in the map yields false.
            EXPECT_EQ(m.sync_flags, m.time_in_track < 1000 ? 0x01 : (frame_synced[m.sv_id] ? 0x07 : 0x03));
            // emplace keeps the first channel stored for a PRN, so a satellite that disappears and
            // returns is still held to its original channel.
            const auto [it, inserted] = channel_of_prn.emplace(m.sv_id, m.channel);
            if (!inserted) {
                EXPECT_EQ(it->second, m.channel) << "PRN " << int(m.sv_id) << " changed channel";
            }
        }
        // Done after the measurement loop, because subframes follow the measurements in the log.
        // They affect the expected flags from the next epoch on.
        for (const SubframeDataRecord& sf : e.subframes) frame_synced[sf.sv_id] = true;
    }
}

// With --power-on the first seconds' clock messages and measurement times count from
// power-on, as a phone's SiRFstarIV does (week 1635, no solution); then the GPS time.
TEST(ReceiverLog, APowerOnTimeComesBeforeTheGpsTime) {
    sim::Scenario scenario = short_scenario();
    scenario.duration = 8;
    scenario.power_on_seconds = 3;
    const std::vector<Epoch> epochs = epochs_of(simulate_log(scenario));
    ASSERT_EQ(epochs.size(), 8u);
    for (size_t k = 0; k < epochs.size(); ++k) {
        const Epoch& e = epochs[k];
        SCOPED_TRACE(testing::Message() << "epoch " << k);
        const bool powering_on = k < 3;
        EXPECT_EQ(e.clock.gps_week, powering_on ? 1635 : 2300);
        // The time since power-on: the simulator's receiver ran 30 s before its first epoch.
        EXPECT_EQ(e.clock.gps_tow, static_cast<uint32_t>((powering_on ? 30 + k : 345505 + k) * 100));
        EXPECT_EQ(e.clock.sv_count, powering_on ? 0u : epochs[k - 1].measurements.size());
        const double current = e.clock.gps_tow / 100.0 + e.clock.clock_bias / 1e9;
        for (const NavLibMeasurementRecord& m : e.measurements)
            EXPECT_NEAR(m.gps_software_time, current, 1e-6);
    }
}

// The rinex kind reads D1 = clock drift - carrier_frequency * f / c; with exact
// measurements that must equal the rate of the bias-corrected carrier phase L1.
TEST(ReceiverLog, DopplerAsTheRinexRuleReadsItIsTheRateOfTheCarrierPhase) {
    sim::Scenario scenario = short_scenario();
    scenario.noise_scale = 0;
    const std::vector<Epoch> epochs = epochs_of(simulate_log(scenario));
    // Carrier phase in metres becomes seconds, loses the clock bias, and is then scaled to cycles
    // of L1.
    const auto l1_cycles = [](const NavLibMeasurementRecord& m, const ClockStatusRecord& c) {
        return (m.carrier_phase / sim::kSpeedOfLight - c.clock_bias / 1e9) * sim::kL1Frequency;
    };
    int checked = 0;
    // The first and last epochs lack a neighbour on one side. Writing k + 1 < size() also avoids
    // the unsigned wraparound that size() - 1 would give for an empty list.
    for (size_t k = 1; k + 1 < epochs.size(); ++k) {
        for (const NavLibMeasurementRecord& m : epochs[k].measurements) {
            // Neighbours are matched by satellite number, since a satellite's position in the list
            // can shift when others rise or set.
            const NavLibMeasurementRecord* before = nullptr;
            const NavLibMeasurementRecord* after = nullptr;
            for (const auto& b : epochs[k - 1].measurements)
                if (b.sv_id == m.sv_id) before = &b;
            for (const auto& a : epochs[k + 1].measurements)
                if (a.sv_id == m.sv_id) after = &a;
            if (!before || !after) continue;
            // carrier_frequency is a speed in m/s here and the drift is in Hz: 100 m/s corresponds
            // to about 525.5 Hz on L1.
            const double d1 =
                epochs[k].clock.clock_drift - m.carrier_frequency * sim::kL1Frequency / sim::kSpeedOfLight;
            // A centred difference over two one-second steps, hence the division by 2. It
            // estimates the rate at epoch k itself. The sign flips in the comparison because a
            // growing range means a negative Doppler shift.
            const double rate =
                (l1_cycles(*after, epochs[k + 1].clock) - l1_cycles(*before, epochs[k - 1].clock)) / 2.0;
            EXPECT_NEAR(d1, -rate, 0.01) << "PRN " << int(m.sv_id) << " epoch " << k;
            ++checked;
        }
    }
    // Keeps the test from passing with hardly anything compared. With 148 inner epochs, the limit
    // asks for nearly seven matched satellites per epoch on average.
    EXPECT_GT(checked, 1000);
}

TEST(ReceiverLog, GeodeticMessageCarriesUtcWithTheLeapSeconds) {
    const std::vector<Epoch> epochs = epochs_of(simulate_log(short_scenario()));
    // Week 2300, 345505 s is 2024-02-07 23:58:25 GPS time; UTC is 18 s behind.
    const GeodeticNavigationRecord& g = epochs.front().geodetic;
    EXPECT_EQ(g.extended_week, 2300);
    // This message counts milliseconds, unlike the hundredths in the clock message.
    EXPECT_EQ(g.gps_tow, 345505000u);
    EXPECT_EQ(g.utc_year, 2024);
    EXPECT_EQ(g.utc_month, 2);
    EXPECT_EQ(g.utc_day, 7);
    EXPECT_EQ(g.utc_hour, 23);
    EXPECT_EQ(g.utc_minute, 58);
    // Seconds are in thousandths: 23:58:25 less 18 s is 23:58:07, sent as 7000.
    EXPECT_EQ(g.utc_second, 7000);
    // Only the low three bits are compared, so other bits of nav_type may change freely.
    EXPECT_EQ(g.nav_type & 7, 4);
    EXPECT_EQ(g.svs_in_fix, epochs.front().measurements.size());
    // Angles are integers in units of 1e-7 degree, so 50 degrees is 500000000. The tolerance of
    // 1e-4 degree is about 11 m in latitude.
    EXPECT_NEAR(g.latitude / 1e7, 50.0, 1e-4);
    EXPECT_NEAR(g.longitude / 1e7, 10.0, 1e-4);
}

TEST(ReceiverLog, AlternateByteOrderDecodesWithTheGsw230Option) {
    sim::Scenario scenario = short_scenario();
    scenario.duration = 5;
    const std::vector<Epoch> plain = epochs_of(simulate_log(scenario));
    // The simulator's switch and the decoder's option must change together. The values are the
    // same and only their byte order differs, so the decoded doubles are compared for exact
    // equality.
    scenario.alternate_double_order = true;
    const std::vector<Epoch> alternate = epochs_of(simulate_log(scenario), kAlternateDoubleOrder);
    ASSERT_EQ(plain.size(), alternate.size());
    for (size_t k = 0; k < plain.size(); ++k) {
        ASSERT_EQ(plain[k].measurements.size(), alternate[k].measurements.size());
        for (size_t i = 0; i < plain[k].measurements.size(); ++i) {
            EXPECT_EQ(plain[k].measurements[i].gps_software_time,
                      alternate[k].measurements[i].gps_software_time);
            EXPECT_EQ(plain[k].measurements[i].pseudorange, alternate[k].measurements[i].pseudorange);
            EXPECT_EQ(plain[k].measurements[i].carrier_phase, alternate[k].measurements[i].carrier_phase);
        }
    }
}

// Subframes arrive every six seconds per channel, right after the epoch at which their
// last bit arrived, and the project's ephemeris store rebuilds from them exactly the
// issues that were broadcast, including the new issue that takes over at 345600.
TEST(ReceiverLog, SubframesRebuildTheBroadcastEphemeridesAndPageEighteen) {
    const sim::Scenario scenario = short_scenario();
    const std::vector<Epoch> epochs = epochs_of(simulate_log(scenario));
    // Built with the same arguments as in simulate_log. The orbit models are seeded from the PRN
    // alone, so this copy holds the same issues as the one behind the log.
    const sim::Constellation c =
        sim::builtin_constellation(scenario.start, sim::add_seconds(scenario.start, scenario.duration));
    static EphemerisStore store;
    // The store is static and keeps its contents if the test is repeated in one process, so it has
    // to be reset first.
    ephemeris_store_init(&store);
    std::map<int, int32_t> last_tow;
    int rejected = 0, inverted = 0;
    for (const Epoch& e : epochs) {
        for (const SubframeDataRecord& s : e.subframes) {
            // The top two bits belong to the previous word, and the eight below them are the
            // preamble. 0x74 is the bitwise complement of 0x8B.
            if (((s.words[0] >> 22) & 0xFF) == 0x74) ++inverted;
            const int32_t result = ephemeris_store_add(&s, &store);
            // Only the reserved pages of subframe 4 are not recognised.
            if (result < 0) ++rejected;
            EXPECT_GE(result, -1);
            // Interpretation works on its own copy of the ten words, which leaves the received
            // record as it came.
            uint32_t words[10];
            std::copy(std::begin(s.words), std::end(s.words), words);
            SubframeRecord r{};
            ASSERT_EQ(interpret_subframe_raw(&r, s.sv_id, words) == 1, result >= 0);
            // A subframe's time is that of its end, in seconds: the one ending at 345510 must sit
            // in the epoch whose clock reads 34551000.
            EXPECT_EQ(static_cast<uint32_t>(r.tow), e.clock.gps_tow / 100)
                << "received right after its last bit";
            // The first subframe of a satellite only sets the starting point. After that, a
            // skipped subframe would show up as a step of 12.
            const auto [it, first] = last_tow.emplace(s.sv_id, r.tow);
            if (!first) { EXPECT_EQ(r.tow - it->second, 6) << "PRN " << int(s.sv_id); }
            it->second = r.tow;
        }
    }
    EXPECT_GT(rejected, 0);
    EXPECT_GT(inverted, 0) << "some channels deliver their subframes inverted";
    EXPECT_TRUE(store.iono_utc_valid);
    EXPECT_EQ(store.leap_seconds, 18);
    const sim::GpsTime end = sim::add_seconds(scenario.start, scenario.duration);
    // The last epoch is at 345654, which leaves time for a whole 30 s frame of the new issue after
    // 345600.
    for (const NavLibMeasurementRecord& m : epochs.back().measurements) {
        const SatelliteEphemeris* entry = ephemeris_store_lookup(&store, m.sv_id);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(ephemeris_is_complete(entry)) << "PRN " << int(m.sv_id);
        const sim::BroadcastEphemeris* sent = sim::broadcast_at(c, m.sv_id, end);
        EXPECT_EQ(sent->broadcast_from.sow, 345600.0);
        // Raw integers are compared, so no scaling or rounding can hide a wrong bit.
        EXPECT_EQ(entry->subframe2.sf2.iode, sent->iode);
        EXPECT_EQ(entry->subframe1.sf1.af0_raw, sent->af0_raw);
        EXPECT_EQ(entry->subframe2.sf2.m0_raw, sent->m0_raw);
        EXPECT_EQ(entry->subframe2.sf2.sqrt_a_raw, sent->sqrt_a_raw);
        EXPECT_EQ(entry->subframe3.sf3.omega0_raw, sent->omega0_raw);
        EXPECT_EQ(entry->subframe3.sf3.idot_raw, sent->idot_raw);
        // The reference time lies two hours after the broadcast starts: 345600 + 7200.
        EXPECT_EQ(entry->subframe2.sf2.toe, 352800);
    }
}

}  // namespace
