// The users' job end to end with RTKLIB: a simulated base station a few kilometres from
// a simulated rover, the base sent as our RTCM stream and turned into RINEX by convbin,
// the rover as our RINEX, and rnx2rtkp's kinematic carrier-phase solutions with
// continuous ambiguity resolution. Skipped without convbin and rnx2rtkp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

// The simulator's default station (50 N, 10 E, 300 m) and a rover at 50.02 N, 10.03 E,
// 320 m: 3.1 km apart. ECEF on WGS 84.
constexpr double kBase[3] = {4045646.3120, 713356.5992, 4863018.8510};
constexpr double kRover[3] = {4043606.4878, 715180.1795, 4864463.8820};
constexpr const char* kBaseText = "4045646.3120,713356.5992,4863018.8510";

constexpr const char* kConfiguration =
    "pos1-posmode=kinematic\n"
    "pos1-frequency=l1\n"
    "pos1-elmask=15\n"
    "pos1-navsys=1\n"
    "pos1-tropopt=off\n"
    "pos1-ionoopt=off\n"
    "pos2-armode=continuous\n"
    "pos2-arthres=3\n"
    "ant2-postype=rinexhead\n"
    "out-solformat=xyz\n"
    "out-outhead=off\n";

struct Solution {
    std::map<std::string, std::vector<double>> fixed;  // epoch time -> x, y, z of the fixed solutions
    size_t epochs = 0;
    double median_error = NAN;
};

Solution read_solution(const std::string& path) {
    Solution s;
    std::ifstream in(path);
    std::vector<double> errors;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '%') continue;
        std::istringstream f(line);
        std::string date, time;
        double x, y, z;
        int quality;
        if (!(f >> date >> time >> x >> y >> z >> quality)) continue;
        ++s.epochs;
        if (quality != 1) continue;
        s.fixed[time] = {x, y, z};
        errors.push_back(std::hypot(x - kRover[0], y - kRover[1], z - kRover[2]));
    }
    std::sort(errors.begin(), errors.end());
    if (!errors.empty()) s.median_error = errors[errors.size() / 2];
    return s;
}

struct Job {
    TempDir dir;

    // The program on a log of `dir` as `kind` into `file` of `dir`, with `options`.
    int convert(const std::string& log, const char* kind, const std::string& options,
                const std::string& file) const {
        std::vector<std::string> args{"-f", dir / log, "-o", kind, "-F", dir / file};
        for (std::string& word : words_of(options)) args.push_back(word);
        return run_program(args).status;
    }

    void simulate_logs(const std::string& base_options) {
        simulated_log(dir, "--duration 300 --seed 11 " + base_options, "base.sirf");
        simulated_log(dir, "--duration 300 --seed 12 --llh 50.02,10.03,320", "rover.sirf");
        ASSERT_EQ(convert("rover.sirf", "rinex", "", "rover.obs"), 0);
        ASSERT_EQ(convert("base.sirf", "rinex-nav", "", "base.nav"), 0);
        std::ofstream(dir / "rtk.conf") << kConfiguration;
    }

    Solution solve(const std::string& base_obs, const std::string& base_position = "") const {
        const std::string out = dir / (base_obs + ".pos");
        const std::string position = base_position.empty() ? "" : " -r " + base_position;
        EXPECT_EQ(run("rnx2rtkp -k " + ::quoted(dir / "rtk.conf") + position + " -o " + ::quoted(out) + " " +
                      ::quoted(dir / "rover.obs") + " " + ::quoted(dir / base_obs) + " " +
                      ::quoted(dir / "base.nav") + " >/dev/null 2>&1"),
                  0);
        return read_solution(out);
    }

    // The base through our rtcm kind and convbin; the base position comes from the header
    // convbin writes from our 1005.
    Solution through_rtcm(const std::string& name, const std::string& options) const {
        const std::string stream = dir / (name + ".rtcm");
        EXPECT_EQ(convert("base.sirf", "rtcm", options + " --position " + kBaseText, name + ".rtcm"), 0);
        EXPECT_EQ(run("convbin -r rtcm3 -tr 2024/02/08 12:00:00 -v 2.11 -od -os -o " +
                      ::quoted(dir / (name + ".obs")) + " " + ::quoted(stream) + " >/dev/null 2>&1"),
                  0);
        return solve(name + ".obs");
    }

