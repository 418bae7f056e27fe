// A simulated log converted with -o rtcm and decoded by RTKLIB's convbin must give the
// observations and ephemerides that our own rinex and rinex-nav kinds write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "rinex_reading.h"
#include "support/external_tools.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

constexpr double kL1Wavelength = 299792458.0 / 1575420000.0;
// The pseudorange field truncates to 0.02 m and the phase difference to 0.0005 m
// (0.0027 cycles). Both files print three decimals, and rounding both to 0.001 cannot widen
// a gap beyond the next multiple of 0.001 at or above it: the printed values differ by at most
// 0.020 m and 0.003 cycles. The small margin covers reading the decimals back. Our values
// moved to the peer's tag leave that grid: then each file's rounding counts in full
// (0.0005 each), and the epoch line's 100 ns rounding times the range rate.
constexpr double kReadMargin = 1e-6;
constexpr double kEpochRounding = 50e-9;    // s
constexpr double kOffGridPrinting = 0.001;  // m or cycles
constexpr double kPseudorangeTolerance = 0.020 + kReadMargin;
constexpr double kPhaseTolerance = 0.003 + kReadMargin;  // cycles
static_assert(0.0005 / kL1Wavelength < 0.003);

const ObservationEpochRead* epoch_near(const ObservationFile& file, double seconds) {
    for (const ObservationEpochRead& e : file.epochs) {
        if (std::fabs(e.seconds - seconds) < 0.0015) return &e;
    }
    return nullptr;
}

struct Differences {
    size_t epochs = 0, pseudoranges = 0, phases = 0, strengths = 0;
    double worst_pseudorange = 0, worst_phase = 0;
};

// Every satellite of every epoch the peer decoded must be in our file with the same
// values, ours moved from our epoch time to the message's tag along our D1 (a receiver
// measuring off the millisecond); our epochs without a peer epoch are counted by the
// caller.
Differences compare_observations(const ObservationFile& ours, const ObservationFile& peer) {
    Differences d;
    for (const ObservationEpochRead& theirs : peer.epochs) {
        const ObservationEpochRead* mine = epoch_near(ours, theirs.seconds);
        if (mine == nullptr) continue;  // before our header: checked by the caller
        ++d.epochs;
        double shift = theirs.second_of_minute - mine->second_of_minute;
        shift -= 60.0 * std::round(shift / 60.0);
        EXPECT_EQ(mine->satellites.size(), theirs.satellites.size()) << "epoch at " << theirs.seconds;
        for (const auto& [name, sat] : theirs.satellites) {
            auto it = mine->satellites.find(name);
            if (it == mine->satellites.end()) {
                ADD_FAILURE() << name << " missing from our epoch at " << theirs.seconds;
                continue;
            }
            const auto& our = it->second.values;
            const auto& their = sat.values;
            const double doppler = our.count("D1") ? our.at("D1") : 0.0;
            const double rate = kL1Wavelength * doppler;  // m/s
            const double moved_margin =
                shift == 0.0 ? 0.0 : kOffGridPrinting + kEpochRounding * std::fabs(rate);
            if (their.count("C1") && our.count("C1")) {
                const double diff = std::fabs(their.at("C1") - (our.at("C1") - shift * rate));
                d.worst_pseudorange = std::max(d.worst_pseudorange, diff);
                EXPECT_LE(diff, kPseudorangeTolerance + moved_margin) << name << " C1 at " << theirs.seconds;
                ++d.pseudoranges;
            } else {
                ADD_FAILURE() << name << " C1 missing at " << theirs.seconds;
            }
            const bool our_phase = our.count("L1") && our.at("L1") != 0.0;
            const bool their_phase = their.count("L1") && their.at("L1") != 0.0;
            if (their_phase) {
                EXPECT_TRUE(our_phase) << name << " phase only in the decoded file at " << theirs.seconds;
            }
            if (our_phase && their_phase) {
                const double diff = std::fabs(their.at("L1") - (our.at("L1") - shift * doppler));
                d.worst_phase = std::max(d.worst_phase, diff);
                EXPECT_LE(diff,
                          kPhaseTolerance +
                              (shift == 0.0 ? 0.0 : kOffGridPrinting + kEpochRounding * std::fabs(doppler)))
                    << name << " L1 at " << theirs.seconds;
                ++d.phases;
            }
            if (their.count("S1") && our.count("S1")) {
                EXPECT_EQ(their.at("S1"), our.at("S1")) << name << " S1 at " << theirs.seconds;
                ++d.strengths;
            }
        }
    }
    return d;
}

// Ephemerides keyed by PRN, IODE and toe.
std::map<std::tuple<int, double, double>, std::vector<double>> by_issue(
    const std::vector<NavigationRecord>& records) {
    std::map<std::tuple<int, double, double>, std::vector<double>> out;
    for (const NavigationRecord& r : records) {
        if (r.values.size() >= 28) out[{r.prn, r.values[3], r.values[11]}] = r.values;
    }
    return out;
}

