// Streams with the MSM observations and the station messages, decoded by RTKLIB's
// convbin: the observations must be our own RINEX values moved to the time tag, and
// the station messages must reach the header convbin writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "rinex_reading.h"
#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

// Simulates a receiver log, converts it with the program both to an RTCM stream and to RINEX, and
// has convbin turn the stream back into RINEX. Since both routes start from the same log, the two
// observation files must agree once ours is moved to the time tag of the message. The station test
// sends known station data the same way and looks for it in the decoded header. Our RINEX file has
// to be written and read before convbin runs, because decode() takes the date from it. Without the
// program's path or convbin the tests are skipped.
constexpr double kL1Wavelength = 299792458.0 / 1575420000.0;
// Decimals read back as doubles are not exact, so a difference right at a limit can come out a
// trace above it.
constexpr double kReadMargin = 1e-6;

// The program on the log with `args` after "-f LOG"; its exit status.
int convert(const std::string& log, std::vector<std::string> args) {
    args.insert(args.begin(), {"-f", log});
    return run_program(args).status;
}

// Only builds the command; the caller runs it. The observation messages give a time within the
// week and no week number, so convbin gets noon of the log's first day to settle the date. The
// hint stays unquoted because -tr takes date and time as two arguments. -od and -os ask for the D1
// and S1 columns compared below.
std::string decode(const std::string& stream, const std::string& out, const ObservationFile& ours) {
    char hint[32];
    std::snprintf(hint, sizeof hint, "%04d/%02d/%02d 12:00:00", ours.first_year, ours.first_month,
                  ours.first_day);
    return "convbin -r rtcm3 -tr " + std::string(hint) + " -v 2.11 -od -os -o " + ::quoted(out) + " " +
           ::quoted(stream) + " >/dev/null 2>&1";
}

// The header line with `label`, or an empty text.
std::string header_line(const std::string& path, const std::string& label) {
    for (const std::string& line : read_lines(path)) {
        // Offset 60 is column 61, where header labels start. rfind with position 0 tests for a
        // prefix, so blanks behind the label do not matter.
        if (field(line, 60, 20).rfind(label, 0) == 0) return line;
        if (field(line, 60, 13) == "END OF HEADER") break;
    }
    // Callers can still take substr(0, n) of this: it gives an empty text, and their comparison
    // fails without an exception.
    return "";
}

struct Scenario {
    const char* name;
    const char* message;
    const char* simulate_options;
    // For MSM4 half a step of 2^-24 ms is 0.0089 m, and two printed files add 0.0005 m each:
    // 0.0099, held under 0.0100.
    double pseudorange_tolerance;  // the field's resolution, half of it by rounding, and the printing
    double phase_tolerance;        // cycles
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ConvbinMsm : public ::testing::TestWithParam<Scenario> {};

// Each decoded observation equals ours moved from our epoch to the tag by our own
// Doppler; the epoch itself lies within half a millisecond of the tag.
TEST_P(ConvbinMsm, DecodedObservationsAreOursMovedToTheTag) {
    if (!tool_available("convbin")) GTEST_SKIP() << "convbin not found: install the Debian package rtklib";
    const Scenario& s = GetParam();
    TempDir dir;
    const std::string stream = dir / "log.rtcm", obs = dir / "ours.obs", peer_obs = dir / "peer.obs";
    const std::string log = simulated_log(dir, std::string("--duration 120 ") + s.simulate_options);
    ASSERT_EQ(convert(log, {"-o", "rtcm", "--rtcm", s.message, "-F", stream}), 0);
    ASSERT_EQ(convert(log, {"-o", "rinex", "-F", obs}), 0);
    const ObservationFile ours = read_observation_file(obs);
    ASSERT_GT(ours.epochs.size(), 100u);
    ASSERT_EQ(run(decode(stream, peer_obs, ours)), 0);
    const ObservationFile peer = read_observation_file(peer_obs);

    size_t epochs = 0, ranges = 0, phases = 0;
    double worst_range = 0, worst_phase = 0;
    for (const ObservationEpochRead& mine : ours.epochs) {
        const ObservationEpochRead* theirs = nullptr;
        for (const ObservationEpochRead& e : peer.epochs) {
            if (std::fabs(e.seconds - mine.seconds) <= 0.0005 + 1e-7) theirs = &e;
        }
        if (theirs == nullptr) {
            ADD_FAILURE() << "no decoded epoch near " << mine.seconds;
            continue;
        }
        ++epochs;
        const double dt = theirs->seconds - mine.seconds;
        EXPECT_EQ(theirs->satellites.size(), mine.satellites.size());
        for (const auto& [name, sat] : mine.satellites) {
            const auto it = theirs->satellites.find(name);
            if (it == theirs->satellites.end()) {
                ADD_FAILURE() << name << " not decoded at " << mine.seconds;
                continue;
            }
            const auto& our = sat.values;
            const auto& their = it->second.values;
            const double rate = -our.at("D1") * kL1Wavelength;  // m/s
            const double range = our.at("C1") + rate * dt;
            const double diff = std::fabs(their.at("C1") - range);
            worst_range = std::max(worst_range, diff);
            EXPECT_LE(diff, s.pseudorange_tolerance + kReadMargin) << name << " C1 at " << mine.seconds;
            ++ranges;
            const bool our_phase = our.count("L1") && our.at("L1") != 0.0;
            EXPECT_EQ(their.count("L1") && their.at("L1") != 0.0, our_phase)
                << name << " at " << mine.seconds;
            if (our_phase && their.count("L1")) {
                const double pdiff = std::fabs(their.at("L1") - (our.at("L1") + rate * dt / kL1Wavelength));
                worst_phase = std::max(worst_phase, pdiff);
                EXPECT_LE(pdiff, s.phase_tolerance + kReadMargin) << name << " L1 at " << mine.seconds;
                ++phases;
            }
            EXPECT_EQ(their.at("S1"), std::floor(our.at("S1"))) << name << " at " << mine.seconds;
            if (their.count("D1")) {
                EXPECT_NEAR(their.at("D1"), our.at("D1"), 0.0015) << name << " at " << mine.seconds;
            }
        }
    }
    EXPECT_EQ(epochs, ours.epochs.size());
    EXPECT_GT(phases, ranges / 2);
    std::printf("[ %s ] %zu epochs, %zu pseudoranges (worst %.4f m), %zu phases (worst %.4f cycles)\n",
                s.name, epochs, ranges, worst_range, phases, worst_phase);
}

// MSM4 rounds to 2^-24 ms (within 0.009 m) and 2^-29 ms of phase (0.0015 cycles), MSM7 to
// units 32 times finer; both files print three decimals, 0.0005 each.
INSTANTIATE_TEST_SUITE_P(Streams, ConvbinMsm,
                         ::testing::Values(Scenario{"msm4_on_the_second", "1074", "", 0.0100, 0.0025},
                                           Scenario{"msm4_off_the_millisecond", "1074",
                                                    "--measure-offset 0.3604271 --seed 5", 0.0100, 0.0025},
                                           Scenario{"msm7_off_the_millisecond", "1077",
                                                    "--measure-offset 0.3604271 --seed 5", 0.0015, 0.0015}),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             return std::string(info.param.name);
                         });

