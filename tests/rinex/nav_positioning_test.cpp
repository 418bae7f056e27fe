// RTKLIB's rnx2rtkp positions from our two RINEX files of a simulated log: every epoch's
// single-point solution must lie at the simulated station.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/external_tools.h"
#include "support/program_run.h"
#include "support/rinex_check.h"

namespace {

// ECEF metres of the simulated receiver.
constexpr double kStation[3] = {4027894.0, 307045.0, 4919474.0};
constexpr const char* kStationOption = "--station 4027894,307045,4919474";

struct Solutions {
    size_t epochs = 0;
    double worst = 0;  // largest distance from the station, m
};

// rnx2rtkp's ECEF solution lines: date, time, x, y, z, quality, ...
Solutions read_solutions(const std::string& path) {
    Solutions s;
    std::istringstream in(read_file(path));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '%') continue;
        std::istringstream fields(line);
        std::string date, time;
        double xyz[3];
        int quality = 0;
        if (!(fields >> date >> time >> xyz[0] >> xyz[1] >> xyz[2] >> quality)) continue;
        EXPECT_EQ(quality, 5) << "single-point solution expected: " << line;
        double d = std::hypot(xyz[0] - kStation[0], xyz[1] - kStation[1], xyz[2] - kStation[2]);
        s.worst = std::max(s.worst, d);
        ++s.epochs;
    }
    return s;
}

struct PositioningCase {
    const char* name;
    const char* simulate_options;
    double tolerance;  // m
};

void PrintTo(const PositioningCase& c, std::ostream* os) {
    *os << c.name;
}

class NavPositioning : public ::testing::TestWithParam<PositioningCase> {};

TEST_P(NavPositioning, EverySolutionLiesAtTheStation) {
    if (!tool_available("rnx2rtkp")) {
        GTEST_SKIP() << "rnx2rtkp not found: install the Debian package rtklib to run this test";
    }
    const PositioningCase& c = GetParam();
    TempDir dir;
    const std::string obs = dir / "ours.obs", nav = dir / "ours.nav";
    const std::string log = simulated_log(dir, std::string(kStationOption) + " " + c.simulate_options);
    ASSERT_EQ(run_program({"-f", log, "-o", "rinex", "-F", obs}).status, 0);
    const ProgramRun navigation = run_program({"-f", log, "-o", "rinex-nav", "-F", nav});
    ASSERT_EQ(navigation.status, 0) << navigation.err;
    // At midday the broadcast ionosphere of our header matters to the decimetre.
    ASSERT_NE(read_file(nav).find("ION ALPHA"), std::string::npos);
    EXPECT_RINEX_SOUND(read_file(obs));
    EXPECT_RINEX_SOUND(read_file(nav));

    {
        std::ofstream conf(dir / "spp.conf");
        conf << "pos1-posmode=single\npos1-ionoopt=brdc\npos1-tropopt=saas\nout-solformat=xyz\n";
    }
    ASSERT_EQ(run("rnx2rtkp -k " + quoted(dir / "spp.conf") + " -o " + quoted(dir / "sol.pos") + " " +
                  quoted(obs) + " " + quoted(nav) + " >/dev/null 2>&1"),
              0);
    Solutions s = read_solutions(dir / "sol.pos");
    // The observation file starts with the second simulated epoch.
    EXPECT_GE(s.epochs, 295u);
    EXPECT_LE(s.worst, c.tolerance);
    std::printf("[ %s ] %zu solutions, worst %.4f m from the station\n", c.name, s.epochs, s.worst);
}

INSTANTIATE_TEST_SUITE_P(SimulatedLogs, NavPositioning,
                         ::testing::Values(
                             // Some channels deliver their subframes inverted (the simulator's default).
                             // Exact measurements: what is left is our rounding of the printed values.
                             PositioningCase{"exact", "--tow 388800 --duration 300 --noise 0", 0.05},
                             PositioningCase{"noisy", "--tow 388800 --duration 300 --noise 0.5", 5.0}),
                         [](const ::testing::TestParamInfo<PositioningCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