void compare_ephemerides(const std::vector<NavigationRecord>& ours,
                         const std::vector<NavigationRecord>& peer) {
    const auto mine = by_issue(ours);
    const auto theirs = by_issue(peer);
    ASSERT_FALSE(mine.empty());
    EXPECT_EQ(mine.size(), theirs.size());
    // af0 to idot, code on L2, week, L2 P flag, health, TGD, IODC. The accuracy in
    // metres and the transmission time are each program's own reading.
    const int compared[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                            13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24, 25, 26};
    for (const auto& [key, values] : mine) {
        auto it = theirs.find(key);
        if (it == theirs.end()) {
            ADD_FAILURE() << "PRN " << std::get<0>(key) << " IODE " << std::get<1>(key) << " not decoded";
            continue;
        }
        for (int i : compared) {
            const double a = values[i], b = it->second[i];
            EXPECT_LE(std::fabs(a - b), 1e-11 * std::max(std::fabs(a), std::fabs(b)) + 1e-30)
                << "PRN " << std::get<0>(key) << " value " << i << ": ours " << a << ", decoded " << b;
        }
    }
}

struct Scenario {
    const char* name;
    std::string simulate_options;
    std::vector<std::string> our_options;
};

void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

class ConvbinInterop : public ::testing::TestWithParam<Scenario> {};

TEST_P(ConvbinInterop, DecodedStreamAgreesWithOurRinexFiles) {
    if (!tool_available("convbin")) GTEST_SKIP() << "convbin not found: install the Debian package rtklib";

    const Scenario& s = GetParam();
    TempDir dir;
    const std::string stream = dir / "log.rtcm";
    const std::string obs = dir / "ours.obs", nav = dir / "ours.nav";
    const std::string peer_obs = dir / "peer.obs", peer_nav = dir / "peer.nav";
    const std::string log = simulated_log(dir, "--duration 180 " + s.simulate_options);
    const auto convert = [&](const char* kind, const std::string& file) {
        std::vector<std::string> args{"-f", log, "-o", kind, "-F", file};
        args.insert(args.end(), s.our_options.begin(), s.our_options.end());
        return run_program(args).status;
    };
    ASSERT_EQ(convert("rtcm", stream), 0);
    ASSERT_EQ(convert("rinex", obs), 0);
    ASSERT_EQ(convert("rinex-nav", nav), 0);
    EXPECT_RINEX_SOUND(read_file(obs));
    EXPECT_RINEX_SOUND(read_file(nav));

    const ObservationFile ours = read_observation_file(obs);
    ASSERT_GT(ours.epochs.size(), 100u);
    // The messages carry a 10-bit week (1019) or none (1002): give the log's date.
    char hint[32];
    std::snprintf(hint, sizeof hint, "%04d/%02d/%02d 12:00:00", ours.first_year, ours.first_month,
                  ours.first_day);
    ASSERT_EQ(run("convbin -r rtcm3 -tr " + std::string(hint) + " -v 2.11 -os -o " + quoted(peer_obs) +
                  " -n " + quoted(peer_nav) + " " + quoted(stream) + " >/dev/null 2>&1"),
              0);

    const ObservationFile peer = read_observation_file(peer_obs);
    // The peer decodes every message 1002, and both start with the receiver's GPS time:
    // the same epochs.
    EXPECT_EQ(peer.epochs.size(), ours.epochs.size());
    const Differences d = compare_observations(ours, peer);
    EXPECT_EQ(d.epochs, ours.epochs.size());
    EXPECT_GT(d.phases, d.pseudoranges / 2) << "the simulator keeps most phases usable";
    EXPECT_EQ(d.strengths, d.pseudoranges);
    std::printf("[ %s ] %zu epochs, %zu pseudoranges (worst %.4f m), %zu phases (worst %.4f cycles)\n",
                s.name, d.epochs, d.pseudoranges, d.worst_pseudorange, d.phases, d.worst_phase);

    compare_ephemerides(read_navigation_file(nav), read_navigation_file(peer_nav));
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ConvbinInterop,
    ::testing::Values(
        Scenario{"default", "", {}},
        Scenario{"gsw230-large-bias", "--gsw230 --clock-bias 3700000 --no-clock-steering --seed 7", {"-2"}},
        // Measurements 0.3127 ms after the millisecond (a SiRFstarIV phone
        // measures at 31.3564733 s): each 1002 range is ours moved to the tag.
        Scenario{"off-millisecond", "--measure-offset 0.0003127 --seed 3", {}},
        Scenario{"before-millisecond", "--measure-offset 0.9995781 --clock-drift 93000", {}},
        // Its first clock messages count from power-on (week 1635), as a phone's do.
        Scenario{"power-on-time", "--power-on 4 --seed 5", {}}),
    [](const ::testing::TestParamInfo<Scenario>& info) {
        std::string n = info.param.name;
        for (char& c : n) {
            if (c == '-') c = '_';
        }
        return n;
    });

}  // namespace
