// -o qc against the simulator's truth: the slips it injected, the multipath it added and
// the satellites it saw above the mask, read back from its -v summary.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "support/binary.h"
#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

using Fields = std::map<std::string, std::string>;

// What the simulator says it did (-v).
struct Truth {
    long visible = -1;
    long flagged = -1, unflagged = -1;
    std::map<int, double> multipath;  // RMS by the bin's lower edge, degrees
};

struct QcText {
    std::string text;
    std::map<std::string, Fields> satellites;  // "G05" -> its fields; "TOTAL" too
    std::map<int, Fields> bins;                // by lower edge: obs, cn0, mp_rms, mp_obs
    std::map<std::string, std::string> facts;  // header lines by their label
};

Truth read_truth(const std::string& summary) {
    Truth t;
    std::istringstream lines(summary);
    for (std::string line; std::getline(lines, line);) {
        long a = 0, b = 0, c = 0;
        if (line.find("satellite-epochs") != std::string::npos &&
            std::sscanf(line.c_str(), "simulate: %ld", &a) == 1)
            t.visible = a;
        if (std::sscanf(line.c_str(),
                        "simulate: %ld cycle slips injected, %ld with the loss-of-lock flag, %ld", &a, &b,
                        &c) == 3) {
            t.flagged = b;
            t.unflagged = c;
        }
        const std::string mp = "simulate: code multipath RMS by elevation (m):";
        if (line.rfind(mp, 0) == 0) {
            std::istringstream bins(line.substr(mp.size()));
            std::string range;
            double rms = 0;
            while (bins >> range >> rms) t.multipath[std::stoi(range)] = rms;
        }
    }
    return t;
}

QcText read_qc(const std::string& text) {
    QcText q;
    q.text = text;
    std::istringstream lines(text);
    bool in_bins = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("elevation ", 0) == 0) {
            in_bins = true;
            continue;
        }
        if (line.empty()) {
            in_bins = false;
            continue;
        }
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (in_bins) {
            Fields& f = q.bins[std::stoi(first)];
            words >> f["obs"] >> f["cn0"] >> f["mp_rms"] >> f["mp_obs"];
        } else if (line.find('=') != std::string::npos) {
            Fields& f = q.satellites[first];
            for (std::string field; words >> field;) {
                const size_t eq = field.find('=');
                f[field.substr(0, eq)] = field.substr(eq + 1);
            }
        } else if (line.size() > 22) {
            std::string label = line.substr(0, 22);
            label.erase(label.find_last_not_of(' ') + 1);
            q.facts[label] = line.substr(22);
        }
    }
    return q;
}

// Simulates with `options` (and -v), then runs -o qc with `qc_options` on the log.
bool simulate_and_check(const TempDir& dir, const std::string& options, const std::string& qc_options,
                        Truth* truth, QcText* qc) {
    const std::string simulate = simulator_binary();
    const std::string log = (dir / "log.sirf"), summary = (dir / "summary.txt");
    const std::string command =
        quoted(simulate) + " " + options + " -v -o " + quoted(log) + " 2> " + quoted(summary);
    if (run(command) != 0) {
        ADD_FAILURE() << command;
        return false;
    }
    *truth = read_truth(read_file(summary));
    std::vector<std::string> args = {"-o", "qc", "-f", log};
    std::istringstream extra(qc_options);
    for (std::string word; extra >> word;) args.push_back(word);
    const ProgramRun r = run_program(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    *qc = read_qc(r.out);
    return true;
}

long number(const Fields& f, const std::string& key) {
    const auto it = f.find(key);
    return it == f.end() ? -1 : std::stol(it->second);
}

// Flagged slips are found by the flag, unflagged ones by the phase against the Doppler;
// a clean log (with its receiver clock steps) has none.
TEST(QualityFigures, FindsTheSlipsInjectedAndNoneOnACleanLog) {
    const struct { double flagged, unflagged; } rates[] = {{0, 0}, {4, 0}, {0, 4}, {2, 6}, {30, 30}};
    for (const auto& rate : rates) {
        TempDir dir;
        char options[160];
        std::snprintf(options, sizeof options, "--duration 3600 --slips %g --unflagged-slips %g --seed 7",
                      rate.flagged, rate.unflagged);
        Truth truth;
        QcText qc;
        if (!simulate_and_check(dir, options, "", &truth, &qc)) continue;
        const Fields& total = qc.satellites["TOTAL"];
        const long injected = truth.flagged + truth.unflagged, found = number(total, "slips");
        SCOPED_TRACE(options);
        EXPECT_GT(std::stol(qc.facts["clock resets"]), 0);
        if (injected == 0) {
            EXPECT_EQ(found, 0) << qc.text;
            continue;
        }
        EXPECT_LE(std::fabs(found - injected), 0.05 * injected) << qc.text;
        EXPECT_LE(std::fabs(number(total, "lli") - truth.flagged), 0.05 * injected);
        EXPECT_LE(std::fabs(number(total, "jumps") - truth.unflagged), 0.05 * injected);
        EXPECT_EQ(number(total, "gaps"), 0);
    }
}

// The code minus carrier left after the per-arc fit is the multipath the simulator
// added, bin by bin, at every level.
TEST(QualityFigures, MultipathRmsPerElevationBinIsTheInjectedOne) {
    for (const char* level : {"0.3", "1", "3"}) {
        TempDir dir;
        Truth truth;
        QcText qc;
        if (!simulate_and_check(dir, std::string("--duration 7200 --noise 0 --multipath ") + level, "",
                                &truth, &qc))
            continue;
        SCOPED_TRACE(level);
        ASSERT_GE(truth.multipath.size(), 8u) << qc.text;
        for (const auto& [edge, rms] : truth.multipath) {
            Fields& bin = qc.bins[edge];
            if (std::stol(bin["mp_obs"]) < 300) continue;  // too few for a figure within 10 %
            EXPECT_NEAR(std::stod(bin["mp_rms"]), rms, 0.1 * rms) << edge << " degrees\n" << qc.text;
        }
    }
}

// With the ephemerides the log carries, every satellite above the mask is expected
// exactly when the simulator saw it there, and it was observed at all those epochs.
TEST(QualityFigures, CleanLogIsCompleteAndExpectsWhatTheSimulatorSaw) {
    for (const char* mask : {"10", "25"}) {
        TempDir dir;
        Truth truth;
        QcText qc;
        if (!simulate_and_check(dir, std::string("--duration 5400 --mask ") + mask,
                                std::string("--mask ") + mask, &truth, &qc))
            continue;
        SCOPED_TRACE(mask);
        const Fields& total = qc.satellites["TOTAL"];
        EXPECT_EQ(number(total, "expected"), truth.visible) << qc.text;
        EXPECT_EQ(total.at("completeness"), "100.0");
        EXPECT_EQ(number(total, "slips"), 0);
        EXPECT_EQ(qc.facts["seen, never expected"], "none");
        EXPECT_EQ(qc.facts["expected, never seen"], "none");
        for (const auto& [name, fields] : qc.satellites) {
            EXPECT_EQ(fields.at("completeness"), "100.0") << name;
            if (name != "TOTAL") { EXPECT_EQ(fields.at("arcs"), "1") << name; }
        }
    }
}

}  // namespace
