// RTKLIB judges the expected satellites: its single-point run on our RINEX files of the
// same log gives every observed satellite's elevation at every epoch ($SAT lines of the
// solution status), and the epochs it puts at or above the mask are -o qc's expected ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "support/external_tools.h"
#include "support/program_run.h"

namespace {

// Epochs at or above `mask` per satellite, from rnx2rtkp's $SAT lines (elevation to 0.1 degree).
std::map<std::string, long> rtklib_epochs_above(const std::string& status, double mask) {
    std::map<std::string, long> epochs;
    std::istringstream lines(status);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("$SAT,", 0) != 0) continue;
        std::istringstream fields(line);
        std::string field[7];
        for (std::string& f : field) std::getline(fields, f, ',');
        if (std::stod(field[6]) >= mask) ++epochs[field[3]];
    }
    return epochs;
}

TEST(QualityAgainstRtklib, ExpectedEpochsAreThoseRtklibSeesAboveTheMask) {
    if (!tool_available("rnx2rtkp")) {
        GTEST_SKIP() << "rnx2rtkp not found: install the Debian package rtklib to run this test";
    }
    TempDir dir;
    const std::string log = simulated_log(dir, "--duration 3600");
    const std::string obs = dir / "log.obs", nav = dir / "log.nav", pos = dir / "log.pos";
    ASSERT_EQ(run_program({"-o", "rinex", "-n", nav, "-F", obs, log}).status, 0);
    ASSERT_EQ(run("rnx2rtkp -p 0 -m 0 -y 2 -o " + quoted(pos) + " " + quoted(obs) + " " + quoted(nav) +
                  " >/dev/null 2>&1"),
              0);
    const std::string status = read_file(pos + ".stat");
    for (const double mask : {20.0, 45.0}) {
        SCOPED_TRACE(mask);
        const std::map<std::string, long> truth = rtklib_epochs_above(status, mask);
        const ProgramRun qc = run_program({"-o", "qc", "--mask", std::to_string(mask), log});
        ASSERT_EQ(qc.status, 0) << qc.err;
        std::istringstream lines(qc.out);
        int compared = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.size() < 4 || line[0] != 'G' || line[3] != ' ') continue;
            const std::string name = line.substr(0, 3);
            const long expected = std::stol(line.substr(line.find(" expected=") + 10));
            const auto it = truth.find(name);
            const long seen = it == truth.end() ? 0 : it->second;
            // The rinex kind's file starts an epoch later; RTKLIB rounds the elevation to 0.1
            // degree, some 10 epochs of a satellite's climb through the mask.
            EXPECT_NEAR(expected, seen, 12) << name << "\n" << qc.out;
            compared += seen > 0;
        }
        EXPECT_GE(compared, 3) << qc.out;
    }
}

}  // namespace
