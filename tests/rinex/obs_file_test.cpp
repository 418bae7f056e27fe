/*
 * Feeds receiver messages to the RINEX 2.11 observation writer and compares the file text, the
 * lines on stderr and the context's fields with fixed expectations. MID 28 measurements wait in
 * slots until a MID 7 clock message arrives; those whose time matches the clock's then become one
 * epoch. MID 2 fixes supply the header's position. The header is held back until the first epoch
 * is written, so the order of the payloads decides what the file contains.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "codec/status.h"
#include "obs_payloads.h"
#include "rinex/rinex_obs_context.h"
#include "support/capture.h"

using namespace skytrawl;

namespace {

// Week 1721 begins on 30 December 2012. The time of week 345678 s is 4 days and 78 s later, hence
// 3 January 2013, 00:01:18 in the expected text.
constexpr uint32_t kWeek = 1721;
constexpr uint32_t kBiasNs = 250000;  // 0.25 ms
// The same bias as kBiasNs, in seconds. Measurement times carry it, because the epoch they are
// matched with is the MID 7 time plus the bias: 345678.00 + 0.00025.
constexpr double kBias = 0.00025;

// The values depend on sv_id so that a swapped satellite shows in the output. For satellite 5 the
// range is 20005000 m; less the 74948.1145 m that light travels in 0.00025 s, it is written as
// 19930051.885. The S1 column comes from lowest_cno, 30 + 5 % 7 = 35, and not from the 44 in cno.
Mid28Fields measurement(uint8_t channel, uint8_t sv_id, double software_time) {
    Mid28Fields m;
    m.channel = channel;
    m.sv_id = sv_id;
    m.gps_software_time = software_time;
    m.pseudorange = 20000000.0 + 1000.0 * sv_id;
    m.carrier_frequency = -100.0f * sv_id;
    m.carrier_phase = 19999000.0 + 1000.0 * sv_id;
    m.cno = 44;
    m.lowest_cno = static_cast<uint8_t>(30 + sv_id % 7);
    return m;
}

// The first and last times and the interval depend on the epochs that follow, here 18 s and 19 s
// with 1.000 s between them. Tests with other epochs edit a copy of this text.
const char* const kHeader =
    "     2.11           OBSERVATION DATA    G                   RINEX VERSION / TYPE\n"
    "skytrawl                                5-MAR-13 14:07      PGM / RUN BY / DATE \n"
    "                                                            MARKER NAME         \n"
    "                                                            OBSERVER / AGENCY   \n"
    "                                                            REC # / TYPE / VERS \n"
    "                                                            ANT # / TYPE        \n"
    "  4027894.0000   307045.0000  4919474.0000                  APPROX POSITION XYZ \n"
    "        0.0000        0.0000        0.0000                  ANTENNA: DELTA H/E/N\n"
    "     1     0                                                WAVELENGTH FACT L1/2\n"
    "     4    L1    C1    D1    S1                              # / TYPES OF OBSERV \n"
    "  2013     1     3     0     1   18.0000000                 TIME OF FIRST OBS   \n"
    "     1.000                                                  INTERVAL            \n"
    "  2013     1     3     0     1   19.0000000                 TIME OF LAST OBS    \n"
    "                                                            END OF HEADER       \n";

TEST(RinexObsFile, HeaderAndEpochsFromMeasurementAndClockMessages) {
    Mid28Fields locked_with_errors = measurement(0, 5, 345679.0 + kBias);
    locked_with_errors.phase_error_count = 3;
    Mid28Fields not_synced = measurement(6, 17, 345679.0 + kBias);
    not_synced.sync_flags = 0;
    // The time is 20 microseconds off the epoch and still has to match. Flags of 0x1 keep the
    // satellite in the file but put a 1 behind its phase, as in 104832975.2231.
    Mid28Fields unlocked = measurement(2, 25, 345678.0 + kBias - 0.00002);
    unlocked.sync_flags = 0x1;

    const std::vector<Bytes> payloads = {
        mid2(4027894, 307045, 4919474, 0x0C),         // fix kind 4: approximate position
        mid2(1, 2, 3, 0x07),                          // kind 7: ignored
        mid28(measurement(3, 31, 345677.0 + kBias)),  // left over from an earlier second
        mid7(kWeek, 34567700, 2, 95000, kBiasNs),     // two satellites: no header yet
        mid28(measurement(0, 5, 345678.0 + kBias)),
        mid28(measurement(1, 12, 345678.0 + kBias + 0.00001)),
        mid28(unlocked),
        mid7(kWeek, 34567800, 4, 95000, kBiasNs),  // header, then the first epoch
        mid28(locked_with_errors),
        mid28(measurement(4, 120, 345679.0 + kBias)),  // SBAS
        mid28(measurement(12, 9, 345679.0 + kBias)),   // no such channel
        mid28(not_synced),
        PayloadBuilder(4).zeros(187).bytes(),      // other messages pass by
        mid7(kWeek, 34567900, 2, 95010, kBiasNs),  // after the header any count closes
        mid28(measurement(7, 2, 345600.0)),
        mid7(kWeek, 34568000, 5, 95020, kBiasNs),    // nothing matches: nothing written
        mid28(measurement(0, 5, 345681.0 + kBias)),  // no MID 7 follows: never written
    };
    // The epoch line counts the satellites written, not those the clock message reports: the first
    // epoch says 3 although its MID 7 says 4. The Doppler column is the clock drift plus the range
    // rate over the L1 wavelength, for satellite 5 95000 + 500 / 0.190294 = 97627.518. SBAS
    // satellite 120 is listed as S20.
    ObsKind kind;
    CapturedStderr err;
    std::string text = kind.run(payloads);
    EXPECT_EQ(text, std::string(kHeader) +
                        " 13  1  3  0  1 18.0000000  0  3G 5G12G25\n"
                        " 104727874.513    19930051.885 5     97627.518          35.000\n"
                        " 104764659.762    19937051.885 5    101306.043          35.000\n"
                        " 104832975.2231   19950051.885 5    108137.589          34.000\n"
                        " 13  1  3  0  1 19.0000000  0  2G 5S20\n"
                        " 104727874.513    19930051.885 5     97637.518          35.000\n"
                        " 105332203.592    20045051.885 5    158070.426          31.000\n");
    // The order shows when each line is produced. The wrong channel is reported as its message
    // arrives, the phase errors only when MID 7 closes the epoch, so they come second although
    // that measurement was sent first. The unsynchronised satellite is left out without a line.
    EXPECT_EQ(err.text(),
              "Found mid28 from different epoch. Current: 345678.00025 mid28: 345677.00025\n"
              "skipped msg 28 record: wrong channel 12\n"
              "345679.00000 sync_flags 3 phase_err_cnt: 3\n"
              "Found mid28 from different epoch. Current: 345680.00025 mid28: 345600.00000\n");
}

// The first MID 7 with three satellites finds nothing of its own epoch (a real log: its
// time 41.99 s, the first epoch written 43.0 s): the header waits for the first epoch
// written, names its time and the position known by then.
TEST(RinexObsFile, HeaderGoesOutWithTheFirstEpochWritten) {
    const std::vector<Bytes> payloads = {
        mid2(1000, 2000, 3000, 0x0C),
        mid28(measurement(0, 5, 345677.0 + kBias)),
        mid7(kWeek, 34567799, 5, 95000, kBiasNs),  // three or more, but nothing matches
        mid2(4027894, 307045, 4919474, 0x0C),
        mid28(measurement(0, 5, 345679.0 + kBias)),
        mid7(kWeek, 34567900, 5, 95000, kBiasNs),
    };
    ObsKind kind;
    CapturedStderr err;
    std::string header = kHeader;
    // find stops at the first match, the TIME OF FIRST OBS record; the last time already reads 19
    // s. The replacement has the same length, so the columns stay in place.
    header.replace(header.find("18.0000000"), 10, "19.0000000");
    // A single epoch has no spacing: INTERVAL stays a blank comment.
    header.replace(header.find("     1.000      "), 60, std::string(60, ' '));
    // The label takes the 20 columns after the 60 of content, so exactly 20 characters are
    // replaced.
    header.replace(header.find("INTERVAL    "), 20, "COMMENT             ");
    EXPECT_EQ(kind.run(payloads), header +
                                      " 13  1  3  0  1 19.0000000  0  1G 5\n"
                                      " 104727874.513    19930051.885 5     97627.518          35.000\n");
    EXPECT_EQ(err.text(), "Found mid28 from different epoch. Current: 345677.99025 mid28: 345677.00025\n");
}

// A real SiRFstarIII log's empty slot (3 171 of 15 306 MID 28 there): pseudorange 0.0,
// sync flags 0x4C, the clock drift in the carrier frequency. Not counted, not listed, no
// line: the file is byte for byte the one without it.
TEST(RinexObsFile, AnEmptySlotIsNoObservation) {
    Mid28Fields empty = measurement(1, 17, 345678.0 + kBias);
    empty.pseudorange = 0.0;
    empty.carrier_phase = 0.0;
    empty.carrier_frequency = 17760.0f;
    empty.sync_flags = 0x4C;
    empty.phase_error_count = 50;
    const std::vector<Bytes> with_empty = {
        mid2(4027894, 307045, 4919474, 0x0C), mid28(measurement(0, 5, 345678.0 + kBias)), mid28(empty),
        mid28(measurement(2, 25, 345678.0 + kBias)), mid7(kWeek, 34567800, 4, 95000, kBiasNs)};
    std::vector<Bytes> without = with_empty;
    // Index 2 is the empty slot's message. The clock message still reports 4 satellites in both
    // runs.
    without.erase(without.begin() + 2);
    // Two contexts, because slots and the header flag carry over from one message to the next.
    ObsKind a;
    ObsKind b;
    const std::string text = a.run(with_empty);
    EXPECT_EQ(text, b.run(without));
    // Equality alone would also hold for two empty files; this line proves that an epoch with the
    // other two satellites was written.
    EXPECT_NE(text.find(" 13  1  3  0  1 18.0000000  0  2G 5G25\n"), std::string::npos) << text;
}

TEST(RinexObsFile, NoHeaderWhileTheClockReportsTwoSatellites) {
    ObsKind kind;
    std::vector<Bytes> payloads;
    for (uint32_t second = 0; second < 5; ++second) {
        payloads.push_back(mid28(measurement(0, 5, 345678.0 + second + kBias)));
        payloads.push_back(mid7(kWeek, 34567800 + 100 * second, 2, 95000, kBiasNs));
    }
    CapturedStderr err;
    EXPECT_EQ(kind.run(payloads), "");
    // Silence means that the measurements did match their epochs: the satellite count alone holds
    // the output back.
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(kind.context->header_written, 0u);
}

TEST(RinexObsFile, ApproximatePositionFromThreeDimensionalFixesOnly) {
    // The high nibble is set throughout and bit 3 varies, to show that only the low three bits
    // choose the fix kind. Mode 12 gives 12 & 7 = 4 and moves the position just as 4 does.
    for (uint8_t mode1 = 0; mode1 < 16; ++mode1) {
        ObsKind kind;
        kind.run({mid2(4027894, -307045, 16777217, static_cast<uint8_t>(0xF0 | mode1))});
        uint32_t fix_kind = mode1 & 7u;
        bool moves = fix_kind >= 3 && fix_kind <= 6;
        EXPECT_EQ(kind.context->approx_position[0], moves ? 4027894.0f : 0.0f) << int(mode1);
        EXPECT_EQ(kind.context->approx_position[1], moves ? -307045.0f : 0.0f) << int(mode1);
        // Single precision holds 16777217 m as 16777216 m.
        EXPECT_EQ(kind.context->approx_position[2], moves ? 16777216.0f : 0.0f) << int(mode1);
    }
}

TEST(RinexObsFile, ApproximatePositionKeepsTheLastFixWithinReach) {
    // One coordinate beyond 50000000 m rejects the whole fix: the last payload is bad in x alone,
    // yet z must keep 4919474 and not become 0. INT32_MIN has no positive counterpart in 32 bits,
    // so it also tests how the limit is compared.
    for (int32_t damaged : {50000001, -50000001, 1319845787, INT32_MIN}) {
        ObsKind kind;
        kind.run({mid2(4027894, -307045, 4919474, 0xF4), mid2(141703686, 382752041, damaged, 0xF4),
                  mid2(damaged, 0, 0, 0xF4)});
        EXPECT_EQ(kind.context->approx_position[0], 4027894.0f) << damaged;
        EXPECT_EQ(kind.context->approx_position[2], 4919474.0f) << damaged;
    }
    ObsKind kind;
    // The limit itself still counts as within reach, with either sign.
    kind.run({mid2(50000000, -50000000, 50000000, 0xF4)});
    EXPECT_EQ(kind.context->approx_position[1], -50000000.0f);
}

TEST(RinexObsFile, AlternateDoubleOrderWithTheGsw230Option) {
    Mid28Fields plain = measurement(0, 5, 345678.0 + kBias);
    Mid28Fields swapped = plain;
    swapped.alternate_order = true;
    // Each call builds a fresh context, so the two files differ only in the option and the byte
    // order.
    auto file = [](uint32_t gsw230, const Mid28Fields& m) {
        ObsKind kind(gsw230);
        return kind.run({mid28(m), mid7(kWeek, 34567800, 3, 95000, kBiasNs)});
    };
    std::string expected = file(0, plain);
    // Without this check two files that both lack the satellite would pass as equal.
    ASSERT_NE(expected.find("G 5\n"), std::string::npos);
    EXPECT_EQ(file(1, swapped), expected);
    CapturedStderr err;  // read in the wrong order the time matches no epoch
    ObsKind wrong_order;
    // No epoch, so no header either: the header goes out with the first epoch.
    EXPECT_EQ(run_handler(rinex_handle_message, wrong_order.context,
                          {mid28(swapped), mid7(kWeek, 34567800, 3, 95000, kBiasNs)}),
              "");
    EXPECT_NE(err.text(), "");
    EXPECT_TRUE(byte_order_suspect(wrong_order.context->epoch.tally));
}

TEST(RinexObsFile, HandlerResults) {
    ObsKind kind;
    CapturedOutput out;

    Bytes short_clock = mid7(kWeek, 34567800, 3, 95000, kBiasNs);
    short_clock.pop_back();
    Bytes long_measurement = mid28(measurement(0, 5, 345678.0 + kBias));
    long_measurement.push_back(0);
    EXPECT_EQ(feed(rinex_handle_message, kind.context, out.stream(), short_clock), kStatusTooShort);
    EXPECT_EQ(feed(rinex_handle_message, kind.context, out.stream(), long_measurement), kStatusBytesLeftOver);
    // A message of the wrong length must leave no trace: the measurement, complete but for its one
    // extra byte, may not occupy its channel's slot.
    EXPECT_EQ(kind.context->epoch.slots[0].in_use, 0u);
    EXPECT_EQ(kind.context->header_written, 0u);
    // A message id the handler has no use for is a success with no output, not an error.
    EXPECT_EQ(feed(rinex_handle_message, kind.context, out.stream(), PayloadBuilder(41).zeros(90)), 0u);
    EXPECT_EQ(out.text(), "");
}

}  // namespace