TEST(ConvbinStation, StationMessagesReachTheDecodedHeader) {
    if (!tool_available("convbin")) GTEST_SKIP() << "convbin not found: install the Debian package rtklib";
    TempDir dir;
    const std::string stream = dir / "log.rtcm", obs = dir / "ours.obs", peer_obs = dir / "peer.obs";
    const std::string log = simulated_log(dir, "--duration 30");
    ASSERT_EQ(convert(log, {"-o", "rinex", "-F", obs}), 0);
    ASSERT_EQ(
        convert(log, {"-o", "rtcm", "--rtcm", "1074,1005(10),1008(10),1033(10)", "--station-id", "2748",
                      "--position", "4045640.1234,713350.5678,4863010.9012", "--antenna",
                      "5501,TRM57971.00,TZGD", "--receiver", "4711,SIRF STAR IV,GSW3.5.0", "-F", stream}),
        0);
    ASSERT_EQ(run(decode(stream, peer_obs, read_observation_file(obs))), 0);
    EXPECT_EQ(header_line(peer_obs, "MARKER NAME").substr(0, 20), "2748                ");
    EXPECT_EQ(header_line(peer_obs, "REC # / TYPE / VERS").substr(0, 60),
              "4711                SIRF STAR IV        GSW3.5.0            ");
    EXPECT_EQ(header_line(peer_obs, "ANT # / TYPE").substr(0, 40),
              "5501                TRM57971.00     TZGD");
    EXPECT_EQ(header_line(peer_obs, "APPROX POSITION XYZ").substr(0, 42),
              "  4045640.1234   713350.5678  4863010.9012");

    // With --antenna-delta the position goes as 1006, the antenna height with it, and the
    // position is the antenna reference point: the marker raised by the height.
    ASSERT_EQ(
        convert(log, {"-o", "rtcm", "--rtcm", "1074,1005", "--position",
                      "4045640.1234,713350.5678,4863010.9012", "--antenna-delta", "1.5,0,0", "-F", stream}),
        0);
    ASSERT_EQ(run(decode(stream, peer_obs, read_observation_file(obs))), 0);
    EXPECT_EQ(header_line(peer_obs, "ANTENNA: DELTA H/E/N").substr(0, 42),
              "        1.5000        0.0000        0.0000");
    double arp[3] = {};
    ASSERT_EQ(std::sscanf(header_line(peer_obs, "APPROX POSITION XYZ").c_str(), "%lf %lf %lf", &arp[0],
                          &arp[1], &arp[2]),
              3);
    const double marker[3] = {4045640.1234, 713350.5678, 4863010.9012};
    const double up = std::sqrt(std::pow(arp[0] - marker[0], 2) + std::pow(arp[1] - marker[1], 2) +
                                std::pow(arp[2] - marker[2], 2));
    EXPECT_NEAR(up, 1.5, 0.0002);
    EXPECT_GT(arp[2], marker[2]);  // up, at 50 degrees north
}

}  // namespace