    // The base straight to our rinex, the base position given.
    Solution direct(const std::string& name, const std::string& options) const {
        EXPECT_EQ(convert("base.sirf", "rinex", options, name + ".obs"), 0);
        char position[96];
        std::snprintf(position, sizeof position, "%.4f %.4f %.4f", kBase[0], kBase[1], kBase[2]);
        return solve(name + ".obs", position);
    }
};

bool peers_available() {
    return tool_available("convbin") && tool_available("rnx2rtkp");
}

void report(const char* name, const Solution& s) {
    std::printf("[ rtk ] %-28s %zu epochs, %zu fixed, median error %.4f m\n", name, s.epochs, s.fixed.size(),
                s.median_error);
}

// The fixed epochs of `s` are those of `reference` but for at most `slack` (the first
// fix may come a few epochs earlier or later), at positions within `tolerance`.
void expect_same_fixes(const Solution& s, const Solution& reference, double tolerance, const char* name,
                       size_t slack = 0) {
    size_t unmatched = 0;
    for (const auto& entry : s.fixed) unmatched += reference.fixed.count(entry.first) == 0 ? 1 : 0;
    double worst = 0;
    for (const auto& [time, p] : reference.fixed) {
        const auto it = s.fixed.find(time);
        if (it == s.fixed.end()) {
            ++unmatched;
            continue;
        }
        worst = std::max(worst, std::hypot(it->second[0] - p[0], it->second[1] - p[1], it->second[2] - p[2]));
    }
    EXPECT_LE(unmatched, slack) << name << ": epochs fixed in only one of the solutions";
    EXPECT_LE(worst, tolerance) << name;
    std::printf("[ rtk ] %-28s fixed positions within %.4f m of the direct conversion's\n", name, worst);
}

TEST(RtkBaseRover, StreamsFixTheSameEpochsAsOurRinex) {
    if (!peers_available())
        GTEST_SKIP() << "convbin or rnx2rtkp not found: install the Debian package rtklib";
    Job job;
    job.simulate_logs("");
    const Solution direct = job.direct("direct", "");
    const Solution msm4 = job.through_rtcm("msm4", "--rtcm 1074,1005");
    const Solution legacy = job.through_rtcm("legacy", "--rtcm 1002,1005");
    report("base as our rinex", direct);
    report("base as 1074 + 1005", msm4);
    report("base as 1002 + 1005", legacy);
    EXPECT_GT(direct.fixed.size(), direct.epochs * 9 / 10);
    EXPECT_LT(direct.median_error, 0.01);
    // 1074 rounds to 2^-29 ms of phase (0.6 mm), 1002 truncates to 0.5 mm.
    expect_same_fixes(msm4, direct, 0.003, "1074 + 1005");
    expect_same_fixes(legacy, direct, 0.004, "1002 + 1005");
}

// A base that measures 0.36 s after the second, as phone chips do, against a rover on
// the second; with --align the base's epochs meet the rover's.
TEST(RtkBaseRover, BaseOffTheSecondWithAndWithoutAlignment) {
    if (!peers_available())
        GTEST_SKIP() << "convbin or rnx2rtkp not found: install the Debian package rtklib";
    Job job;
    job.simulate_logs("--measure-offset 0.36");
    const Solution plain = job.through_rtcm("plain", "--rtcm 1074,1005");
    const Solution aligned = job.through_rtcm("aligned", "--rtcm 1074,1005 --align");
    const Solution direct = job.direct("direct-aligned", "--align");
    report("off-second base, 1074", plain);
    report("off-second base, 1074 --align", aligned);
    report("off-second base, rinex --align", direct);
    for (const Solution* s : {&plain, &aligned, &direct}) {
        EXPECT_GT(s->fixed.size(), s->epochs * 9 / 10);
        EXPECT_LT(s->median_error, 0.01);
    }
    expect_same_fixes(aligned, direct, 0.003, "1074 --align", 5);
}

}  // namespace
